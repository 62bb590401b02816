// How the player's input reaches the creature. SteeringChoice switches on one of the two steering
// components: PlayerMove (the creature goes the way the stick or keys point, seen from the camera) or
// MyCharacterController (tank steering: forward and back along its facing, turning on the spot).
// Phones start with tank steering, desktops with the camera's; the button "Steering" (key T, the STEER
// button on screen) switches, and the choice is kept under "Steering" (0 camera, 1 tank). The level is
// one file for every platform, so it also tells the game controller whether the on-screen kit alone
// steers (phones). The camera's views are the view cycle's alone (CamManager): steering leaves the
// follow camera as it is, so a view behaves the same under either steering. JoystickToPlayer hands the on-screen joystick to PlayerMove.joyAxis, which
// PlayerMove reads instead of the axes on phones.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class PlayerMove;
class MyCharacterController;

class SteeringChoice : public Component {
  HF_COMPONENT(SteeringChoice, Component)
 public:
  enum class Steering { Camera = 0, Tank = 1 };
  static constexpr const char* kPrefKey = "Steering";
  static void reflect(Reflector& r);

  Ref<PlayerMove> playerMove;                // on the same object when not set
  Ref<MyCharacterController> tankSteering;   // on the same object when not set

  Steering steering() const { return steering_; }
  void setSteering(Steering s);  // switches and stores the choice
  void ToggleSteering();

  void awake() override;
  void start() override;
  void update() override;

 private:
  void apply();
  Steering steering_ = Steering::Camera;
};

class JoystickToPlayer : public Component {
  HF_COMPONENT(JoystickToPlayer, Component)
 public:
  static void reflect(Reflector& r);

  Ref<PlayerMove> playerMove;  // on the same object when not set; put this component before it
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  void awake() override;
  void update() override;
};

}  // namespace hf
