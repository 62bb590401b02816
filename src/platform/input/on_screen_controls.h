// The on-screen joystick-and-buttons kit: widgets on a canvas that the player drags or presses with
// a finger or the mouse, read as named axes and buttons (see StandardInput). Each control has an
// enabled state: a disabled control shows dimmed (its alpha times `disabledAlpha`), takes the
// pointer so nothing behind it is hit, and never reads as pressed. A press counts only when it began
// while the control was enabled. They are Images, so the renderer draws them as any image.
#pragma once
#include <set>
#include <string>

#include "platform/core/event.h"
#include "platform/ui/widgets.h"

namespace hf {

class StandardInput;

// What the kit tells the input system in a frame.
struct KitButtonState {
  bool held = false, down = false, up = false;
};

class OnScreenControl : public Image {
  HF_ABSTRACT_COMPONENT(OnScreenControl, Image)
 public:
  static void reflect(Reflector& r);
  float disabledAlpha = 0.35f;

  void setButtonEnabled(bool on);
  bool buttonEnabled() const { return buttonEnabled_; }
  // Enabled, and the component enabled on an active object: what the player sees as available.
  bool shownEnabled() const { return buttonEnabled_ && isActiveAndEnabled(); }
  // Methods callable by name from scene bindings.
  void SetButtonActive() { setButtonEnabled(true); }
  void SetButtonInactive() { setButtonEnabled(false); }
  void SetButtonEnabled(bool on) { setButtonEnabled(on); }

  // Input side, called by StandardInput in its beginFrame. Points are in canvas units.
  bool hitTest(Vec2 canvasPoint) const;
  Vec2 toCanvas(Vec2 windowPixel) const;
  int sortOrder() const;
  virtual void pointerPressed(int id, Vec2 canvasPoint) = 0;
  virtual void pointerMoved(int id, Vec2 canvasPoint) = 0;
  virtual void pointerReleased(int id) = 0;
  // Works out this frame's state after the pointers were handed out.
  virtual void step(StandardInput& input) = 0;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 protected:
  bool usable() const { return shownEnabled(); }
  bool buttonEnabled_ = true;
  float savedAlpha_ = 1.f;
  bool dimmed_ = false;
  StandardInput* input_ = nullptr;
  void applyLook();
};

// A button of the kit, read as the button `buttonName` (the scene names it after one of the game's
// buttons). Its press and release fire onPress and onRelease (bound to methods in the scene file).
class OnScreenButton : public OnScreenControl {
  HF_COMPONENT(OnScreenButton, OnScreenControl)
 public:
  static void reflect(Reflector& r);
  std::string buttonName;
  Event onPress;
  Event onRelease;

  bool pressed() const { return state_.held; }
  const KitButtonState& state() const { return state_; }

  void pointerPressed(int id, Vec2 canvasPoint) override;
  void pointerMoved(int, Vec2) override {}
  void pointerReleased(int id) override;
  void step(StandardInput& input) override;

 private:
  std::set<int> pointers_;      // pointers whose press began while enabled and are still down
  bool eventPress_ = false;     // held by a scripted or game-pad press of the same name
  bool eventWasHeld_ = false;
  bool pressedNow_ = false, releasedNow_ = false;
  KitButtonState state_;
};

// A joystick of the kit: dragging from its centre gives the axes `horizontalAxis` and
// `verticalAxis` (-1..1, the knob's reach at full; by default the usual names of a stick's two axes), back to 0 on release. Its knob is the child
// "Knob" (made when missing), which follows the drag. While no finger drags it, it follows a game
// pad's or a script's axes of the same names, as the kit's buttons follow their buttons.
class OnScreenJoystick : public OnScreenControl {
  HF_COMPONENT(OnScreenJoystick, OnScreenControl)
 public:
  static void reflect(Reflector& r);
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float reach = 1.f;      // the knob's travel as a fraction of the half size
  float deadZone = 0.05f;

  Vec2 value() const { return value_; }
  Vec2 knobOffset() const;  // canvas units from the centre
  bool dragging() const { return pointer_ >= 0; }

  void awake() override;
  void pointerPressed(int id, Vec2 canvasPoint) override;
  void pointerMoved(int id, Vec2 canvasPoint) override;
  void pointerReleased(int id) override;
  void step(StandardInput& input) override;

 private:
  void follow(Vec2 canvasPoint);
  int pointer_ = -1;
  Vec2 value_{0.f};
  Ref<Image> knob_;
};

}  // namespace hf
