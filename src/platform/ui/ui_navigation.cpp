#include "platform/ui/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/pad_names.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

constexpr float kSliderSteps = 10.f;  // a focused slider moves a tenth of its range per arrow
constexpr float kSideWeight = 2.f;    // how much a sideways offset counts against a control that way

// Widgets of other kinds give None, which is how focusable() drops them at once.
NavigationMode modeOf(const UiElement& e) {
  if (auto* b = e.as<Button>()) return b->navigation;
  if (auto* t = e.as<Toggle>()) return t->navigation;
  if (auto* s = e.as<Slider>()) return s->navigation;
  return NavigationMode::None;
}

// The kinds of control that take the focus, when they could take a press now.
bool focusable(const UiElement& e) {
  if (modeOf(e) == NavigationMode::None) return false;
  if (auto* b = e.as<Button>()) return b->canClick();
  if (auto* t = e.as<Toggle>()) return t->canClick();
  // A ProgressBar also passes as a Slider, so it is ruled out by its own type.
  if (auto* s = e.as<Slider>()) return !s->is<ProgressBar>() && s->canDrag();
  return false;
}

void collect(const SceneObject& o, bool isRoot, std::vector<UiElement*>& out) {
  if (!o.activeInHierarchy() || o.destroyQueued()) return;
  // controlsOnShow() visits each navigating canvas itself; going on into a nested one would list
  // its controls twice, or take in those of a canvas that does not navigate.
  if (!isRoot && o.getComponent<Canvas>()) return;  // a canvas of its own
  for (UiElement* e : o.getComponents<UiElement>())
    if (e->enabled() && focusable(*e)) out.push_back(e);
  for (const auto& child : o.children()) collect(*child, false, out);
}

Vec2 directionOf(NavDirection d) {
  switch (d) {
    case NavDirection::Up: return {0.f, -1.f};  // screen pixels run down
    case NavDirection::Down: return {0.f, 1.f};
    case NavDirection::Left: return {-1.f, 0.f};
    case NavDirection::Right: return {1.f, 0.f};
  }
  return {0.f, 0.f};
}

bool horizontal(NavDirection d) { return d == NavDirection::Left || d == NavDirection::Right; }

}  // namespace

bool navigationAllows(const UiElement& control, NavDirection d) {
  switch (modeOf(control)) {
    case NavigationMode::Automatic: return true;
    case NavigationMode::Vertical: return !horizontal(d);
    case NavigationMode::Horizontal: return horizontal(d);
    case NavigationMode::None: return false;
  }
  return false;
}

// With no canvas the result lies outside the screen, so it fails the bounds test in onShow().
Vec2 UiNavigation::centreOnScreen(const UiElement& e) const {
  const Canvas* canvas = e.canvas();
  if (!canvas) return {-1.f, -1.f};
  const Vec4 r = e.canvasRect();
  return canvas->canvasToScreen({r.x + r.z * 0.5f, r.y + r.w * 0.5f}, canvas->screenPixels());
}

bool UiNavigation::onShow(const UiElement& control) const {
  const Canvas* canvas = control.canvas();
  if (!canvas || !canvas->enabled() || !canvas->navigation || !focusable(control)) return false;
  const Vec2 screen = canvas->screenPixels();
  const Vec2 c = centreOnScreen(control);
  // Written as a negated "inside" test so that a NaN coordinate is refused as well.
  if (!(c.x >= 0.f && c.y >= 0.f && c.x <= screen.x && c.y <= screen.y)) return false;
  // controlAt() climbs from the topmost widget to the control holding it, so a label drawn over
  // its own button still leads to the button, while a popup over it does not.
  return ui_.controlAt(c) == &control;
}

std::vector<UiElement*> UiNavigation::controlsOnShow() const {
  std::vector<Canvas*> canvases;
  for (Component* k : engine_.kinds().enabled<Canvas>().inSceneOrder())
    if (auto* c = static_cast<Canvas*>(k); c->navigation) canvases.push_back(c);
  // The stable sort keeps scene order among canvases of equal sortOrder, the same order raycast()
  // uses. cancel() relies on it when it takes the last match as the topmost.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<UiElement*> all, out;
  for (Canvas* c : canvases) collect(c->object(), true, all);
  for (UiElement* e : all)
    if (onShow(*e)) out.push_back(e);
  return out;
}

void UiNavigation::setFocus(UiElement* control, bool visible) {
  focus_ = control;
  visible_ = control && visible;
}

bool UiNavigation::move(NavDirection d) {
  UiElement* from = focus_.get();
  // The first arrow just reveals the focus: one left unseen by a pointer press stays on its
  // control if that is still on show, otherwise the first control on show gets it.
  if (!from || !visible_ || !onShow(*from)) {
    const std::vector<UiElement*> shown = controlsOnShow();
    if (shown.empty()) return false;
    setFocus(from && onShow(*from) ? from : shown.front(), true);
    return true;
  }
  if (auto* s = from->as<Slider>(); s && horizontal(d)) {
    // A range of 0 to 50 gives steps of 5. This comes before navigationAllows(), so a slider takes
    // left and right even when its navigation is Vertical.
    const float step = (s->maxValue - s->minValue) / kSliderSteps;
    s->setValue(s->value() + (d == NavDirection::Right ? step : -step));
    return true;
  }
  if (!navigationAllows(*from, d)) return false;
  const Vec2 dir = directionOf(d);
  const Vec2 origin = centreOnScreen(*from);
  UiElement* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (UiElement* e : controlsOnShow()) {
    if (e == from) continue;
    const Vec2 v = centreOnScreen(*e) - origin;
    const float along = v.x * dir.x + v.y * dir.y;
    // Drops controls behind or level with the focus; the one-pixel margin keeps rounding within a
    // row from counting as up or down.
    if (along < 1.f) continue;  // not that way
    const float side = std::fabs(v.x * dir.y - v.y * dir.x);
    // Lower is better. Going down from (100, 100), a control at (100, 200) scores 100, while a
    // nearer one at (140, 150) scores 50 + 2 * 40 = 130 and loses. On a tie the earlier control
    // stays.
    const float score = along + kSideWeight * side;
    if (score < bestScore) bestScore = score, best = e;
  }
  if (!best) return false;
  setFocus(best, true);
  return true;
}

bool UiNavigation::submit() {
  UiElement* f = focus_.get();
  if (!f || !visible_ || !onShow(*f)) {
    // The direction does not matter: under these same conditions move() returns before it looks at
    // it.
    move(NavDirection::Down);  // the first press shows where the focus is
    return false;
  }
  if (auto* b = f->as<Button>()) return b->click();
  if (auto* t = f->as<Toggle>()) return t->click();
  return false;
}

bool UiNavigation::cancel() {
  Button* top = nullptr;
  for (UiElement* e : controlsOnShow())
    if (auto* b = e->as<Button>(); b && b->cancel) top = b;  // later is drawn on top
  return top && top->click();
}

void UiNavigation::update(const InputSystem& in) {
  UiElement* f = focus_.get();
  // Only a focus on show is followed each frame (a hidden one is checked when a key shows it).
  if (visible_ && (!f || !onShow(*f))) {
    // Its screen went away (an alert closed and was destroyed with its button): the next screen's
    // first control takes over, as the player expects.
    const std::vector<UiElement*> shown = controlsOnShow();
    if (shown.empty()) {
      if (f && !f->isActiveAndEnabled()) focus_ = nullptr;  // shown again on the next screen to come
    } else {
      setFocus(shown.front(), true);
    }
  }
  if (held_) return;
  auto pressed = [&](Key k, std::string_view padButton) { return in.getKeyDown(k) || in.getButtonDown(padButton); };
  if (pressed(Key::Up, pad::Up)) move(NavDirection::Up);
  if (pressed(Key::Down, pad::Down)) move(NavDirection::Down);
  if (pressed(Key::Left, pad::Left)) move(NavDirection::Left);
  if (pressed(Key::Right, pad::Right)) move(NavDirection::Right);
  if (pressed(Key::Return, pad::A)) submit();
  if (pressed(Key::Escape, pad::B) || in.getKeyDown(Key::AndroidBack)) cancel();
}

}  // namespace hf
