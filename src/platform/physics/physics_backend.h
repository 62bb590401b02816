// The seam between the engine's physics components and a physics library: bodies made of shapes,
// stepped with a fixed step, with contacts and queries reported back through a typed owner pointer.
// The engine side (PhysicsSystem) never includes a library header; a backend never sees components.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace hf {

class Collider;

// Whoever a backend object belongs to: a Rigidbody (its child shapes are its colliders in order) or a
// single Collider. Backends store this pointer on each object and hand it back in contacts and hits.
class BodyOwner {
 public:
  // The collider behind child shape `child` of this owner (ignored by single-shape owners).
  virtual Collider* colliderAt(int child) = 0;

 protected:
  ~BodyOwner() = default;
};

using BodyHandle = std::uint64_t;
inline constexpr BodyHandle kNoBody = 0;

struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// Heights on a regular grid: `columns` samples along X, `rows` along Z, row by row.
struct HeightGrid {
  int columns = 0;
  int rows = 0;
  std::vector<float> heights;  // already in world units
  float spacingX = 1.f;        // distance between columns
  float spacingZ = 1.f;        // distance between rows
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh, ConvexMesh, HeightField };

// One shape, with its size in world units (the object's scale already applied) and its place in the
// frame of the backend object it belongs to.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere, capsule
  float height = 2.f;      // capsule, tip to tip
  int axis = 1;            // capsule: 0 X, 1 Y, 2 Z
  std::shared_ptr<const TriangleMesh> mesh;  // mesh, convex mesh
  std::shared_ptr<const HeightGrid> grid;    // height field; its corner (0, 0) sits at `position`
  Vec3 scale{1.f};                           // mesh only
  Vec3 position{0.f};
  Quat rotation{1, 0, 0, 0};
  float friction = 0.6f;
  float bounciness = 0.f;
};

enum class BodyType { Static, Dynamic, Kinematic };

struct BodyDesc {
  BodyType type = BodyType::Static;
  bool trigger = false;    // reports overlaps, never pushes
  bool follower = false;   // moved by the engine every step (triggers on bodies, character controllers)
  int group = -1;          // objects of the same group (>= 0) never pair: a body and its own triggers
  std::vector<ShapeDesc> shapes;  // none: the object takes part in nothing (a body with only triggers)
  BodyOwner* owner = nullptr;
  Vec3 position{0.f};
  Quat rotation{1, 0, 0, 0};
  float mass = 1.f;
  float linearDamping = 0.f;   // 0..1 of the velocity lost per second
  float angularDamping = 0.05f;
  bool gravity = true;
  Vec3 linearFactor{1.f};   // 0 freezes motion along that world axis
  Vec3 angularFactor{1.f};  // 0 freezes rotation about that world axis
  Vec3 linearVelocity{0.f};
  Vec3 angularVelocity{0.f};
};

// A hit of a ray, a sweep or an overlap, on child shape `child` of `owner`.
struct RawHit {
  BodyOwner* owner = nullptr;
  int child = 0;
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float fraction = 0.f;  // rays and sweeps: 0..1 along the way; overlaps: the penetration depth
};

// Decides which shapes a query may report.
class QueryFilter {
 public:
  virtual bool accept(BodyOwner* owner, int child) const = 0;

 protected:
  ~QueryFilter() = default;
};

// A touching pair of child shapes after a step, with its contact points.
struct RawContactPair {
  BodyOwner* ownerA = nullptr;
  int childA = 0;
  BodyOwner* ownerB = nullptr;
  int childB = 0;
  int firstPoint = 0;  // into the points list
  int pointCount = 0;
};
struct RawContactPoint {
  Vec3 pointOnA{0.f};
  Vec3 pointOnB{0.f};
  Vec3 normalOnB{0.f};  // from B toward A
  float distance = 0.f;
};

// Decides which touching pairs are read back after a step: the engine asks only for pairs that some
// component hears, so resting bodies nobody listens to cost little to report. A pair is wanted when
// either side hears its kind: a trigger pair (either side a trigger) or a solid one.
class ContactFilter {
 public:
  struct Side {
    bool trigger = false;       // the shape is a trigger
    bool hearsSolid = false;    // something on its side hears solid pairs
    bool hearsTrigger = false;  // something on its side hears trigger pairs
  };
  virtual Side side(BodyOwner* owner, int child) const = 0;
  // Changes whenever any side's answer may have changed (never 0); until then a backend may keep the
  // answers it had for an object of one shape.
  virtual std::uint64_t version() const = 0;

  static bool wanted(const Side& a, const Side& b) {
    return a.trigger || b.trigger ? a.hearsTrigger || b.hearsTrigger : a.hearsSolid || b.hearsSolid;
  }

 protected:
  ~ContactFilter() = default;
};

class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;

  virtual void setGravity(const Vec3& g) = 0;
  // The speeds under which a body may fall asleep (units and radians per second), for bodies made
  // after the call; a backend whose bodies never sleep ignores them.
  virtual void setSleepThresholds(float /*linear*/, float /*angular*/) {}

  // Bodies. A destroyed body is forgotten by queries and contacts at once and leaves the world at the
  // next step or flush, never while the world steps.
  virtual BodyHandle createBody(const BodyDesc& desc) = 0;
  virtual void destroyBody(BodyHandle h) = 0;
  virtual void flush() = 0;
  virtual std::size_t bodyCount() const = 0;

  // teleport: no velocity from the move (kinematic bodies otherwise move over the next step).
  virtual void setPose(BodyHandle h, const Vec3& position, const Quat& rotation, bool teleport) = 0;
  virtual void pose(BodyHandle h, Vec3& position, Quat& rotation) const = 0;
  virtual Vec3 linearVelocity(BodyHandle h) const = 0;
  virtual Vec3 angularVelocity(BodyHandle h) const = 0;
  virtual void setLinearVelocity(BodyHandle h, const Vec3& v) = 0;
  virtual void setAngularVelocity(BodyHandle h, const Vec3& w) = 0;
  // Forces are spread over the next step; impulses act at once. Points are in world space.
  virtual void addForce(BodyHandle h, const Vec3& force) = 0;
  virtual void addForceAtPoint(BodyHandle h, const Vec3& force, const Vec3& point) = 0;
  virtual void addImpulse(BodyHandle h, const Vec3& impulse) = 0;
  virtual void addImpulseAtPoint(BodyHandle h, const Vec3& impulse, const Vec3& point) = 0;
  virtual void addTorque(BodyHandle h, const Vec3& torque) = 0;
  virtual void addTorqueImpulse(BodyHandle h, const Vec3& impulse) = 0;
  virtual void setMass(BodyHandle h, float mass) = 0;
  virtual void setDamping(BodyHandle h, float linear, float angular) = 0;
  virtual void setGravityEnabled(BodyHandle h, bool on) = 0;
  virtual void setFactors(BodyHandle h, const Vec3& linear, const Vec3& angular) = 0;
  virtual bool sleeping(BodyHandle h) const = 0;
  virtual void setSleeping(BodyHandle h, bool asleep) = 0;
  virtual void worldBounds(BodyHandle h, Vec3& min, Vec3& max) const = 0;

  // One step of `dt` seconds.
  virtual void step(float dt) = 0;
  // The owners of bodies that were asleep before the last step and woke during it (a body ran into
  // them); a backend whose bodies never sleep has none.
  virtual void takeWoken(std::vector<BodyOwner*>& /*out*/) {}
  // How many of the world's touching pairs reading the contacts has looked at so far (benches and tests
  // see that resting pairs nobody hears are not read at all); 0 for a backend that does not count.
  virtual std::uint64_t contactPairsLookedAt() const { return 0; }
  // How many bodies the steps leave out now: asleep, with nothing that moves beside them (benches and
  // tests see that a resting field costs the step nothing); 0 for a backend that leaves none out.
  virtual std::size_t stillBodies() const { return 0; }
  // The touching pairs after the last step (each pair of child shapes once).
  virtual void contacts(std::vector<RawContactPair>& pairs, std::vector<RawContactPoint>& points) = 0;
  // Those of them that `filter` wants. By default every pair is read and the others are dropped; a
  // backend with many resting pairs reads only the wanted ones.
  virtual void wantedContacts(std::vector<RawContactPair>& pairs, std::vector<RawContactPoint>& points,
                              const ContactFilter& filter) {
    contacts(pairs, points);
    std::erase_if(pairs, [&](const RawContactPair& p) {
      return !ContactFilter::wanted(filter.side(p.ownerA, p.childA), filter.side(p.ownerB, p.childB));
    });
  }

  // Queries over the world as the last step left it (and bodies created or moved since).
  virtual bool raycast(const Vec3& from, const Vec3& to, const QueryFilter& filter, RawHit& hit) = 0;
  virtual void raycastAll(const Vec3& from, const Vec3& to, const QueryFilter& filter,
                          std::vector<RawHit>& hits) = 0;
  // Sweeps a sphere or capsule (shape.position and rotation are ignored) from one place to another.
  virtual bool sweep(const ShapeDesc& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
                     const QueryFilter& filter, RawHit& hit) = 0;
  // Every shape that overlaps `shape` placed at position/rotation; normals push the query shape out.
  virtual void overlap(const ShapeDesc& shape, const Vec3& position, const Quat& rotation,
                       const QueryFilter& filter, std::vector<RawHit>& hits) = 0;
  // Every shape whose bounds meet the box `min`..`max`. Only bounds are compared, so a shape near the
  // box may be reported without touching it; one that touches it always is. Points and normals are 0.
  virtual void boundsOverlap(const Vec3& min, const Vec3& max, const QueryFilter& filter,
                             std::vector<RawHit>& hits) = 0;
};

}  // namespace hf
