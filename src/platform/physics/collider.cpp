// The collider base: its settings, joining and leaving the world, and its bounds.
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/pose_sync.h"
#include "platform/physics/shape_bounds.h"

namespace hf {

void Collider::reflect(Reflector& r) {
  r.field("isTrigger", &Collider::trigger_)
      .field("layer", &Collider::layer_)
      .field("center", &Collider::center_)
      .field("friction", &Collider::friction_)
      .field("bounciness", &Collider::bounciness_);
}

Collider::~Collider() {
  // A collider destroyed while still in the world leaves it here, so the system does not keep a
  // pointer to a dead object.
  if (system_) system_->removeCollider(*this);
}

void Collider::warn(const std::string& what) const {
  const std::string line = std::string(typeName()) + " on \"" + name() + "\": " + what;
  // Drops a repeat of the latest message, so a bad value described again and again does not flood
  // the log. Just that one line is remembered.
  if (line == lastWarning_) return;
  lastWarning_ = line;
  engine().log().warning(line);
}

void Collider::setTrigger(bool on) {
  // Setting the same value again costs no rebuild.
  if (trigger_ == on) return;
  trigger_ = on;
  shapeChanged();
}

void Collider::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    warn("layer must be 0 to 31, got " + std::to_string(layer));
    return;
  }
  layer_ = layer;
}

void Collider::setCenter(const Vec3& c) {
  if (!pose::finite(c)) {
    warn("the centre must be a finite point");
    return;
  }
  center_ = c;
  shapeChanged();
}

void Collider::setMaterial(const PhysicMaterial& m) {
  // Both values are checked before either is stored, so a refused material changes nothing. Zero
  // is accepted; CharacterMovement::start relies on that to remove friction.
  if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness) || m.friction < 0 || m.bounciness < 0) {
    warn("friction and bounciness must be 0 or more");
    return;
  }
  friction_ = m.friction;
  bounciness_ = m.bounciness;
  shapeChanged();
}

void Collider::shapeChanged() {
  // Outside the world there is no one to tell: the new value waits in its field until describe
  // reads it.
  if (system_) system_->colliderChanged(*this);
}

void Collider::onEnable() {
  // Without a physics system the collider just stays out of the world.
  if (auto* s = engine().system<PhysicsSystem>()) s->addCollider(*this);
}

void Collider::onDisable() {
  if (system_) system_->removeCollider(*this);
}

Bounds Collider::bounds() const {
  ShapeDesc desc;
  std::string why;
  // Values that make no shape give a box of zero size at the object's position; the reason is
  // dropped without a warning.
  if (!describe(pose::scale(transform()), desc, why)) return {transform().position(), Vec3(0.f)};
  // Described afresh from the transform as it is now, so a move shows before the next physics
  // step.
  return shapeWorldBounds(desc, transform().position(), transform().rotation());
}

}  // namespace hf
