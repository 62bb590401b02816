// The physics backend of tests that need no contacts: it keeps every body's pose, velocities and
// shapes as it is told and simulates nothing. No body moves by itself (gravity, forces and impulses
// change nothing), nothing touches, and queries hit nothing but bounds. Bounds come from the shapes' sizes.
// A test may derive from it to report contacts of its own.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_system.h"

namespace hf {

class Engine;

class NullPhysicsBackend : public PhysicsBackend {
 public:
  void setGravity(const Vec3&) override {}
  BodyHandle createBody(const BodyDesc& desc) override;
  void destroyBody(BodyHandle h) override { bodies_.erase(h); }
  void flush() override {}
  std::size_t bodyCount() const override { return bodies_.size(); }

  void setPose(BodyHandle h, const Vec3& position, const Quat& rotation, bool teleport) override;
  void pose(BodyHandle h, Vec3& position, Quat& rotation) const override;
  Vec3 linearVelocity(BodyHandle h) const override;
  Vec3 angularVelocity(BodyHandle h) const override;
  void setLinearVelocity(BodyHandle h, const Vec3& v) override;
  void setAngularVelocity(BodyHandle h, const Vec3& w) override;
  void addForce(BodyHandle, const Vec3&) override {}
  void addForceAtPoint(BodyHandle, const Vec3&, const Vec3&) override {}
  void addImpulse(BodyHandle, const Vec3&) override {}
  void addImpulseAtPoint(BodyHandle, const Vec3&, const Vec3&) override {}
  void addTorque(BodyHandle, const Vec3&) override {}
  void addTorqueImpulse(BodyHandle, const Vec3&) override {}
  void setMass(BodyHandle, float) override {}
  void setDamping(BodyHandle, float, float) override {}
  void setGravityEnabled(BodyHandle, bool) override {}
  void setFactors(BodyHandle, const Vec3&, const Vec3&) override {}
  bool sleeping(BodyHandle) const override { return false; }
  void setSleeping(BodyHandle, bool) override {}
  void worldBounds(BodyHandle h, Vec3& min, Vec3& max) const override;

  void step(float) override {}
  void contacts(std::vector<RawContactPair>& pairs, std::vector<RawContactPoint>& points) override;

  bool raycast(const Vec3&, const Vec3&, const QueryFilter&, RawHit&) override { return false; }
  void raycastAll(const Vec3&, const Vec3&, const QueryFilter&, std::vector<RawHit>& hits) override { hits.clear(); }
  bool sweep(const ShapeDesc&, const Quat&, const Vec3&, const Vec3&, const QueryFilter&, RawHit&) override {
    return false;
  }
  void overlap(const ShapeDesc&, const Vec3&, const Quat&, const QueryFilter&, std::vector<RawHit>& hits) override {
    hits.clear();
  }
  // Bounds are known here (the shapes' sizes), so this one query answers.
  void boundsOverlap(const Vec3& min, const Vec3& max, const QueryFilter& filter, std::vector<RawHit>& hits) override;

 private:
  struct Body {
    BodyType type = BodyType::Static;
    BodyOwner* owner = nullptr;
    std::vector<ShapeDesc> shapes;
    Vec3 position{0.f};
    Quat rotation{1, 0, 0, 0};
    Vec3 linearVelocity{0.f};
    Vec3 angularVelocity{0.f};
  };
  const Body* find(BodyHandle h) const;
  Body* find(BodyHandle h);

  std::map<BodyHandle, Body> bodies_;
  BodyHandle next_ = 1;
};

// A physics system on the null backend, as makeBulletPhysics makes one on Bullet.
std::unique_ptr<PhysicsSystem> makeNullPhysics(Engine& engine);

}  // namespace hf
