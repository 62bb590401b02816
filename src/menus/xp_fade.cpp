/*
 * Fades the widgets of a panel in and out, quits the app and makes a delayed jump to a scene.
 * XPFade gathers the panel's widgets afresh at each call, sets their starting opacity and passes
 * them to fadeTo, which tweens them or sets the target at once. Fading in switches a widget on
 * before its tween, while fading out switches it off only once the tween is done.
 */
#include "menus/xp_fade.h"

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/device/device_services.h"
#include "platform/input/input_system.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

// Depth first, an object's own widgets before its children's. The active check covers children
// only, so the starting object's widgets are taken even when it is inactive.
void collect(SceneObject& o, std::vector<UiElement*>& out) {
  for (UiElement* e : o.getComponents<UiElement>()) out.push_back(e);
  for (const auto& child : o.children())
    if (child->activeSelf()) collect(*child, out);
}

// Tweens the widget's opacity on real time (panels fade while a game is paused); with no tween
// system (a test without one) it is there at once.
void fadeTo(Engine& engine, UiElement& e, float alpha, std::function<void()> done = {}) {
  Color to = e.color;
  to.a = alpha;
  if (TweenSystem* tweens = engine.system<TweenSystem>()) {
    tweens->color(e, to, XPFade::kSeconds, TweenTime::Real, std::move(done));
    return;
  }
  e.color = to;
  if (done) done();
}

}  // namespace

void XPFade::reflect(Reflector& r) {
  Base::reflect(r);
  r.method("DoFadeIn", &XPFade::DoFadeIn).method("DoFadeOut", &XPFade::DoFadeOut);
}

std::vector<UiElement*> XPFade::graphics() const {
  std::vector<UiElement*> out;
  collect(object(), out);
  return out;
}

void XPFade::SetOn(UiElement& graphic) { graphic.setEnabled(true); }
void XPFade::SetOff(UiElement& graphic) { graphic.setEnabled(false); }

void XPFade::DoFadeIn(float alpha) {
  for (UiElement* g : graphics()) {
    SetOn(*g);
    g->color.a = 0.f;
    float target = alpha;
    // The name is tested first: a "BG" object that also carries a button goes to 0.2, not 0.7.
    if (g->object().name() == "BG") target = kBackdropAlpha;
    else if (g->object().getComponent<Button>()) target = kButtonAlpha;
    fadeTo(engine(), *g, target);
  }
}

void XPFade::DoFadeOut(float alpha) {
  for (UiElement* g : graphics()) {
    g->color.a = g->object().name() == "BG" ? kBackdropAlpha : 1.f;
    // The callback runs up to 1.3 s later, so it holds a Ref and skips a widget that no longer
    // resolves.
    Ref<UiElement> held = g;
    fadeTo(engine(), *g, alpha, [held] {
      if (UiElement* e = held.get()) SetOff(*e);
    });
  }
}

void ApplicationManager::reflect(Reflector& r) {
  Base::reflect(r);
  r.method("Quit", &ApplicationManager::Quit);
}

void ApplicationManager::Quit() {
  if (DeviceServices* device = engine().system<DeviceServices>()) device->quit();
  else engine().requestQuit();
}

void ApplicationManager::start() {
  const InputSystem* input = engine().system<InputSystem>();
  if (input && input->isMobilePlatform()) engine().destroy(object());
}

void LoadScene::reflect(Reflector& r) {
  Base::reflect(r);
  r.method("Go", &LoadScene::Go);
}

void LoadScene::start() { invoke("Go", 1.f); }

void LoadScene::Go() { engine().scenes().load("2"); }

}  // namespace hf
