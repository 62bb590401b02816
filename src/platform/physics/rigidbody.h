// A rigid body: mass, drag, velocities, forces and impulses, kinematic and gravity flags, per-axis
// constraints, interpolation, move position/rotation and sleeping. Its shape is every collider on its
// object and on children that have no body of their own. The body and the object's transform follow
// each other every physics step: a transform moved by code teleports the body.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_types.h"

namespace hf {

class Collider;
class PhysicsSystem;

class Rigidbody : public Component, public BodyOwner {
  HF_COMPONENT(Rigidbody, Component)
 public:
  static void reflect(Reflector& r);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);  // above zero
  float drag() const { return drag_; }
  void setDrag(float d);  // 0 or more: share of the velocity lost per second, roughly
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  std::uint32_t constraints() const { return constraints_; }
  void setConstraints(std::uint32_t bits);  // RigidbodyConstraints
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void setInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }

  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second about world axes
  void setAngularVelocity(const Vec3& w);

  // World-frame vectors; the "relative" ones are in the body's own frame.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // The pose of the body in the physics world (the transform may show an interpolated one).
  Vec3 position() const;
  Quat rotation() const;
  // Moves the body to this pose at the next physics step: a kinematic body travels there (pushing
  // what is in the way), a dynamic one is placed there and keeps its velocity.
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  bool inWorld() const { return handle_ != kNoBody; }
  void onEnable() override;
  void onDisable() override;
  Collider* colliderAt(int child) override;

 private:
  friend class PhysicsSystem;
  friend class ContactTracker;
  void warn(const std::string& what) const;
  bool finite(const Vec3& v, const char* what) const;
  void applyFactors();

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  std::uint32_t constraints_ = 0;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  Vec3 velocity_{0.f};  // kept while the body is not in the world
  Vec3 angularVelocity_{0.f};

  // Physics side, owned by PhysicsSystem.
  PhysicsSystem* system_ = nullptr;
  BodyHandle handle_ = kNoBody;
  int slot_ = -1;
  int group_ = -1;                // its own triggers never pair with it
  std::vector<Collider*> solids_;   // attached colliders that push, in the order they joined
  std::vector<Collider*> shapes_;   // the colliders behind the body's child shapes
  std::vector<Collider*> triggers_; // attached trigger colliders (each its own world object)
  bool dirty_ = false;            // waits in the system's list to be (re)built at the next flush
  int pendingSlot_ = -1;          // its place in that list, while it is there
  bool builtKinematic_ = false;   // what the world holds now
  bool sleptBefore_ = false;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  bool movedThisStep_ = false;
  Vec3 movePosition_{0.f};
  Quat moveRotation_{1, 0, 0, 0};
  Vec3 syncedPosition_{0.f};
  Quat syncedRotation_{1, 0, 0, 0};
  Vec3 syncedScale_{1.f};
  Vec3 preStepVelocity_{0.f};
  // Interpolation: the last two stepped poses and what the transform shows between steps.
  Vec3 prevPosition_{0.f}, currPosition_{0.f}, shownPosition_{0.f};
  Quat prevRotation_{1, 0, 0, 0}, currRotation_{1, 0, 0, 0}, shownRotation_{1, 0, 0, 0};
  bool showing_ = false;
  mutable std::string lastWarning_;
};

}  // namespace hf
