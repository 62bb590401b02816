// Physics queries for game code, forwarded to the engine's physics system when it has one.
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace hf {

// Looks up the engine's PhysicsSystem on each call and passes the query on unchanged, keeping no
// state of its own. Without that system the bool queries return false, the list queries return an
// empty vector, and a caller's hit record is left as it was. The ray cast without a record and the
// line cast go through the full ray cast, so they share its checks.
bool Physics::raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      std::uint32_t layerMask, QueryTriggers triggers) {
  auto* s = engine.system<PhysicsSystem>();
  return s && s->raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
  RaycastHit ignored;
  // Passing a RaycastHit picks the overload that fills one; the record is then dropped.
  return raycast(engine, origin, direction, maxDistance, ignored, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(Engine& engine, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
  auto* s = engine.system<PhysicsSystem>();
  return s ? s->raycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

bool Physics::linecast(Engine& engine, const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggers triggers) {
  // The direction need not be unit length, as the system normalizes it. From (0, 0, 0) to (3, 0,
  // 4) the length is 5 and the unit direction (0.6, 0, 0.8). Equal points give length 0, which the
  // system refuses, so the result is false.
  return raycast(engine, from, to - from, glm::length(to - from), hit, layerMask, triggers);
}

bool Physics::sphereCast(Engine& engine, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         RaycastHit& hit, std::uint32_t layerMask, QueryTriggers triggers) {
  auto* s = engine.system<PhysicsSystem>();
  return s && s->sphereCast(origin, radius, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(Engine& engine, const Vec3& center, float radius,
                                              std::uint32_t layerMask, QueryTriggers triggers) {
  auto* s = engine.system<PhysicsSystem>();
  return s ? s->overlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

bool Physics::checkSphere(Engine& engine, const Vec3& center, float radius, std::uint32_t layerMask,
                          QueryTriggers triggers) {
  auto* s = engine.system<PhysicsSystem>();
  return s && s->checkSphere(center, radius, layerMask, triggers);
}

}  // namespace hf
