// When the on-screen joystick and buttons show: always on phones; on a desktop only once a finger has
// touched the screen, and no longer once a key is pressed, so they never cover a keyboard game. Hidden,
// they take no pointer, but their buttons still follow a pad's or a script's presses.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class CanvasGroup;

class TouchControls : public Component {
  HF_COMPONENT(TouchControls, Component)
 public:
  static void reflect(Reflector& r);

  Ref<CanvasGroup> group;  // on the same object when not set; made when missing

  bool shown() const { return shown_; }

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void show(bool on);
  bool shown_ = false;
  bool touchSeen_ = false;  // on a desktop: the last input was a finger
};

}  // namespace hf
