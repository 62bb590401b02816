// The kit's base controller: the frame's input, rotation and animation steps, and the movement each physics step.
#include "platform/physics/base_character_controller.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/rigidbody.h"

namespace hf {

void BaseCharacterController::reflect(Reflector& r) {
  r.field("speed", &BaseCharacterController::speed)
      .field("angularSpeed", &BaseCharacterController::angularSpeed)
      .field("pause", &BaseCharacterController::pause)
      .field("crouch", &BaseCharacterController::crouch);
}

void BaseCharacterController::awake() { movement(); }

// Caches the component once found. Until then each call looks again, so one added later is picked
// up, while the warning is logged once.
CharacterMovement* BaseCharacterController::movement() {
  if (!movement_) movement_ = getComponent<CharacterMovement>();
  if (!movement_ && !warned_) {
    warned_ = true;
    engine().log().warning(std::string(typeName()) + " on \"" + name() +
                           "\" needs a CharacterMovement on the same object; it will not move");
  }
  return movement_;
}

Rigidbody* BaseCharacterController::body() { return movement() ? movement()->body() : nullptr; }

Vec3 BaseCharacterController::calcDesiredVelocity() {
  Vec3 d = moveDirection;
  const float len = glm::length(d);
  // Only longer input is cut: (1, 0, 1) shrinks to length 1, so diagonals are no faster, while 0.5
  // at speed 5 still gives 2.5.
  if (len > 1.f) d /= len;
  return d * speed;
}

void BaseCharacterController::updateRotation() {
  Rigidbody* rb = body();
  Vec3 flat{moveDirection.x, 0.f, moveDirection.z};
  // Without horizontal direction there is nothing to normalize, so the body keeps its facing.
  if (!rb || glm::length(flat) < 1e-4f) return;
  const Quat current = rb->rotation();
  const Quat target = lookRotation(glm::normalize(flat), axis::up);
  // A quaternion and its negative are the same rotation, hence fabs; min keeps rounding from
  // pushing acos out of its domain.
  const float angle = glm::degrees(2.f * std::acos(std::min(1.f, std::fabs(glm::dot(current, target)))));
  const float step = angularSpeed * time().deltaTime();
  // With 90 degrees left and a step of 9, slerp goes a tenth of the way. The first test also
  // avoids dividing by a zero angle.
  rb->moveRotation(angle <= step || angle <= 0.f ? target : glm::slerp(current, target, step / angle));
}

void BaseCharacterController::update() {
  handleInput();
  if (!pause) updateRotation();
  animate();
}

void BaseCharacterController::fixedUpdate() {
  if (pause) return;
  if (CharacterMovement* m = movement()) m->move(calcDesiredVelocity(), jump, crouch);
}

}  // namespace hf
