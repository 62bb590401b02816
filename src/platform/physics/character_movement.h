// The movement of the character-controller kit: each physics step it finds the ground under the
// capsule and accelerates the Rigidbody's flat velocity toward the velocity it is asked for (less in the
// air), brakes when asked for none, jumps and crouches. Its own friction and braking replace contact
// friction, so it sets its object's colliders frictionless and keeps the body from tipping over.
#pragma once
#include "platform/core/component.h"

namespace hf {

class Rigidbody;
class CapsuleCollider;

class CharacterMovement : public Component {
  HF_COMPONENT(CharacterMovement, Component)
 public:
  static void reflect(Reflector& r);

  float maxAcceleration = 60.f;   // units per second per second toward the asked velocity, on the ground
  float braking = 40.f;           // on the ground when asked for no velocity
  float airControl = 0.2f;        // share of both in the air
  float jumpHeight = 1.5f;
  float slopeLimit = 45.f;        // degrees: steeper ground is not ground
  float groundCheckDistance = 0.1f;
  float standingHeight = 2.f;     // the capsule's height standing and crouching
  float crouchingHeight = 1.f;

  // One physics step of movement toward `desiredVelocity` (its vertical part is ignored).
  void move(const Vec3& desiredVelocity, bool jump, bool crouch);
  bool isGrounded() const { return grounded_; }
  // The last move left the ground with a jump.
  bool jumped() const { return jumped_; }
  const Vec3& groundNormal() const { return groundNormal_; }
  bool isCrouching() const { return crouching_; }
  Rigidbody* body();

  void awake() override;
  void start() override;

 private:
  void findGround();
  Rigidbody* body_ = nullptr;
  CapsuleCollider* capsule_ = nullptr;
  bool grounded_ = false;
  bool crouching_ = false;
  bool jumped_ = false;
  bool warned_ = false;
  Vec3 groundNormal_{0.f, 1.f, 0.f};
};

}  // namespace hf
