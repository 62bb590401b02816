/*
 * Turns queued events into the keys, pointers, axes and buttons that components read during the
 * frame. pushEvent and appPaused only fill the queue. beginFrame clears the edges of the last
 * frame, applies the queue, hands the pointers to the on-screen controls, and last works out axes
 * and buttons. The order matters: controls read what the events left, and axes and buttons merge
 * in what the controls report.
 */
#include "platform/input/standard_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/on_screen_controls.h"
#include "platform/ui/ui_system.h"

namespace hf {

namespace {
std::size_t idx(Key k) { return static_cast<std::size_t>(k); }

// Picks the value farther from 0 and keeps its sign: 0.3 and -0.8 give -0.8. On a tie the first
// argument wins, so 1 and -1 give 1.
float largest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Never overshoots: from 0.9 towards 1 by 0.3 gives 1, and from 0 towards -1 gives -0.3.
float moveTowards(float from, float to, float step) {
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Looks a name up without adding it, which operator[] would do, so const queries can use it.
template <class Map>
auto valueOr(const Map& m, std::string_view name, typename Map::mapped_type fallback) {
  auto it = m.find(name);
  return it == m.end() ? fallback : it->second;
}
}  // namespace

StandardInput::StandardInput(Engine& engine, InputBindings bindings) : engine_(engine), bindings_(std::move(bindings)) {
  // Making the entries now lets a bound axis read 0 before the first frame, with no warning about
  // an unknown name.
  for (const AxisBinding& a : bindings_.axes) axes_[a.name];
  for (const ButtonBinding& b : bindings_.buttons) buttons_[b.name];
}

void StandardInput::pushEvent(const InputEvent& e) {
  tapped(e);
  queue_.push_back(e);
}

void StandardInput::rebind(const InputBindings& bindings) {
  bindings_ = bindings;
  // Existing entries keep their state. A button held through a key that is no longer bound is thus
  // seen to go up in the next updateButtons.
  for (const AxisBinding& a : bindings_.axes) axes_[a.name];
  for (const ButtonBinding& b : bindings_.buttons) buttons_[b.name];
}

// ---- the frame ------------------------------------------------------------------------------

void StandardInput::beginFrame() {
  keyDown_.fill(false);
  keyUp_.fill(false);
  for (auto& [name, e] : eventButtons_) e.down = e.up = false;
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (!it->second.down && it->second.id != 0) {
      it = pointers_.erase(it);  // a lifted finger is gone; the mouse stays
      continue;
    }
    it->second.pressedThisFrame = it->second.releasedThisFrame = false;
    ++it;
  }
  mouseDelta_ = Vec2(0.f);
  text_.clear();

  std::vector<InputEvent> events;
  // Events pushed while the frame is worked out land in the emptied queue and wait for the next
  // one.
  events.swap(queue_);
  for (const InputEvent& e : events) apply(e);

  updateControls();
  updateAxes(engine_.time().unscaledDeltaTime());
  updateButtons();
}

void StandardInput::apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: {
      if (e.key == Key::Unknown || idx(e.key) >= idx(Key::Count)) return;
      const bool down = e.type == T::KeyDown;
      if (keyHeld_[idx(e.key)] == down) return;  // key repeat, or a release we never saw pressed
      keyHeld_[idx(e.key)] = down;
      (down ? keyDown_ : keyUp_)[idx(e.key)] = true;
      // The left mouse button is pointer 0 too, whichever way the window reports it.
      if (e.key == Key::MouseLeft) setPointer(0, mouse_, down);
      return;
    }
    case T::MouseMove: {
      PointerState& p = pointers_[e.pointer];
      p.id = e.pointer;
      p.position = e.position;
      if (e.pointer == 0) mouse_ = e.position;
      return;
    }
    case T::MouseDelta: mouseDelta_ += e.position; return;
    case T::PointerDown:
    case T::PointerUp: {
      const bool down = e.type == T::PointerDown;
      // The counterpart of the MouseLeft case above. A window may report the left button as a key,
      // as a pointer or as both; the check on the held state makes it one press.
      if (e.pointer == 0) {
        mouse_ = e.position;
        if (keyHeld_[idx(Key::MouseLeft)] != down) {
          keyHeld_[idx(Key::MouseLeft)] = down;
          (down ? keyDown_ : keyUp_)[idx(Key::MouseLeft)] = true;
        }
      }
      setPointer(e.pointer, e.position, down);
      return;
    }
    case T::Axis:
      // A value of 1.7 reads as 1, and one that is not a finite number reads as 0.
      eventAxes_[e.name] = std::isfinite(e.value) ? std::clamp(e.value, -1.f, 1.f) : 0.f;
      return;
    case T::ButtonDown:
    case T::ButtonUp: {
      Edge& b = eventButtons_[e.name];
      const bool down = e.type == T::ButtonDown;
      if (b.held == down) return;
      b.held = down;
      (down ? b.down : b.up) = true;
      // Reached only when the button really changed, so each key bound to it gets its down and up
      // in pairs. The nested call takes the key branch and goes no deeper.
      for (const PadKeyBinding& k : bindings_.padKeys)
        if (k.padButton == e.name) apply({down ? T::KeyDown : T::KeyUp, k.key, {}, 0.f, Vec2(0.f), 0});
      return;
    }
    case T::Text: text_ += e.name; return;
  }
}

void StandardInput::setPointer(int id, Vec2 position, bool down) {
  PointerState& p = pointers_[id];
  p.id = id;
  p.position = position;
  if (p.down == down) return;
  p.down = down;
  (down ? p.pressedThisFrame : p.releasedThisFrame) = true;
}

// With the UI system, what its raycast finds on top (so a panel over the kit covers it); without,
// the topmost control under the pointer.
OnScreenControl* StandardInput::controlAt(Vec2 pixel) const {
  if (UiSystem* ui = engine_.system<UiSystem>()) {
    UiElement* top = ui->raycast(pixel);
    // Climbs from the element hit to its parents, so a press on a child such as the joystick's
    // knob finds its control. Where no usable control is found on the way up, the element blocks
    // the press and the result is null.
    for (SceneObject* o = top ? &top->object() : nullptr; o; o = o->parent())
      for (OnScreenControl* c : o->getComponents<OnScreenControl>())
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end() && c->hitTest(c->toCanvas(pixel)))
          return c;
    return nullptr;
  }
  OnScreenControl* hit = nullptr;
  // On equal sort orders the control added later wins, because of the >=.
  for (OnScreenControl* c : controls_)
    if (c->hitTest(c->toCanvas(pixel)) && (!hit || c->sortOrder() >= hit->sortOrder())) hit = c;
  return hit;
}

// Pointers go to the control they pressed on (the topmost one under them) until they lift.
void StandardInput::updateControls() {
  for (auto& [id, p] : pointers_) {
    // A finger that went down and up within one frame has pressedThisFrame set and down false. It
    // is captured and pressed here, then released below, so a quick tap is not lost.
    if (p.pressedThisFrame && !captured_.count(id)) {
      OnScreenControl* hit = controlAt(p.position);
      if (hit) {
        captured_[id] = hit;
        hit->pointerPressed(id, hit->toCanvas(p.position));
      }
    }
    // Looked up afresh, since a press whose handler removes the control also erases the capture
    // (removeControl).
    auto cap = captured_.find(id);
    if (cap == captured_.end()) continue;
    if (p.down) cap->second->pointerMoved(id, cap->second->toCanvas(p.position));
    if (!p.down) {
      cap->second->pointerReleased(id);
      captured_.erase(cap);
    }
  }
  for (auto it = captured_.begin(); it != captured_.end();) {  // fingers that vanished without a release
    if (!pointers_.count(it->first)) {
      it->second->pointerReleased(it->first);
      it = captured_.erase(it);
    } else {
      ++it;
    }
  }

  kitAxes_.clear();
  std::map<std::string, KitButtonState, std::less<>> kit;
  for (OnScreenControl* c : std::vector<OnScreenControl*>(controls_)) c->step(*this);  // a press may disable one
  for (OnScreenControl* c : controls_) {
    if (auto* j = c->as<OnScreenJoystick>()) {
      // Joysticks that share an axis name compete and the stronger pull wins; buttons that share a
      // name are joined with "or" below.
      float& h = kitAxes_[j->horizontalAxis];
      float& v = kitAxes_[j->verticalAxis];
      h = largest(h, j->value().x);
      v = largest(v, j->value().y);
    } else if (auto* b = c->as<OnScreenButton>()) {
      KitButtonState& s = kit[b->buttonName];
      s.held |= b->state().held;
      s.down |= b->state().down;
      s.up |= b->state().up;
    }
  }
  // Old names stay, cleared, so a button whose control has gone reads as let go.
  for (auto& [name, e] : kitButtons_) e = Edge{};
  for (const auto& [name, s] : kit) kitButtons_[name] = {s.held, s.down, s.up};
}

bool StandardInput::padHeld(const std::vector<std::string>& padButtons) const {
  for (const std::string& p : padButtons)
    if (valueOr(eventButtons_, p, Edge{}).held) return true;
  return false;
}

void StandardInput::updateAxes(float dt) {
  for (const AxisBinding& a : bindings_.axes) {
    AxisValue& v = axes_[a.name];
    float keys = 0.f;
    if (a.source == AxisSource::Keys) {
      bool neg = false, pos = false;
      for (Key k : a.negative) neg |= keyHeld_[idx(k)];
      for (Key k : a.positive) pos |= keyHeld_[idx(k)];
      // Both directions held cancel to 0, and the smoothed value then falls back at the rate of
      // gravity.
      keys = (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
      if (keys != 0.f) {
        // With snap, turning from -0.5 to the positive key starts again at 0; without it the value
        // first has to climb back from -0.5.
        if (a.snap && v.keysSmoothed * keys < 0.f) v.keysSmoothed = 0.f;
        v.keysSmoothed = moveTowards(v.keysSmoothed, keys, a.sensitivity * dt);
      } else {
        v.keysSmoothed = moveTowards(v.keysSmoothed, 0.f, a.gravity * dt);
      }
    } else {
      // Window pixels grow downwards, so y is negated to make an upward move positive. This value
      // is not clamped and can pass 1.
      keys = (a.source == AxisSource::MouseX ? mouseDelta_.x : -mouseDelta_.y) * mouseSensitivity;
      v.keysSmoothed = keys;  // the mouse is not smoothed
    }
    // Pads, scripts and the kit are not smoothed: a stick is already as smooth as the thumb on it.
    float other = largest(valueOr(eventAxes_, a.name, 0.f), valueOr(kitAxes_, a.name, 0.f));
    for (const std::string& p : a.padAxes) other = largest(other, valueOr(eventAxes_, p, 0.f));
    other = largest(other, (padHeld(a.padPositive) ? 1.f : 0.f) - (padHeld(a.padNegative) ? 1.f : 0.f));
    // Sources compete rather than add up. With a key just pressed, smoothed to 0.2, and a stick at
    // -0.4, raw is 1 while smoothed is still -0.4.
    v.raw = largest(keys, other);
    v.smoothed = largest(v.keysSmoothed, other);
  }
}

// Makes one button's edges out of all its sources. With two keys on a button, pressing the second
// gives no new down, and letting one go gives no up while the other is held. A tap inside one
// frame arrives as not held, went down and went up, and yields both edges with held false.
StandardInput::Edge StandardInput::merge(const Edge& previous, bool heldNow, bool wentDown, bool wentUp) {
  Edge e;
  e.held = heldNow;
  e.down = !previous.held && (wentDown || heldNow);
  e.up = !heldNow && (previous.held || e.down) && (wentUp || previous.held);
  return e;
}

void StandardInput::updateButtons() {
  // Names come from bindings, events and the kit, so a pad button bound to a game button can also
  // be read under its own name.
  std::set<std::string, std::less<>> names;
  for (const auto& [n, e] : buttons_) names.insert(n);
  for (const auto& [n, e] : eventButtons_) names.insert(n);
  for (const auto& [n, e] : kitButtons_) names.insert(n);
  for (const std::string& name : names) {
    bool held = false, down = false, up = false;
    for (const ButtonBinding& b : bindings_.buttons) {
      // Bindings that repeat a name are pooled, not replaced.
      if (b.name != name) continue;
      for (Key k : b.keys) {
        held |= keyHeld_[idx(k)];
        down |= keyDown_[idx(k)];
        up |= keyUp_[idx(k)];
      }
      for (const std::string& p : b.padButtons) {
        const Edge pe = valueOr(eventButtons_, p, Edge{});
        held |= pe.held;
        down |= pe.down;
        up |= pe.up;
      }
    }
    for (const auto* m : {&eventButtons_, &kitButtons_}) {
      if (auto it = m->find(name); it != m->end()) {
        held |= it->second.held;
        down |= it->second.down;
        up |= it->second.up;
      }
    }
    Edge& e = buttons_[name];
    e = merge(e, held, down, up);
  }
}

// Lets go of everything held when the app pauses, since the real releases may never arrive. They
// are queued rather than cleared on the spot, so the next beginFrame gives proper up edges and
// releases captured controls. The left mouse button may be queued as key and pointer; the second
// finds nothing to change. These events go straight to the queue, so the event tap does not see
// them.
void StandardInput::appPaused(bool paused) {
  if (!paused) return;
  for (std::size_t k = 0; k < keyHeld_.size(); ++k)
    if (keyHeld_[k]) queue_.push_back({InputEvent::Type::KeyUp, static_cast<Key>(k), {}, 0.f, Vec2(0.f), 0});
  for (const auto& [id, p] : pointers_)
    if (p.down) queue_.push_back({InputEvent::Type::PointerUp, Key::Unknown, {}, 0.f, p.position, id});
  for (const auto& [name, b] : eventButtons_)
    if (b.held) queue_.push_back({InputEvent::Type::ButtonUp, Key::Unknown, name, 0.f, Vec2(0.f), 0});
  for (const auto& [name, v] : eventAxes_)
    if (v != 0.f) queue_.push_back({InputEvent::Type::Axis, Key::Unknown, name, 0.f, Vec2(0.f), 0});
}

// ---- queries --------------------------------------------------------------------------------

void StandardInput::warnUnknown(std::string_view what, std::string_view name) const {
  // insert reports whether the text is new, so asking every frame for a missing name logs one
  // line.
  if (warned_.insert(std::string(what) + ":" + std::string(name)).second)
    engine_.log().warning("Input: no " + std::string(what) + " named \"" + std::string(name) + "\"");
}

float StandardInput::getAxis(std::string_view name) const {
  if (auto it = axes_.find(name); it != axes_.end()) return it->second.smoothed;
  // An axis without a binding has no smoothed value, so it reads the same as raw.
  return getAxisRaw(name);
}

float StandardInput::getAxisRaw(std::string_view name) const {
  if (auto it = axes_.find(name); it != axes_.end()) return it->second.raw;
  // Only unbound names get here; for a bound axis, updateAxes has already merged events and the
  // kit.
  auto ev = eventAxes_.find(name);
  auto kit = kitAxes_.find(name);
  if (ev == eventAxes_.end() && kit == kitAxes_.end()) {
    warnUnknown("axis", name);
    return 0.f;
  }
  return largest(ev == eventAxes_.end() ? 0.f : ev->second, kit == kitAxes_.end() ? 0.f : kit->second);
}

bool StandardInput::getButton(std::string_view name) const { return valueOr(buttons_, name, Edge{}).held; }
bool StandardInput::getButtonDown(std::string_view name) const { return valueOr(buttons_, name, Edge{}).down; }
bool StandardInput::getButtonUp(std::string_view name) const { return valueOr(buttons_, name, Edge{}).up; }

bool StandardInput::getKey(Key k) const { return idx(k) < idx(Key::Count) && keyHeld_[idx(k)]; }
bool StandardInput::getKeyDown(Key k) const { return idx(k) < idx(Key::Count) && keyDown_[idx(k)]; }
bool StandardInput::getKeyUp(Key k) const { return idx(k) < idx(Key::Count) && keyUp_[idx(k)]; }

float StandardInput::onScreenAxis(std::string_view name) const { return valueOr(kitAxes_, name, 0.f); }
bool StandardInput::onScreenButton(std::string_view name) const { return valueOr(kitButtons_, name, Edge{}).held; }
bool StandardInput::onScreenButtonDown(std::string_view name) const {
  return valueOr(kitButtons_, name, Edge{}).down;
}
bool StandardInput::onScreenButtonUp(std::string_view name) const { return valueOr(kitButtons_, name, Edge{}).up; }

// Counts events and bound pad buttons but neither keys nor the kit, so a control that mirrors this
// answer cannot hold itself down. eventAxis does the same for axes.
bool StandardInput::eventButtonHeld(std::string_view name) const {
  if (valueOr(eventButtons_, name, Edge{}).held) return true;
  for (const ButtonBinding& b : bindings_.buttons)
    if (b.name == name && padHeld(b.padButtons)) return true;
  return false;
}

float StandardInput::eventAxis(std::string_view name) const {
  float v = valueOr(eventAxes_, name, 0.f);
  for (const AxisBinding& a : bindings_.axes) {
    if (a.name != name) continue;
    for (const std::string& p : a.padAxes) v = largest(v, valueOr(eventAxes_, p, 0.f));
    v = largest(v, (padHeld(a.padPositive) ? 1.f : 0.f) - (padHeld(a.padNegative) ? 1.f : 0.f));
  }
  return v;
}

// Do not keep the result past the frame: beginFrame erases fingers that have lifted.
const PointerState* StandardInput::pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

std::vector<PointerState> StandardInput::pointers() const {
  std::vector<PointerState> out;
  // A lifted finger is still listed in the frame of its release, and the mouse stays once it has
  // been seen.
  for (const auto& [id, p] : pointers_) out.push_back(p);
  return out;
}

// ---- the kit --------------------------------------------------------------------------------

void StandardInput::addControl(OnScreenControl& c) {
  // Adding a control twice has no effect, so it is stepped once a frame.
  if (std::find(controls_.begin(), controls_.end(), &c) == controls_.end()) controls_.push_back(&c);
}

void StandardInput::removeControl(OnScreenControl& c) {
  std::erase(controls_, &c);
  // Captures go too, or the next updateControls would call a control that may no longer exist.
  std::erase_if(captured_, [&](const auto& kv) { return kv.second == &c; });
}

}  // namespace hf
