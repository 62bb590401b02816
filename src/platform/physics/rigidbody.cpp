// The rigid body's settings and motion calls, refused with one warning when their values are not usable.
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/pose_sync.h"

namespace hf {

// Keeps a rigid body's settings in its own fields and passes changes on to the physics backend
// while the body has a handle there. Settings are stored first and pushed second, so a value set
// before the body is built is not lost. A null system_ means the body is not registered, and an
// empty handle_ means the backend holds no body for it; code that finds a handle relies on system_
// being set too. Force, velocity and sleep calls report to the system through touched() before
// they reach the backend.
void Rigidbody::reflect(Reflector& r) {
  r.field("mass", &Rigidbody::mass_)
      .field("drag", &Rigidbody::drag_)
      .field("angularDrag", &Rigidbody::angularDrag_)
      .field("useGravity", &Rigidbody::useGravity_)
      .field("isKinematic", &Rigidbody::kinematic_)
      .field("constraints", &Rigidbody::constraints_)
      .field("interpolation", &Rigidbody::interpolation_)
      .field("velocity", &Rigidbody::velocity_)
      .field("angularVelocity", &Rigidbody::angularVelocity_);
}

Rigidbody::~Rigidbody() {
  // Covers a body destroyed while still registered, so the system is not left referring to a dead
  // object.
  if (system_) system_->removeBody(*this);
}

void Rigidbody::warn(const std::string& what) const {
  const std::string line = "Rigidbody on \"" + name() + "\": " + what;
  // Compares with the latest line only: a mass of -1 set every frame logs once, but two different
  // bad values taking turns log each time.
  if (line == lastWarning_) return;
  lastWarning_ = line;
  engine().log().warning(line);
}

bool Rigidbody::finite(const Vec3& v, const char* what) const {
  if (pose::finite(v)) return true;
  warn(std::string(what) + " must be finite, got (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
       std::to_string(v.z) + "); refused");
  return false;
}

void Rigidbody::onEnable() {
  if (auto* s = engine().system<PhysicsSystem>()) s->addBody(*this);
}

void Rigidbody::onDisable() {
  if (system_) system_->removeBody(*this);
}

Collider* Rigidbody::colliderAt(int child) {
  // An index out of range, negative included, falls back to the first shape, so the result is null
  // only when the body has no shapes.
  if (child >= 0 && static_cast<std::size_t>(child) < shapes_.size()) return shapes_[static_cast<std::size_t>(child)];
  return shapes_.empty() ? nullptr : shapes_[0];
}

// ---- settings ------------------------------------------------------------------------------

void Rigidbody::setMass(float kg) {
  // NaN fails every comparison, so kg <= 0 alone would let it through. Zero is refused too because
  // addForce divides by the mass.
  if (!std::isfinite(kg) || kg <= 0.f) {
    warn("mass must be above zero, got " + std::to_string(kg) + "; kept " + std::to_string(mass_));
    return;
  }
  mass_ = kg;
  if (system_) system_->touched(*this);
  // For a kinematic body the new mass is only stored; the backend is not told.
  if (handle_ && !kinematic_) system_->backend().setMass(handle_, kg);
}

void Rigidbody::setDrag(float d) {
  if (!std::isfinite(d) || d < 0.f) {
    warn("drag must be 0 or more, got " + std::to_string(d));
    return;
  }
  drag_ = d;
  if (system_) system_->applyDamping(*this);
}

void Rigidbody::setAngularDrag(float d) {
  if (!std::isfinite(d) || d < 0.f) {
    warn("angular drag must be 0 or more, got " + std::to_string(d));
    return;
  }
  angularDrag_ = d;
  if (system_) system_->applyDamping(*this);
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (system_) system_->touched(*this);
  if (handle_) system_->backend().setGravityEnabled(handle_, on);
}

void Rigidbody::setKinematic(bool on) {
  // Setting the same value again must not cost a rebuild.
  if (kinematic_ == on) return;
  kinematic_ = on;
  // A different kind of body: rebuilt at the next flush, keeping its pose.
  if (system_) system_->bodyChanged(*this);
}

void Rigidbody::setConstraints(std::uint32_t bits) {
  // Bits outside kFreezeAll are dropped without a warning.
  constraints_ = bits & kFreezeAll;
  applyFactors();
}

void Rigidbody::applyFactors() {
  if (!handle_) return;
  system_->touched(*this);
  // The backend takes one factor per axis, 1 for free and 0 for frozen. Freezing only position Y
  // gives {1, 0, 1} for movement and {1, 1, 1} for rotation.
  const auto free = [&](std::uint32_t bit) { return (constraints_ & bit) ? 0.f : 1.f; };
  system_->backend().setFactors(handle_, {free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)},
                                {free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)});
}

// ---- motion --------------------------------------------------------------------------------

Vec3 Rigidbody::velocity() const { return handle_ ? system_->backend().linearVelocity(handle_) : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
  if (!finite(v, "velocity")) return;
  Vec3 masked = v;
  // Relies on the X, Y and Z position flags being neighbouring bits in that order. With Y frozen,
  // (3, 4, 5) becomes (3, 0, 5).
  for (int i = 0; i < 3; ++i)
    if (constraints_ & (kFreezePositionX << i)) masked[i] = 0.f;
  if (system_) system_->touched(*this);
  // velocity_ is written only without a handle, because velocity() reads the backend once there is
  // one. A kinematic body with a handle keeps its present velocity.
  if (handle_ && !kinematic_) system_->backend().setLinearVelocity(handle_, masked);
  else if (!handle_) velocity_ = masked;
}

Vec3 Rigidbody::angularVelocity() const {
  return handle_ ? system_->backend().angularVelocity(handle_) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!finite(w, "angular velocity")) return;
  Vec3 masked = w;
  // The rotation flags must be neighbouring bits in X, Y, Z order as well.
  for (int i = 0; i < 3; ++i)
    if (constraints_ & (kFreezeRotationX << i)) masked[i] = 0.f;
  if (system_) system_->touched(*this);
  if (handle_ && !kinematic_) system_->backend().setAngularVelocity(handle_, masked);
  else if (!handle_) angularVelocity_ = masked;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (!finite(force, "a force") || kinematic_) return;
  // The change goes straight into velocity_: an impulse of 10 on a mass of 2 adds 5, while a
  // velocity change of 10 adds 10.
  if (!handle_) {
    // Not in the world yet: impulses and velocity changes still count, continuous forces have no step.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    else if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  system_->touched(*this);
  PhysicsBackend& b = system_->backend();
  switch (mode) {
    case ForceMode::Force: b.addForce(handle_, force); break;
    // Multiplying by the mass cancels the backend's division by it: an acceleration of 3 on a mass
    // of 2 is sent as a force of 6.
    case ForceMode::Acceleration: b.addForce(handle_, force * mass_); break;
    case ForceMode::Impulse: b.addImpulse(handle_, force); break;
    // Going through setVelocity keeps frozen axes at zero.
    case ForceMode::VelocityChange: setVelocity(b.linearVelocity(handle_) + force); break;
  }
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) { addForce(rotation() * force, mode); }

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  // Unlike addForce, this stores nothing for a body without a handle, whatever the mode.
  if (!finite(force, "a force") || !finite(worldPoint, "a point") || kinematic_ || !handle_) return;
  system_->touched(*this);
  PhysicsBackend& b = system_->backend();
  switch (mode) {
    case ForceMode::Force: b.addForceAtPoint(handle_, force, worldPoint); break;
    case ForceMode::Acceleration: b.addForceAtPoint(handle_, force * mass_, worldPoint); break;
    case ForceMode::Impulse: b.addImpulseAtPoint(handle_, force, worldPoint); break;
    // Sent as an impulse, not through setVelocity, so that a point off the centre of mass also
    // adds spin. A change of 2 on a mass of 3 is an impulse of 6.
    case ForceMode::VelocityChange: b.addImpulseAtPoint(handle_, force * mass_, worldPoint); break;
  }
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  if (!finite(torque, "a torque") || kinematic_) return;
  if (!handle_) {
    // Only this mode can be added directly; an impulse would need the inertia, which is not kept
    // here.
    if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
    return;
  }
  system_->touched(*this);
  PhysicsBackend& b = system_->backend();
  switch (mode) {
    case ForceMode::Force: b.addTorque(handle_, torque); break;
    case ForceMode::Impulse: b.addTorqueImpulse(handle_, torque); break;
    case ForceMode::Acceleration:  // whatever the inertia: one step's worth of angular speed
      // With a fixed step of 0.02 s, an acceleration of 10 adds 0.2 radians per second.
      setAngularVelocity(b.angularVelocity(handle_) + torque * time().fixedDeltaTime());
      break;
    case ForceMode::VelocityChange: setAngularVelocity(b.angularVelocity(handle_) + torque); break;
  }
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) { addTorque(rotation() * torque, mode); }

// ---- pose ----------------------------------------------------------------------------------

Vec3 Rigidbody::position() const {
  if (!handle_) return transform().position();
  Vec3 p;
  Quat q;
  system_->backend().pose(handle_, p, q);
  return p;
}

Quat Rigidbody::rotation() const {
  if (!handle_) return transform().rotation();
  Vec3 p;
  Quat q;
  system_->backend().pose(handle_, p, q);
  return q;
}

void Rigidbody::movePosition(const Vec3& p) {
  if (!finite(p, "a position")) return;
  // Only records the target, so a second call before the step replaces the first. Position and
  // rotation have separate flags, and either can be moved alone.
  movePosition_ = p;
  hasMovePosition_ = true;
  if (system_) system_->touched(*this);
}

void Rigidbody::moveRotation(const Quat& q) {
  // Normalising a quaternion of almost no length would divide by nearly zero.
  if (!pose::finite(q) || glm::length(q) < 1e-6f) {
    warn("a rotation must be finite and not zero; refused");
    return;
  }
  // Callers may pass any usable length: (2, 0, 0, 0) is stored as (1, 0, 0, 0).
  moveRotation_ = glm::normalize(q);
  hasMoveRotation_ = true;
  if (system_) system_->touched(*this);
}

bool Rigidbody::isSleeping() const { return handle_ && system_->backend().sleeping(handle_); }

void Rigidbody::sleep() {
  if (system_) system_->touched(*this);
  // Kinematic bodies are not put to sleep, though wakeUp() does reach them.
  if (handle_ && !kinematic_) system_->backend().setSleeping(handle_, true);
}

void Rigidbody::wakeUp() {
  if (system_) system_->touched(*this);
  if (handle_) system_->backend().setSleeping(handle_, false);
}

}  // namespace hf
