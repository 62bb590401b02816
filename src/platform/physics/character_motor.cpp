// The character motor's pushes, turns and braking, all as velocity changes and move-rotations of the body.
#include "platform/physics/character_motor.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/rigidbody.h"

namespace hf {

// Registers no fields: tuning arrives as arguments of each call, and what the motor stores is
// cached or last-read state.
void CharacterMotor::reflect(Reflector&) {}

void CharacterMotor::awake() { body(); }

Rigidbody* CharacterMotor::body() {
  if (!body_) body_ = getComponent<Rigidbody>();
  if (!body_ && !warned_) {
    warned_ = true;
    engine().log().warning("CharacterMotor on \"" + name() + "\" needs a Rigidbody on the same object; it moves nothing");
  }
  return body_;
}

bool CharacterMotor::moveTo(const Vec3& destination, float acceleration, float stopDistance, bool ignoreY) {
  Rigidbody* rb = body();
  if (!rb) return false;
  Vec3 toTarget = destination - rb->position();
  if (ignoreY) toTarget.y = 0.f;
  distanceToTarget_ = glm::length(toTarget);
  // A distance that is not finite counts as arrived, so no NaN or infinity reaches the body. With
  // a stop distance of 0 or more, this return also keeps a zero length out of the division below.
  if (!std::isfinite(distanceToTarget_) || distanceToTarget_ <= stopDistance) return true;
  rb->addForce(toTarget / distanceToTarget_ * acceleration * time().deltaTime(), ForceMode::VelocityChange);
  return false;
}

void CharacterMotor::rotateToDirection(const Vec3& lookPoint, float turnSpeed, bool ignoreY) {
  Rigidbody* rb = body();
  if (!rb) return;
  Vec3 dir = lookPoint - rb->position();
  if (ignoreY) dir.y = 0.f;
  // Written as a negated test so that a NaN length returns too; a near-zero vector has no
  // direction to normalize.
  if (!(glm::length(dir) > 1e-6f)) return;
  const Quat target = lookRotation(glm::normalize(dir), axis::up);
  // The share of the remaining turn made in this call: turnSpeed 5 at a 0.02 s step gives 0.1, so
  // the turn slows as it nears the target. The clamp stops it from overshooting.
  const float t = clamp01(turnSpeed * time().deltaTime());
  rb->moveRotation(glm::slerp(rb->rotation(), target, t));
}

void CharacterMotor::rotateToVelocity(float turnSpeed, bool ignoreY) {
  Rigidbody* rb = body();
  if (!rb) return;
  Vec3 v = rb->velocity();
  if (ignoreY) v.y = 0.f;
  if (glm::length(v) < 0.1f) return;  // standing still: keep facing where it was
  // rotateToDirection takes a point and subtracts the body's position, so the position is added
  // here to leave just v.
  rotateToDirection(rb->position() + v, turnSpeed, ignoreY);
}

void CharacterMotor::manageSpeed(float deceleration, float maxSpeed, bool ignoreY) {
  Rigidbody* rb = body();
  if (!rb) return;
  currentSpeed_ = rb->velocity();
  if (ignoreY) currentSpeed_.y = 0.f;
  if (glm::length(currentSpeed_) <= 0.f) return;
  // Braking is proportional to speed: at velocity 10, deceleration 5 and a 0.02 s step it takes
  // off 1.
  const Vec3 brake = -currentSpeed_ * deceleration * time().deltaTime();
  rb->addForce(brake, ForceMode::VelocityChange);
  if (glm::length(rb->velocity()) > maxSpeed) rb->addForce(brake, ForceMode::VelocityChange);
}

}  // namespace hf
