// The character motor: drives the Rigidbody on its object toward a point with velocity changes, turns
// it toward a point or toward its own velocity, and brakes its flat velocity. Every call scales by the
// frame delta, so it is meant for fixedUpdate (where the frame delta reads as the fixed step).
#pragma once
#include "platform/core/component.h"

namespace hf {

class Rigidbody;

class CharacterMotor : public Component {
  HF_COMPONENT(CharacterMotor, Component)
 public:
  static void reflect(Reflector& r);

  // Takes the vector from the body to `destination` (flat when ignoreY) and keeps its length as
  // distanceToTarget(); above `stopDistance` adds a velocity change of its unit vector x acceleration x
  // frame delta. True when within the stop distance.
  bool moveTo(const Vec3& destination, float acceleration, float stopDistance, bool ignoreY = true);
  // Blends the body's rotation toward facing the point (flat when ignoreY) by turnSpeed x frame delta.
  void rotateToDirection(const Vec3& lookPoint, float turnSpeed, bool ignoreY = true);
  // The same, toward the direction the body moves in; nothing while it stands still.
  void rotateToVelocity(float turnSpeed, bool ignoreY = true);
  // With a flat (when ignoreY) velocity that is not zero: a velocity change of -that velocity x
  // deceleration x frame delta, and the same once more if the body is then still faster than maxSpeed.
  void manageSpeed(float deceleration, float maxSpeed, bool ignoreY = true);

  float distanceToTarget() const { return distanceToTarget_; }
  Vec3 currentSpeed() const { return currentSpeed_; }  // the velocity manageSpeed last read
  Rigidbody* body();

  void awake() override;

 private:
  Rigidbody* body_ = nullptr;
  float distanceToTarget_ = 0.f;
  Vec3 currentSpeed_{0.f};
  bool warned_ = false;
};

}  // namespace hf
