// Internal to the Bullet backend: the world, its bodies (one btRigidBody per backend object, static ones
// too) and the shapes they own. Only the .cpp files of this folder include it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "backends/bullet/body_store.h"
#include "backends/bullet/capsule_triangle.h"
#include "platform/physics/physics_backend.h"

namespace hf {

// Bullet's world, which leaves sleeping bodies out of the motion it predicts before each step: they keep
// still (Bullet stops them when they fall asleep), so there is nothing to damp or predict. The result
// of a step is the same; resting bodies cost less. A body's bounds are worked out once more as it
// falls asleep (they stretch over its last predicted motion) and then kept while it sleeps.
// It also tells its backend, once a step's sleeping and waking is decided, how each body ended up.
class BulletBackend;
class RestingWorld final : public btDiscreteDynamicsWorld {
 public:
  RestingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* config, BulletBackend& backend);

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void updateActivationState(btScalar timeStep) override;
  // Bodies here carry no motion state to sync, and only kinematic bodies have a state to save: walks
  // over every body that would find nothing to do are left out.
  void synchronizeMotionStates() override {}
  void saveKinematicState(btScalar timeStep) override;
  // Bullet's pass over the awake objects' bounds, leaving out kinematic ones whose pose was set since
  // the last step: setting it worked their bounds out already, and nothing has moved them since.
  void updateAabbs() override;
  // Bodies brought back from stillness (see BulletBackend::stillIfAlone) go back into the list of
  // moving bodies before Bullet builds its islands from it.
  void calculateSimulationIslands() override;

 public:
  // The manifolds of the step's predicted contacts (fast bodies), which no pair of bodies holds.
  const btAlignedObjectArray<btPersistentManifold*>& predictedManifolds() const { return m_predictiveManifolds; }
  // Takes many bodies out at once (those `leaving` says): their pairs go in one walk over the pairs
  // and the list of moving bodies is closed up once, where one at a time each would walk them all.
  template <class Leaving>
  void removeBodies(const std::vector<btRigidBody*>& bodies, Leaving leaving);
  // The list of moving bodies keeps the order the bodies came in: one leaving the world leaves it
  // without moving the others, and a still body back from stillness takes its place in it again.
  void removeBody(btRigidBody* body);
  void putBack(btRigidBody* body);

 private:
  BulletBackend& backend_;
};

template <class Leaving>
void RestingWorld::removeBodies(const std::vector<btRigidBody*>& bodies, Leaving leaving) {
  struct Drop final : btOverlapCallback {
    Leaving& leaves;
    explicit Drop(Leaving& l) : leaves(l) {}
    bool processOverlap(btBroadphasePair& p) override {
      return leaves(static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject)) ||
             leaves(static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject));
    }
  } drop(leaving);
  getPairCache()->processAllOverlappingPairs(&drop, getDispatcher());
  int kept = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (!leaving(m_nonStaticRigidBodies[i])) m_nonStaticRigidBodies[kept++] = m_nonStaticRigidBodies[i];
  m_nonStaticRigidBodies.resize(kept);
  for (btRigidBody* b : bodies) btCollisionWorld::removeCollisionObject(b);  // the rest of taking it out
}

// Bullet's dispatcher, which also keeps the manifolds of the pairs it had to look at in the last step
// (those with a side awake). A pair whose two sides slept through the step is not tested, and its
// points stand as they were: reading the contacts then need not look at it at all.
class TouchingDispatcher final : public btCollisionDispatcher {
 public:
  explicit TouchingDispatcher(btCollisionConfiguration* config);
  std::vector<btPersistentManifold*> touched;  // in the order the pairs were tested

 private:
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  btManifoldArray scratch_;
};

// Bullet's tree of bounds, which leaves a body whose bounds came out the same as they stood (a turning
// ball, a body set where it was) where it is: Bullet would take it out of the tree of those that keep
// still, put it into the tree of those moving and search both for its pairs, only to find those it has.
// (What differs is when pairs that no longer touch are let go, which the step's contacts never see; a
// long run of the game may come out otherwise in its last digits, as after any change of the world.)
class SteadyBroadphase final : public btDbvtBroadphase {
 public:
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
};

class BulletBackend final : public PhysicsBackend {
 public:
  BulletBackend();
  ~BulletBackend() override;

  void setGravity(const Vec3& g) override;
  void setSleepThresholds(float linear, float angular) override {
    sleepLinear_ = linear;
    sleepAngular_ = angular;
  }
  BodyHandle createBody(const BodyDesc& desc) override;
  void destroyBody(BodyHandle h) override;
  void flush() override;
  std::size_t bodyCount() const override { return live_; }

  void setPose(BodyHandle h, const Vec3& position, const Quat& rotation, bool teleport) override;
  void pose(BodyHandle h, Vec3& position, Quat& rotation) const override;
  Vec3 linearVelocity(BodyHandle h) const override;
  Vec3 angularVelocity(BodyHandle h) const override;
  void setLinearVelocity(BodyHandle h, const Vec3& v) override;
  void setAngularVelocity(BodyHandle h, const Vec3& w) override;
  void addForce(BodyHandle h, const Vec3& force) override;
  void addForceAtPoint(BodyHandle h, const Vec3& force, const Vec3& point) override;
  void addImpulse(BodyHandle h, const Vec3& impulse) override;
  void addImpulseAtPoint(BodyHandle h, const Vec3& impulse, const Vec3& point) override;
  void addTorque(BodyHandle h, const Vec3& torque) override;
  void addTorqueImpulse(BodyHandle h, const Vec3& impulse) override;
  void setMass(BodyHandle h, float mass) override;
  void setDamping(BodyHandle h, float linear, float angular) override;
  void setGravityEnabled(BodyHandle h, bool on) override;
  void setFactors(BodyHandle h, const Vec3& linear, const Vec3& angular) override;
  bool sleeping(BodyHandle h) const override;
  void setSleeping(BodyHandle h, bool asleep) override;
  void worldBounds(BodyHandle h, Vec3& min, Vec3& max) const override;

  void step(float dt) override;
  void takeWoken(std::vector<BodyOwner*>& out) override;
  // The world's side: how a body ended the step (asleep or not).
  bool noteActivation(const btRigidBody& body);  // true when the body fell asleep this step
  // A body asleep that overlaps nothing but still solids (no body, controller or trigger) is made
  // still: Bullet takes it for static, so it is out of the islands Bullet builds every step, and it
  // leaves the list of moving bodies that Bullet's other passes walk. Nothing of a step changes for it
  // (an island of one sleeping body is passed by, and a sleeping body is not moved). A new pair with
  // anything that moves or with a trigger, and any change made to it here, bring it back first, at
  // its place in that list, so the steps come out as they would have to the last bit.
  bool stillIfAlone(btRigidBody& body);  // true when it is made still now
  void putBackWoken();                   // those brought back by a pair, into the list
  std::uint64_t orderOf(const btCollisionObject& o) const;  // the order bodies came into the world in
  std::size_t stillBodies() const override { return still_; }
  // Off, no body is made still again (those still now are brought back at once): a test compares the
  // steps both ways.
  void setStilling(bool on);
  bool anyKinematic() const { return kinematic_ > 0; }
  // Whether a kinematic object's bounds were worked out when its pose was set, since the last step.
  bool boundsFresh(const btCollisionObject& o) const {
    const int slot = o.getUserIndex();
    return slot >= 0 && static_cast<std::size_t>(slot) < facts_.size() &&
           facts_[static_cast<std::size_t>(slot)].boundsAt + 1 == steps_;
  }
  void contacts(std::vector<RawContactPair>& pairs, std::vector<RawContactPoint>& points) override {
    readContacts(pairs, points, nullptr);
  }
  void wantedContacts(std::vector<RawContactPair>& pairs, std::vector<RawContactPoint>& points,
                      const ContactFilter& filter) override {
    readContacts(pairs, points, &filter);
  }

  bool raycast(const Vec3& from, const Vec3& to, const QueryFilter& filter, RawHit& hit) override;
  void raycastAll(const Vec3& from, const Vec3& to, const QueryFilter& filter, std::vector<RawHit>& hits) override;
  bool sweep(const ShapeDesc& shape, const Quat& rotation, const Vec3& from, const Vec3& to, const QueryFilter& filter,
             RawHit& hit) override;
  void boundsOverlap(const Vec3& min, const Vec3& max, const QueryFilter& filter, std::vector<RawHit>& hits) override;
  void overlap(const ShapeDesc& shape, const Vec3& position, const Quat& rotation, const QueryFilter& filter,
               std::vector<RawHit>& hits) override;

  // Broad-phase categories, kept in each proxy's filter group (see the pair filter).
  // kGround: static ground made of height fields; triggers never meet it (nothing asks whether a volume
  // touches the ground, and testing a wide volume against the ground's triangles every step is dear).
  enum Category : int { kStatic = 1, kDynamic = 2, kKinematic = 4, kTrigger = 8, kInert = 16, kGround = 32 };

  // What every object's shapes need to live as long as it.
  struct ShapeSet {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::vector<std::shared_ptr<const void>> data;
    btCollisionShape* root = nullptr;
    bool compound = false;
    btTransform offset = btTransform::getIdentity();  // the single shape's place in its owner
    bool placed = false;  // whether that offset moves the shape at all (most shapes sit at their origin)
  };
  // Builds one shape; `local` is where its own origin sits in its description's frame (height fields).
  static btCollisionShape* makeShape(const ShapeDesc& desc, ShapeSet& set, btTransform& local);
  static void buildShapes(const std::vector<ShapeDesc>& descs, ShapeSet& set);
  // The child shape of a hit or contact: the compound index, 0 for single-shape objects.
  int childOf(const btCollisionObject* o, int index) const;
  // Whether the object is made of several child shapes.
  bool compound(const btCollisionObject* o) const;
  // The pairs after the last step: every one, or those `filter` wants.
  void readContacts(std::vector<RawContactPair>& pairs, std::vector<RawContactPoint>& points, const ContactFilter* filter);
  std::uint64_t contactPairsLookedAt() const override { return pairsLookedAt_; }
  // How the contact filter sees an object of one shape, asked again only when its answers change.
  const ContactFilter::Side& sideOf(const btCollisionObject* o, BodyOwner* owner, const ContactFilter& filter);

 private:
  struct Slot {
    Slot() = default;
    Slot(Slot&&) = default;  // moved, never copied, as the list of slots grows
    Slot(const Slot&) = delete;
    Slot& operator=(Slot&&) = default;
    ShapeSet shapes;
    btRigidBody* body = nullptr;  // in bodies_
    std::uint32_t generation = 0;
    bool live = false;
    bool inWorld = false;
    BodyType type = BodyType::Static;
    // The pose last read, while the world has not moved since (poseAt: the world's moves then).
    mutable std::uint64_t poseAt = ~std::uint64_t{0};
    mutable Vec3 position{0.f};
    mutable Quat rotation{1.f, 0.f, 0.f, 0.f};
  };
  Slot* find(BodyHandle h);
  const Slot* find(BodyHandle h) const;
  btRigidBody* body(BodyHandle h);
  const btRigidBody* body(BodyHandle h) const;
  void release(std::uint32_t index);
  void leaveWorld(Slot& s);
  void markOut(Slot& s);  // the backend's count of what is in the world, as a body leaves it
  // Bodies of slots no longer live, out of the world in one go (see RestingWorld::removeBodies).
  void leaveWorldTogether(const std::vector<std::uint32_t>& indices);
  // Stillness (see stillIfAlone): the pairs each body has with anything that moves or is a trigger
  // are counted as Bullet's pair cache makes and drops them.
  struct PairCounter final : btOverlappingPairCallback {
    explicit PairCounter(BulletBackend& b) : backend(b) {}
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
      backend.pairChanged(*p0, *p1, 1);
      return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
      backend.pairChanged(*p0, *p1, -1);
      return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
    BulletBackend& backend;
  };
  void pairChanged(const btBroadphaseProxy& a, const btBroadphaseProxy& b, int by);
  void wakeFromStill(std::uint32_t slot);  // by a pair: flag off now, back into the list at the next look
  void unstillNow(Slot& s);                // before any change made to it here
  void leavingWorld(const btRigidBody& body);
  PairCounter pairCounter_{*this};
  std::vector<std::uint32_t> unstilled_;  // slots brought back by a pair, not yet in the list
  std::uint64_t added_ = 0;               // bodies that came into the world
  std::size_t still_ = 0;
  bool stilling_ = true;

  CapsuleTriangleAlgorithm::CreateFunc capsuleTriangle_;  // walkers on the ground (see its header)
  btDefaultCollisionConfiguration config_;
  TouchingDispatcher dispatcher_{&config_};
  SteadyBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  RestingWorld world_{&dispatcher_, &broadphase_, &solver_, &config_, *this};
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  btVector3 gravity_{0, -9.81f, 0};
  float sleepLinear_ = 0.1f;   // units per second
  float sleepAngular_ = 0.1f;  // radians per second
  std::vector<Slot> slots_;
  BodyStore bodies_;  // after slots_: bodies end before the shapes they use
  // By slot, kept small and together so that reading the pairs of many resting bodies stays quick.
  struct SlotFacts {
    bool compound = false;
    bool asleep = false;  // as the last step left it
    std::uint64_t sideVersion = 0;  // of the filter's answer below; 0: not asked
    ContactFilter::Side side;
    std::uint64_t boundsAt = ~std::uint64_t{0};  // steps taken when a kinematic pose (and bounds) was last set
    std::uint64_t order = 0;  // its place among the bodies that came into the world
    std::uint32_t lively = 0;  // pairs with anything that moves or is a trigger
    bool still = false;        // made still: Bullet takes it for static
    bool outOfList = false;    // out of the list of moving bodies (still, or back and not yet in it)
  };
  std::vector<SlotFacts> facts_;
  std::vector<BodyOwner*> woken_;  // in the last step
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> doomed_;  // destroyed, leave the world at the next flush
  std::size_t live_ = 0;
  std::size_t kinematic_ = 0;  // kinematic bodies in the world
  static constexpr std::size_t kManyAtOnce = 32;  // bodies leaving together that go out in one go

  // Reading the contacts. Every step the pairs tested in it are read, and of the others (both sides
  // asleep, their points as they were) only those read at the step before: the ones somebody hears.
  // Everything is read again when the answers of the filter may have changed, when a read was left
  // out, or when a body left the world between the step and the read. Pairs are handed back in the
  // dispatcher's order, as a walk over every pair would give them.
  struct PairKey {  // a pair of bodies by slot and generation: it outlives neither
    std::uint32_t slot0 = 0, generation0 = 0, slot1 = 0, generation1 = 0;
    bool operator==(const PairKey&) const = default;
    auto operator<=>(const PairKey&) const = default;
  };
  PairKey keyOf(const btPersistentManifold& m) const;
  // Reads one manifold into the lists; true when it handed back any pair.
  bool readManifold(const btPersistentManifold& m, std::vector<RawContactPair>& pairs,
                    std::vector<RawContactPoint>& points, const ContactFilter* filter);
  std::uint64_t steps_ = 0;
  // Counts the times the world's poses may have changed (steps, poses set): a pose read back is kept
  // until the next, as a body's pose is asked for several times between two steps.
  std::uint64_t moves_ = 0;
  std::uint64_t heardAtStep_ = ~0ull;  // the step whose read made heard_
  std::uint64_t heardVersion_ = 0;     // the filter's version then
  bool touchedWhole_ = false;          // no body has left the world since the step
  std::vector<PairKey> heard_;         // the pairs handed back at that read
  // Scratch of a read: the keys of the pairs read from the step (in order, to look up), and those
  // of the pairs heard before that were read besides.
  std::vector<PairKey> readNow_, readBesides_;
  std::vector<std::pair<int, const btPersistentManifold*>> reading_;
  btManifoldArray manifoldScratch_;
  std::uint64_t pairsLookedAt_ = 0;
};

}  // namespace hf
