/*
 * Turns pointer presses and named input events into the state of on-screen buttons and joysticks.
 * A control registers with StandardInput when enabled and leaves when disabled. In a frame the
 * pointer calls come first and only note what happened; step() then combines those notes with
 * scripted or game pad input into the state that is read. Button events fire at the end of step(),
 * when that state is complete.
 */
#include "platform/input/on_screen_controls.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/standard_input.h"

namespace hf {

// ---- every control --------------------------------------------------------------------------

void OnScreenControl::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("buttonEnabled", &OnScreenControl::buttonEnabled_)
      .field("disabledAlpha", &OnScreenControl::disabledAlpha)
      .method("SetButtonActive", &OnScreenControl::SetButtonActive)
      .method("SetButtonInactive", &OnScreenControl::SetButtonInactive)
      .method("SetButtonEnabled", &OnScreenControl::SetButtonEnabled);
}

void OnScreenControl::setButtonEnabled(bool on) {
  buttonEnabled_ = on;
  applyLook();
}

// dimmed_ makes this safe to repeat: alpha is saved and multiplied only on the change to disabled.
// With alpha 0.8 and disabledAlpha 0.35 it drops to 0.28, and enabling puts 0.8 back. An alpha set
// while dimmed is lost on enabling.
void OnScreenControl::applyLook() {
  if (!buttonEnabled_ && !dimmed_) {
    savedAlpha_ = color.a;
    color.a *= disabledAlpha;
    dimmed_ = true;
  } else if (buttonEnabled_ && dimmed_) {
    color.a = savedAlpha_;
    dimmed_ = false;
  }
}

// buttonEnabled_ is left out on purpose of the tests here: a disabled control must still be hit to
// shield what lies behind it.
bool OnScreenControl::hitTest(Vec2 canvasPoint) const {
  return raycastTarget && isActiveAndEnabled() && effectiveBlocksRaycasts() && containsCanvasPoint(canvasPoint);
}

Vec2 OnScreenControl::toCanvas(Vec2 windowPixel) const {
  const Canvas* c = canvas();
  return c ? c->screenToCanvas(windowPixel, c->screenPixels()) : windowPixel;
}

int OnScreenControl::sortOrder() const {
  const Canvas* c = canvas();
  return c ? c->sortOrder : 0;
}

void OnScreenControl::awake() {
  Base::awake();
  if (sprite.empty()) sprite = "circle";
  applyLook();
}

void OnScreenControl::onEnable() {
  // Without a StandardInput the control stays unregistered and input_ null, which onDisable allows
  // for.
  input_ = engine().system<StandardInput>();
  if (input_) input_->addControl(*this);
}

void OnScreenControl::onDisable() {
  if (input_) input_->removeControl(*this);
  input_ = nullptr;
}

// ---- buttons --------------------------------------------------------------------------------

void OnScreenButton::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("buttonName", &OnScreenButton::buttonName)
      .field("onPress", &OnScreenButton::onPress)
      .field("onRelease", &OnScreenButton::onRelease);
}

void OnScreenButton::pointerPressed(int id, Vec2) {
  if (!usable()) return;  // taken, so nothing behind is hit, but it does not press
  pointers_.insert(id);
  pressedNow_ = true;
}

void OnScreenButton::pointerReleased(int id) {
  // A pointer whose press was not accepted is not in the set, so its release is ignored.
  if (pointers_.erase(id)) releasedNow_ = true;
}

void OnScreenButton::step(StandardInput& input) {
  // Only the change from up to held counts as a press. eventWasHeld_ is kept up to date while
  // disabled too, so a button held through re-enabling does not press until let go and pressed
  // again.
  const bool eventHeld = input.eventButtonHeld(buttonName);
  if (eventHeld && !eventWasHeld_ && usable()) {
    eventPress_ = true;
    pressedNow_ = true;
  }
  // Must come before the next line clears eventPress_, or the end of the press would go unnoticed.
  if (!eventHeld && eventPress_) releasedNow_ = true;
  if (!eventHeld) eventPress_ = false;
  eventWasHeld_ = eventHeld;
  if (!usable()) {  // disabling lets go of every press
    pointers_.clear();
    eventPress_ = false;
  }
  const bool was = state_.held;
  state_.held = usable() && (!pointers_.empty() || eventPress_);
  // pressedNow_ and releasedNow_ keep a tap that begins and ends within one frame. Then held is
  // false before and after, yet down and up both become true, and onPress fires before onRelease.
  state_.down = !was && (state_.held || pressedNow_);
  state_.up = !state_.held && (was || (pressedNow_ && releasedNow_));
  pressedNow_ = releasedNow_ = false;

  Log* log = &engine().log();
  if (state_.down) onPress.invoke({}, log);
  if (state_.up) onRelease.invoke({}, log);
}

// ---- the joystick ---------------------------------------------------------------------------

void OnScreenJoystick::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("horizontalAxis", &OnScreenJoystick::horizontalAxis)
      .field("verticalAxis", &OnScreenJoystick::verticalAxis)
      .field("reach", &OnScreenJoystick::reach)
      .field("deadZone", &OnScreenJoystick::deadZone);
}

void OnScreenJoystick::awake() {
  Base::awake();
  // A knob from the scene is used as it stands; only a missing one is built, at 45% of the
  // joystick's size and not as a raycast target.
  SceneObject* k = object().findChild("Knob");
  if (!k) {
    k = &engine().createObject("Knob", &object());
    Image* img = k->addComponent<Image>();
    img->sprite = "circle";
    img->size = size * 0.45f;
    img->color = {1.f, 1.f, 1.f, 0.85f};
    img->raycastTarget = false;
  }
  knob_ = k->getComponent<Image>();
}

Vec2 OnScreenJoystick::knobOffset() const {
  const float half = std::min(size.x, size.y) * 0.5f * reach;
  return value_ * half;
}

void OnScreenJoystick::pointerPressed(int id, Vec2 canvasPoint) {
  // The first pointer owns the stick until it is released; a second finger is ignored.
  if (!usable() || pointer_ >= 0) return;
  pointer_ = id;
  follow(canvasPoint);
}

void OnScreenJoystick::pointerMoved(int id, Vec2 canvasPoint) {
  if (id == pointer_) follow(canvasPoint);
}

void OnScreenJoystick::pointerReleased(int id) {
  if (id != pointer_) return;
  pointer_ = -1;
  value_ = Vec2(0.f);
}

void OnScreenJoystick::follow(Vec2 canvasPoint) {
  const Vec4 r = canvasRect();
  const Vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
  // The floor of 0.01 keeps a reach of 0 from causing a division by zero; a rectangle without area
  // is caught by the next line.
  const float half = std::min(r.z, r.w) * 0.5f * std::max(reach, 0.01f);
  if (half <= 0.f) return;
  Vec2 v = (canvasPoint - centre) / half;
  const float len = glm::length(v);
  // Clamps the length rather than each axis, so the knob stays in a circle. With half = 100, a
  // drag 150 to the right gives 1.5 and is cut to 1, while one of 3 gives 0.03, under the default
  // dead zone, and reads as 0.
  if (len > 1.f) v /= len;
  value_ = len < deadZone ? Vec2(0.f) : v;
}

void OnScreenJoystick::step(StandardInput& input) {
  // Disabling ends the drag. With no drag, pointer_ is -1 and matches itself, so the call merely
  // zeroes the value.
  if (!usable()) pointerReleased(pointer_);
  if (pointer_ < 0) {
    value_ = usable() ? Vec2(input.eventAxis(horizontalAxis), input.eventAxis(verticalAxis)) : Vec2(0.f);
    // Two full axes together, (1, 1), have length 1.41 and become about (0.71, 0.71), the same
    // limit a drag has.
    if (glm::length(value_) > 1.f) value_ = glm::normalize(value_);
  }
  if (Image* k = knob_.get()) k->offset = knobOffset();
}

}  // namespace hf
