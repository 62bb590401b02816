// The base of every collider: trigger flag, layer, centre, material and world bounds, and its place in
// the physics world. A collider under an object with a Rigidbody (itself or above) is part of that
// body; one with no body above it is static. Shapes are built at the next physics step or query, so
// fields may be set right after addComponent.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_types.h"

namespace hf {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component, public BodyOwner {
  HF_ABSTRACT_COMPONENT(Collider, Component)
 public:
  static void reflect(Reflector& r);
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  int layer() const { return layer_; }
  void setLayer(int layer);  // 0..31
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c);
  PhysicMaterial material() const { return {friction_, bounciness_}; }
  void setMaterial(const PhysicMaterial& m);

  // The body this collider belongs to (null for a static collider or while it is not in the world).
  Rigidbody* attachedRigidbody() const { return body_; }
  // The world-space box around the collider as its object stands now (empty when it has no shape).
  Bounds bounds() const;
  // In the physics world now (enabled, on an active object, with a valid shape).
  bool inWorld() const { return system_ != nullptr; }

  void onEnable() override;
  void onDisable() override;
  Collider* colliderAt(int) override { return this; }

  // The shape in the frame of the collider's own object (centre applied, rotation identity), sizes
  // multiplied by `scale`; false with `why` when the values cannot make a shape.
  virtual bool describe(const Vec3& scale, ShapeDesc& out, std::string& why) const = 0;
  // Character controllers stand alone in the world, whatever bodies are above them.
  virtual bool standsAlone() const { return false; }

 protected:
  // Rebuilds the shape at the next physics step or query.
  void shapeChanged();
  // One warning per distinct problem, naming the collider and its object.
  void warn(const std::string& what) const;

 private:
  friend class PhysicsSystem;
  friend class ContactTracker;

  bool trigger_ = false;
  int layer_ = 0;
  Vec3 center_{0.f};
  float friction_ = 0.6f;
  float bounciness_ = 0.f;

  // Physics side, owned by PhysicsSystem.
  PhysicsSystem* system_ = nullptr;
  Rigidbody* body_ = nullptr;    // the body whose shape (or trigger) this collider is
  BodyHandle handle_ = kNoBody;  // its own world object: static, trigger or controller
  int slot_ = -1;                // in the system's list of stand-alone colliders
  std::uint32_t id_ = 0;         // orders contact pairs the same way on every run
  bool pending_ = false;         // waits for the next flush to find its body and shape
  int pendingSlot_ = -1;         // its place in the system's pending list, while it is there
  bool hasPairs_ = false;        // appears in the contact lists
  bool settled_ = false;         // stand-alone, synced, and its object watched for the next move
  std::uint8_t stillSteps_ = 0;  // steps in a row its transform kept still, while not settled
  Vec3 syncedPosition_{0.f};     // the object's pose as the world last saw it
  Quat syncedRotation_{1, 0, 0, 0};
  Vec3 syncedScale_{1.f};
  Vec3 relPosition_{0.f};  // pose relative to its body's object (shapes on child objects)
  Quat relRotation_{1, 0, 0, 0};
  mutable std::string lastWarning_;
};

}  // namespace hf
