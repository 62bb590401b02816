// The physics world of an engine: keeps colliders and bodies in a PhysicsBackend, moves them with their
// transforms, steps the world on the engine's fixed steps, sends contact and trigger events after each
// step, shows interpolated poses between steps, and answers ray casts and overlap queries.
// Components find it with engine().system<PhysicsSystem>(); without one they do nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/scene_object.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_types.h"

namespace hf {

class Engine;
class Collider;
class Rigidbody;
class Transform;

// Bodies that Bullet has put to sleep, and that nothing has touched since, rest: the steps leave them
// out (no poses to sync, nothing to read back) until they are moved, pushed, changed or woken by a
// body that runs into them. The result is the same as syncing them every step.
class PhysicsSystem : public EngineSystem, public MoveWatcher {
 public:
  PhysicsSystem(Engine& engine, std::unique_ptr<PhysicsBackend> backend);
  ~PhysicsSystem() override;

  Engine& engine() const { return engine_; }
  PhysicsBackend& backend() { return *backend_; }
  const Vec3& gravity() const { return gravity_; }
  void setGravity(const Vec3& g);
  // See PhysicsBackend::setSleepThresholds (0.1 and 0.1 unless set).
  void setSleepThresholds(float linear, float angular) { backend_->setSleepThresholds(linear, angular); }
  std::uint64_t stepCount() const { return steps_; }
  // The touching pairs some component hears, as the last step left them.
  std::size_t contactPairCount() const { return contacts_.pairCount(); }
  // Rays cast since the world was made (raycast and raycastAll); tests and benchmarks count queries.
  std::uint64_t rayCount() const { return rays_; }
  // Bodies built in the backend, rebuilds (a changed shape or scale) included.
  std::uint64_t bodyBuildCount() const { return bodyBuilds_; }

  // Queries. `direction` need not be unit length; hits are nearest first. A ray skips `ignore` (a
  // body, with every shape of it: the caster's own).
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide,
               const BodyOwner* ignore = nullptr);
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     std::uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  // The same ray for an onlooker (a built-in player deciding what to press): bodies waiting to join
  // or move in the world stay waiting, so that looking changes nothing of the run (a recorded run
  // replays without the onlooker exactly). It sees the world as the last step or query left it.
  bool peekRaycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                   std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide,
                   const BodyOwner* ignore = nullptr);
  bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                  std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  std::vector<Collider*> overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
  bool checkSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders whose bounds meet the box `min`..`max`: only bounds are compared, so it is cheap however
  // many shapes the world holds, and it may give some near the box that do not touch it.
  std::vector<Collider*> overlapBounds(const Vec3& min, const Vec3& max, std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

  // Engine hooks.
  void beginFrame() override;
  void physicsStep(float dt) override;

  // Component side.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void bodyChanged(Rigidbody& b);  // rebuilt at the next flush
  void applyDamping(Rigidbody& b);
  // The body is about to be changed or pushed through the backend: it stops resting.
  void touched(Rigidbody& b);
  std::size_t restingCount() const { return restingCount_; }
  void moved(SceneObject& o) override;
  // Builds what was enabled or changed since the last step, so queries and moves see it.
  void flushPending();
  // A sweep of a sphere or capsule that skips `ignore` (a controller's own shape); the hit's collider
  // and the rest of `out` are filled as for ray casts, with the distance along the way.
  bool sweepShape(const ShapeDesc& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
                  const BodyOwner* ignore, std::uint32_t layerMask, QueryTriggers triggers, RaycastHit& out);
  // Shapes overlapping `shape` at a pose, skipping `ignore`; hit normals push the shape out, fraction is depth.
  void overlapShape(const ShapeDesc& shape, const Vec3& position, const Quat& rotation, const BodyOwner* ignore,
                    std::uint32_t layerMask, QueryTriggers triggers, std::vector<RawHit>& out);
  // Moves a stand-alone collider's world object to its transform now (character controllers).
  void syncCollider(Collider& c);
  RaycastHit hitFrom(const RawHit& raw, float distance) const;

 private:
  void resolve(Collider& c);
  void buildBody(Rigidbody& b);
  void buildStandalone(Collider& c);
  void dropStandalone(Collider& c);
  void detach(Collider& c);
  void pushTransforms();
  void pullTransforms();
  void showPoses(float alpha);
  void restorePoses();
  bool colliderPoseInBody(const Collider& c, const Rigidbody& b, Vec3& pos, Quat& rot) const;
  bool shapeFor(Collider& c, const Vec3& scale, ShapeDesc& out);
  BodyDesc descFor(Rigidbody& b);
  void queue(Collider& c);
  void unqueue(Collider& c);
  void queue(Rigidbody& b);
  void unqueue(Rigidbody& b);
  bool mayRest(const Rigidbody& b) const;
  void rest(Rigidbody& b);
  void wake(Rigidbody& b);
  void settle(Collider& c);
  void unsettle(Collider& c);
  // An object is watched while anything on it rests or is settled: these count them.
  void watch(SceneObject& o);
  void unwatch(SceneObject& o);

  Engine& engine_;
  std::unique_ptr<PhysicsBackend> backend_;
  Vec3 gravity_{0.f, -9.81f, 0.f};
  std::vector<Rigidbody*> bodies_;
  std::vector<std::uint8_t> resting_;  // by body slot, beside bodies_: read without touching the body
  std::size_t restingCount_ = 0;
  std::vector<BodyOwner*> woken_;      // scratch: bodies the backend woke in a step
  std::vector<Rigidbody*> rebuild_;    // scratch: bodies to build again in a step
  std::vector<Collider*> rescale_;     // scratch: stand-alone colliders to build again
  std::vector<Collider*> standalone_;   // own world objects: static, trigger, controller
  // Stand-alone colliders whose transforms kept still for a few steps are settled: the steps pass them
  // by until their objects tell of a move (most of them never move; a spinning coin never settles).
  static constexpr std::uint8_t kStillStepsToSettle = 4;
  std::unordered_map<SceneObject*, int> watched_;  // objects watched, with how many things on each
  std::vector<Collider*> pendingColliders_;
  std::vector<Rigidbody*> pendingBodies_;
  ContactTracker contacts_;
  std::vector<RawContactPair> rawPairs_;
  std::vector<RawContactPoint> rawPoints_;
  std::uint64_t steps_ = 0;
  std::uint64_t rays_ = 0;
  std::uint64_t bodyBuilds_ = 0;
  std::uint32_t nextId_ = 1;
  int nextGroup_ = 0;
  // The engine's step accumulator, mirrored to know which step is a frame's last (see beginFrame).
  double accumulator_ = 0;
  int stepsExpected_ = 0;
  int stepsTaken_ = 0;
  bool stepping_ = false;
};

}  // namespace hf
