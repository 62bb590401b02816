/*
 * Runs the change of scene as a coroutine begun in start, while onGui draws its state from the
 * members the coroutine sets. m_loader is empty until a load begins and again after a failure,
 * which decides whether the bar is drawn. hasFailed_ and failed_ carry the message.
 */
#include "menus/xp_loader.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/render/gui.h"
#include "settings/xp_settings.h"

namespace hf {

void XPLoader::reflect(Reflector& r) { Base::reflect(r); }

// At 1920 x 1080 and p = 0.5 the edge is floor(13.5) = 13, so the bar starts at y = 1067 and is
// 960 wide.
Vec4 XPLoader::barRect(float w, float h, float p) {
  const float edge = std::floor(h / 80.f);
  return {0.f, h - edge, p * w, h};
}

void XPLoader::awake() {
  m_whiteTexture = "white";
  time().setTimeScale(1.f);
}

void XPLoader::start() { startRoutine(LoadMainMenu()); }

bool XPLoader::canLoad(const std::string& scene) const {
  if (engine().scenes().has(scene)) return true;
  engine().log().warning("Loader: \"" + scene + "\" is not a scene of this build");
  return false;
}

Routine XPLoader::LoadMainMenu() {
  co_await WaitForSeconds{kWaitSeconds};
  std::string wanted = XPSettings::CurrentLevelToLoad;
  // Two attempts at most: the wanted scene, then the main menu. If the main menu was wanted from
  // the start, its failure ends the loop after one attempt.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (canLoad(wanted)) {
      m_loader = engine().scenes().loadAsync(wanted);
      co_await WaitUntilDone{m_loader};
      if (!m_loader->failed()) co_return;  // the new scene has replaced this one
    }
    // Tell the player, then try the main menu, unless that is what failed.
    failed_ = wanted;
    // A separate flag is needed because the failed name itself may be empty.
    hasFailed_ = true;
    // Dropping the failed load also takes its bar off the screen.
    m_loader.reset();
    if (wanted == XPSettings::sceneMainMenu) break;
    engine().log().warning("Loader: loading the main menu \"" + XPSettings::sceneMainMenu + "\" instead of \"" +
                           wanted + "\"");
    wanted = XPSettings::sceneMainMenu;
    XPSettings::CurrentLevelToLoad = wanted;
    co_await WaitForSeconds{kWaitSeconds};
  }
  engine().log().error("Loader: the main menu \"" + XPSettings::sceneMainMenu + "\" cannot be loaded");
}

void XPLoader::onGui() {
  Gui* gui = Gui::of(engine());
  if (!gui) return;
  const Vec2 screen = gui->screenSize();
  if (hasFailed_) {
    const std::string what = failed_.empty() ? "No scene was named" : "The scene \"" + failed_ + "\" cannot be loaded";
    const bool menuFailed = failed_ == XPSettings::sceneMainMenu;
    gui->label({0.f, screen.y * 0.5f - 20.f, screen.x, 40.f}, what + (menuFailed ? "." : ": back to the menu."),
               24.f, Color(1.f, 0.85f, 0.4f, 1.f), TextAlign::Center);
  }
  if (!m_loader) return;  // the first 2 s: nothing
  gui->drawTexture(barRect(screen.x, screen.y, m_loader->progress()), m_whiteTexture, Color(1.f));
}

}  // namespace hf
