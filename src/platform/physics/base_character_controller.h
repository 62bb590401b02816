// The base controller of the character-controller kit. Every frame it runs the input step, then the
// rotation step (unless paused), then the animation step; every physics step its CharacterMovement
// accelerates the body toward the desired velocity (unless paused). A game controller derives from it
// and replaces the steps it needs.
#pragma once
#include "platform/core/component.h"

namespace hf {

class CharacterMovement;
class Rigidbody;

class BaseCharacterController : public Component {
  HF_COMPONENT(BaseCharacterController, Component)
 public:
  static void reflect(Reflector& r);

  float speed = 5.f;           // units per second
  float angularSpeed = 540.f;  // degrees per second
  Vec3 moveDirection{0.f};     // the input, in world space unless a step reads it otherwise
  bool pause = false;
  bool crouch = false;
  bool jump = false;

  // Every frame, first: reads the input into the values above. The base reads nothing.
  virtual void handleInput() {}
  // Every physics step, unless paused: the velocity the movement accelerates toward. The base: the
  // move direction (at most unit length) x speed.
  virtual Vec3 calcDesiredVelocity();
  // Every frame after the input, unless paused: the base turns the body toward the move direction at
  // the angular speed, through the body's move-rotation.
  virtual void updateRotation();
  // Every frame, last. The base does nothing.
  virtual void animate() {}

  CharacterMovement* movement();
  Rigidbody* body();

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 private:
  CharacterMovement* movement_ = nullptr;
  bool warned_ = false;
};

}  // namespace hf
