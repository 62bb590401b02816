// Physics queries for game code, the way level scripts call them: ray casts and overlaps against the
// world of the engine given (normally the calling component's engine()). With no physics system in
// that engine they find nothing.
#pragma once
#include <vector>

#include "platform/physics/physics_types.h"

namespace hf {

class Engine;

struct Physics {
  static bool raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Without a hit record.
  static bool raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance,
                      std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> raycastAll(Engine& engine, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, std::uint32_t layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  // The nearest shape between two points.
  static bool linecast(Engine& engine, const Vec3& from, const Vec3& to, RaycastHit& hit,
                       std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool sphereCast(Engine& engine, const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                         RaycastHit& hit, std::uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Collide);
  static std::vector<Collider*> overlapSphere(Engine& engine, const Vec3& center, float radius,
                                              std::uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  static bool checkSphere(Engine& engine, const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                          QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace hf
