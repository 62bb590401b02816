// Tank steering on the character-controller kit: the vertical axis drives the creature forward or back
// along its own facing at the creature's current speed, the horizontal axis turns it on the spot. On
// phones both axes come from the on-screen joystick; P pauses the kit's movement, C crouches. The Jump
// button jumps here too, as it does with the other steering.
#pragma once
#include "platform/physics/base_character_controller.h"

namespace hf {

class MyCharacterController : public BaseCharacterController {
  HF_COMPONENT(MyCharacterController, BaseCharacterController)
 public:
  static void reflect(Reflector& r);

  void handleInput() override;
  Vec3 calcDesiredVelocity() override;
  void updateRotation() override;
  void animate() override {}
  // After the kit's movement: a jump that left the ground plays the creature's jump clip.
  void fixedUpdate() override;
};

}  // namespace hf
