// The kit's movement: ground probe, acceleration toward the asked velocity, jump and crouch.
#include "platform/physics/character_movement.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace hf {

void CharacterMovement::reflect(Reflector& r) {
  r.field("maxAcceleration", &CharacterMovement::maxAcceleration)
      .field("braking", &CharacterMovement::braking)
      .field("airControl", &CharacterMovement::airControl)
      .field("jumpHeight", &CharacterMovement::jumpHeight)
      .field("slopeLimit", &CharacterMovement::slopeLimit)
      .field("groundCheckDistance", &CharacterMovement::groundCheckDistance)
      .field("standingHeight", &CharacterMovement::standingHeight)
      .field("crouchingHeight", &CharacterMovement::crouchingHeight);
}

void CharacterMovement::awake() {
  body();
  capsule_ = getComponent<CapsuleCollider>();
}

void CharacterMovement::start() {
  // Adds the rotation freeze to the constraints already set instead of replacing them.
  if (Rigidbody* rb = body()) rb->setConstraints(rb->constraints() | kFreezeRotation);
  for (Collider* c : object().getComponents<Collider>()) {
    // Changes a copy of the material and sets it back, so each collider keeps its own bounciness.
    PhysicMaterial m = c->material();
    m.friction = 0.f;
    c->setMaterial(m);
  }
  // With a capsule, its height at start replaces the standingHeight field, so standing up again
  // restores the size the object began with.
  if (capsule_) standingHeight = capsule_->height();
}

Rigidbody* CharacterMovement::body() {
  // Looked up again on each call until one is found, so a Rigidbody added after awake is still
  // picked up; the warning is logged once.
  if (!body_) body_ = getComponent<Rigidbody>();
  if (!body_ && !warned_) {
    warned_ = true;
    engine().log().warning("CharacterMovement on \"" + name() + "\" needs a Rigidbody on the same object");
  }
  return body_;
}

void CharacterMovement::findGround() {
  // Reset first, so each early return below leaves the body airborne with an upright normal.
  grounded_ = false;
  groundNormal_ = axis::up;
  auto* physics = engine().system<PhysicsSystem>();
  Rigidbody* rb = body();
  if (!physics || !rb) return;
  // A sphere a little narrower than the capsule, swept down from its lower end.
  float radius = 0.25f, down = 0.5f;
  Vec3 from = rb->position();
  if (capsule_) {
    const Vec3 s = transform().lossyScale();
    radius = capsule_->radius() * std::max(s.x, s.z);
    const float half = capsule_->height() * s.y * 0.5f;
    // The centre of the capsule's lower cap: with height 2 and radius 0.5 at scale 1, it lies 0.5
    // below the capsule's centre.
    from = transform().transformPoint(capsule_->center()) - axis::up * (half - radius);
    down = 0.f;
  }
  ShapeDesc probe;
  probe.kind = ShapeKind::Sphere;
  probe.radius = radius * 0.9f;
  from += axis::up * (radius * 0.1f);
  // The sweep makes up for the smaller, raised sphere, so its lowest point ends
  // groundCheckDistance below the feet. With radius 0.5, the 0.45 sphere starts with its bottom
  // 0.1 above the feet and travels 0.2, ending 0.1 below them.
  const Vec3 to = from - axis::up * (down + radius * 0.2f + groundCheckDistance);
  RaycastHit hit;
  if (!physics->sweepShape(probe, Quat(1, 0, 0, 0), from, to, rb, kAllLayers, QueryTriggers::Ignore, hit)) return;
  const float limit = std::cos(glm::radians(slopeLimit));
  // The normal's y is the cosine of the slope angle, so steeper ground gives a smaller value: 45
  // degrees gives about 0.707. The small tolerance lets ground right at the limit count.
  if (hit.normal.y + 1e-4f < limit) return;
  grounded_ = true;
  groundNormal_ = hit.normal;
}

void CharacterMovement::move(const Vec3& desiredVelocity, bool jump, bool crouch) {
  Rigidbody* rb = body();
  if (!rb) return;
  findGround();
  const float dt = time().deltaTime();
  Vec3 v = rb->velocity();
  const Vec3 flat{v.x, 0.f, v.z};
  const Vec3 target{desiredVelocity.x, 0.f, desiredVelocity.z};
  const bool stopping = glm::length(target) < 1e-4f;
  float rate = stopping ? braking : maxAcceleration;
  if (!grounded_) rate *= airControl;
  Vec3 change = target - flat;
  const float len = glm::length(change);
  // Caps the change at one step's worth: 60 at 0.02 s allows 1.2, so a wanted change of 5 is
  // scaled by 0.24. In the air, airControl 0.2 lowers the cap to 0.24. A smaller change is applied
  // whole and meets the target without passing it.
  if (len > rate * dt && len > 0.f) change *= rate * dt / len;
  if (len > 0.f) rb->addForce(change, ForceMode::VelocityChange);
  jumped_ = jump && grounded_ && jumpHeight > 0.f;
  if (jumped_) {
    // The system pointer is not null here: a jump needs grounded_, which findGround sets only
    // after finding the system.
    const float g = std::fabs(engine().system<PhysicsSystem>()->gravity().y);
    Vec3 now = rb->velocity();
    // The launch speed that rises jumpHeight against gravity: 1.5 at 9.81 needs about 5.42. It
    // replaces the vertical speed, so sinking or rising at takeoff does not change the height.
    now.y = std::sqrt(2.f * g * jumpHeight);
    rb->setVelocity(now);
    grounded_ = false;
  }
  if (capsule_ && crouch != crouching_) {
    crouching_ = crouch;
    const float h = crouch ? crouchingHeight : standingHeight;
    // setHeight refuses such a height, and the centre would then move without it.
    if (h > 0.f) {
      // Keep the feet where they are: the centre moves by half the change.
      const float heightChange = h - capsule_->height();
      capsule_->setHeight(h);
      // Going from 2 to 1 lowers the centre by 0.5, and the bottom stays 1 below the old centre.
      capsule_->setCenter(capsule_->center() + axis::up * (heightChange * 0.5f));
    }
  }
}

}  // namespace hf
