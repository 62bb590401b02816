// PhysicsSystem's queries: ray casts, sphere casts and overlaps, filtered by layer and trigger flag.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/pose_sync.h"
#include "platform/physics/rigidbody.h"

namespace hf {

namespace {

// Turns a caller's query into a backend request and the raw hits back into colliders. Rays and
// sphere casts pass through ray(), which rejects bad input and caps the length. A LayerFilter goes
// with each backend search, and hitFrom() or collidersOf() then maps the owner and child of a hit
// to a Collider. Apart from peekRaycast, valid queries call flushPending() first, which builds
// queued colliders and bodies unless a step is running.
constexpr float kLongestQuery = 1e6f;  // "no limit" still needs an end point

class LayerFilter final : public QueryFilter {
 public:
  LayerFilter(std::uint32_t mask, QueryTriggers triggers, const BodyOwner* ignore)
      : mask_(mask), triggers_(triggers), ignore_(ignore) {}
  bool accept(BodyOwner* owner, int child) const override {
    // Ignoring a body skips its solid shapes, since they are built with the body as owner. A
    // trigger riding on that body is its own owner, so it can still be found.
    if (!owner || owner == ignore_) return false;
    const Collider* c = owner->colliderAt(child);
    if (!c || !c->inWorld()) return false;
    // One bit per layer: mask 5 (binary 101) accepts layers 0 and 2. The shift needs a layer from
    // 0 to 31.
    if (!(mask_ & (1u << c->layer()))) return false;
    return triggers_ == QueryTriggers::Collide || !c->isTrigger();
  }

 private:
  std::uint32_t mask_;
  QueryTriggers triggers_;
  const BodyOwner* ignore_;
};

// Unit direction and a usable length, or false for a query that cannot hit anything.
bool ray(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& unit) {
  // NaN needs its own test because NaN <= 0 is false. Infinity passes here and is capped below.
  if (!pose::finite(origin) || !pose::finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.f) return false;
  const float len = glm::length(direction);
  // Dividing by a length of zero would put NaN into the end point.
  if (len < 1e-12f) return false;
  unit = direction / len;
  // Written back through the reference, so callers use the same length for the end point and for
  // the distance. Direction (0, 0, 5) with limit 10 ends 10 units away, not 50.
  maxDistance = std::min(maxDistance, kLongestQuery);
  return true;
}

// The colliders of the hits, each once, in the order first hit.
std::vector<Collider*> collidersOf(const std::vector<RawHit>& raws) {
  std::vector<Collider*> out;
  for (const RawHit& r : raws)
    if (Collider* c = r.owner->colliderAt(r.child); c && std::find(out.begin(), out.end(), c) == out.end())
      out.push_back(c);
  return out;
}

}  // namespace

RaycastHit PhysicsSystem::hitFrom(const RawHit& raw, float distance) const {
  RaycastHit h;
  h.point = raw.point;
  h.normal = raw.normal;
  h.distance = distance;
  // A hit whose child no longer resolves gives a null collider, which the callers treat as a miss.
  h.collider = raw.owner ? raw.owner->colliderAt(raw.child) : nullptr;
  if (h.collider) {
    h.rigidbody = h.collider->attachedRigidbody();
    h.object = &h.collider->object();
  }
  return h;
}

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                            std::uint32_t layerMask, QueryTriggers triggers, const BodyOwner* ignore) {
  // Counted before validation, so rejected rays are included.
  ++rays_;
  Vec3 dir;
  if (!ray(origin, direction, maxDistance, dir)) return false;
  flushPending();
  RawHit raw;
  if (!backend_->raycast(origin, origin + dir * maxDistance, LayerFilter(layerMask, triggers, ignore), raw))
    return false;
  // The backend reports a fraction of the segment: 0.25 of a 40 unit ray is a distance of 10.
  hit = hitFrom(raw, raw.fraction * maxDistance);
  return hit.collider != nullptr;
}

// Neither counts the ray nor flushes, so it leaves the pending lists alone and sees only what is
// already built; a collider still queued is not found.
bool PhysicsSystem::peekRaycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                                std::uint32_t layerMask, QueryTriggers triggers, const BodyOwner* ignore) {
  Vec3 dir;
  if (!ray(origin, direction, maxDistance, dir)) return false;
  RawHit raw;
  if (!backend_->raycast(origin, origin + dir * maxDistance, LayerFilter(layerMask, triggers, ignore), raw))
    return false;
  hit = hitFrom(raw, raw.fraction * maxDistance);
  return hit.collider != nullptr;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  std::uint32_t layerMask, QueryTriggers triggers) {
  ++rays_;
  std::vector<RaycastHit> out;
  Vec3 dir;
  if (!ray(origin, direction, maxDistance, dir)) return out;
  flushPending();
  std::vector<RawHit> raws;
  backend_->raycastAll(origin, origin + dir * maxDistance, LayerFilter(layerMask, triggers, nullptr), raws);
  for (const RawHit& r : raws) {
    RaycastHit h = hitFrom(r, r.fraction * maxDistance);
    if (h.collider) out.push_back(h);
  }
  // Stable, so hits at equal distance keep the order the backend gave them.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool PhysicsSystem::sweepShape(const ShapeDesc& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
                               const BodyOwner* ignore, std::uint32_t layerMask, QueryTriggers triggers,
                               RaycastHit& out) {
  if (!pose::finite(from) || !pose::finite(to)) return false;
  flushPending();
  RawHit raw;
  if (!backend_->sweep(shape, rotation, from, to, LayerFilter(layerMask, triggers, ignore), raw)) return false;
  // The fraction is scaled by the path's own length, so a sweep with equal ends reports distance
  // 0.
  out = hitFrom(raw, raw.fraction * glm::length(to - from));
  return out.collider != nullptr;
}

bool PhysicsSystem::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                               RaycastHit& hit, std::uint32_t layerMask, QueryTriggers triggers) {
  Vec3 dir;
  // Written as a negated comparison so that a NaN radius is refused too.
  if (!ray(origin, direction, maxDistance, dir) || !(radius > 0.f)) return false;
  ShapeDesc s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  return sweepShape(s, Quat(1, 0, 0, 0), origin, origin + dir * maxDistance, nullptr, layerMask, triggers, hit);
}

// Hands raw hits to the backend's output list without clearing it or merging duplicates; a
// position that is not finite leaves the list as it was.
void PhysicsSystem::overlapShape(const ShapeDesc& shape, const Vec3& position, const Quat& rotation,
                                 const BodyOwner* ignore, std::uint32_t layerMask, QueryTriggers triggers,
                                 std::vector<RawHit>& out) {
  if (!pose::finite(position)) return;
  flushPending();
  backend_->overlap(shape, position, rotation, LayerFilter(layerMask, triggers, ignore), out);
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                    QueryTriggers triggers) {
  // Infinity is above zero, so it needs the second test.
  if (!(radius > 0.f) || !std::isfinite(radius)) return {};
  ShapeDesc s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  std::vector<RawHit> raws;
  overlapShape(s, center, Quat(1, 0, 0, 0), nullptr, layerMask, triggers, raws);
  return collidersOf(raws);
}

std::vector<Collider*> PhysicsSystem::overlapBounds(const Vec3& min, const Vec3& max, std::uint32_t layerMask,
                                                    QueryTriggers triggers) {
  if (!pose::finite(min) || !pose::finite(max)) return {};
  flushPending();
  std::vector<RawHit> raws;
  // Sorting each axis lets callers pass any two opposite corners: (5, 0, 0) and (1, 2, 3) become
  // (1, 0, 0) and (5, 2, 3).
  backend_->boundsOverlap(glm::min(min, max), glm::max(min, max), LayerFilter(layerMask, triggers, nullptr), raws);
  return collidersOf(raws);
}

bool PhysicsSystem::checkSphere(const Vec3& center, float radius, std::uint32_t layerMask, QueryTriggers triggers) {
  return !overlapSphere(center, radius, layerMask, triggers).empty();
}

}  // namespace hf
