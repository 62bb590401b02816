// The plain values of 3D physics that game code sees: force modes, constraints, bounds, ray-cast hits,
// collisions and character-controller hits. No behaviour here, and nothing of the physics library.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace hf {

class Collider;
class Rigidbody;
class SceneObject;
class CharacterController;

// How addForce and addTorque read their vector.
enum class ForceMode {
  Force = 0,           // continuous, in newtons: spread over the next physics step, divided by the mass
  Impulse = 1,         // at once, divided by the mass
  VelocityChange = 2,  // at once, added to the velocity whatever the mass
  Acceleration = 3,    // continuous, whatever the mass
};

// Freezing of a body's motion along or about world axes; values combine as bits (scene files give the sum).
enum RigidbodyConstraints : std::uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// How a body's transform is shown between physics steps.
enum class RigidbodyInterpolation {
  None = 0,         // the pose of the last step
  Interpolate = 1,  // between the last two steps (one step behind, smooth)
  Extrapolate = 2,  // the last step moved on by the velocity
};

// Whether a query reports trigger volumes.
enum class QueryTriggers { Collide = 0, Ignore = 1 };

// Layers are one int (0..31) per collider; queries take a mask of them.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.f};
  Vec3 extents{0.f};  // half the size

  Vec3 size() const { return extents * 2.f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool contains(const Vec3& p) const;
  bool intersects(const Bounds& o) const;
  void encapsulate(const Vec3& p);
  static Bounds fromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
};

// Contact-response settings of a collider.
struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0.f;  // 0: no bounce, 1: keeps all its speed
};

struct RaycastHit {
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  SceneObject* object = nullptr;   // the collider's object
};

struct ContactPoint {
  Vec3 point{0.f};
  Vec3 normal{0.f};        // points toward the collider that hears the event, away from the other
  float separation = 0.f;  // negative when the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a collision hook hears: everything is about the other side, valid only during the call.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null (a static collider)
  SceneObject* object = nullptr;   // the other collider's object
  Vec3 relativeVelocity{0.f};      // the other's velocity minus this one's, as they were before the step
  std::vector<ContactPoint> contacts;
};

// What onControllerHit hears while a CharacterController moves.
struct ControllerHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;    // the collider that was hit
  Rigidbody* rigidbody = nullptr;  // its body, if any
  SceneObject* object = nullptr;   // its object
  Vec3 point{0.f};
  Vec3 normal{0.f};
  Vec3 moveDirection{0.f};  // unit direction of the move that hit
  float moveLength = 0.f;   // how far the move went on that leg
};

}  // namespace hf
