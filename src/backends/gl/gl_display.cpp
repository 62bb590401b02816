// A window (or a hidden one) with a GL renderer, or the reason there is none.
#include "backends/gl/gl_display.h"

#include "backends/gl/font_bake.h"
#include "backends/gl/gl_renderer.h"
#include "platform/core/engine.h"

namespace hf {

namespace {

std::unique_ptr<GlRenderer> open(Log& log, WindowSettings settings, std::shared_ptr<SdlGlWindow>& window,
                                 std::string& error) {
  std::string why;
  SdlVideoHold video;  // up from the check to the window, which holds it from then on
  if (!sdlDisplayAvailable(&why, &video)) {
    error = "no display is available (" + why + "); run under xvfb-run to draw off-screen";
    return nullptr;
  }
  if (settings.hidden) settings.vsync = false;
  FontBake font;  // baked while the window and its context open
  window = SdlGlWindow::open(settings, error);
  if (!window) return nullptr;
  return GlRenderer::create(window, log, error, &font);
}

}  // namespace

DisplayResult openDisplay(Engine& engine, WindowSettings settings, bool headless) {
  DisplayResult out;
  // Overrides any hidden flag already in the settings.
  settings.hidden = headless;
  std::shared_ptr<SdlGlWindow> window;
  out.renderer = open(engine.log(), settings, window, out.error);
  // The event pump needs a working renderer too: if only the window opened, out.window stays null.
  if (out.renderer && !headless) out.window = std::make_unique<SdlWindow>(engine, window);
  return out;
}

std::unique_ptr<Renderer> openRenderer(Log& log, WindowSettings settings, std::string& error) {
  std::shared_ptr<SdlGlWindow> window;
  return open(log, settings, window, error);
}

}  // namespace hf
