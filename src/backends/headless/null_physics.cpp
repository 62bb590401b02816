/*
 * Keeps bodies in a map and answers from what was stored. createBody hands out the handle that
 * every later call looks up through find(), and a handle that finds nothing makes setters do
 * nothing and velocity getters return zero. Bounds are worked out from the shapes and current pose
 * at each query, so a setPose shows in the next one without a step.
 */
#include "backends/headless/null_physics.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "platform/physics/shape_bounds.h"

namespace hf {

BodyHandle NullPhysicsBackend::createBody(const BodyDesc& desc) {
  Body b;
  b.type = desc.type;
  b.owner = desc.owner;
  b.shapes = desc.shapes;
  b.position = desc.position;
  b.rotation = desc.rotation;
  // A static body drops the velocities it is described with, as the setters refuse them later, so
  // its getters give zero.
  if (desc.type != BodyType::Static) {
    b.linearVelocity = desc.linearVelocity;
    b.angularVelocity = desc.angularVelocity;
  }
  // Handles count up from 1 and are not reused, so one kept after destroyBody finds nothing rather
  // than a newer body.
  const BodyHandle h = next_++;
  bodies_.emplace(h, std::move(b));
  return h;
}

const NullPhysicsBackend::Body* NullPhysicsBackend::find(BodyHandle h) const {
  auto it = bodies_.find(h);
  return it == bodies_.end() ? nullptr : &it->second;
}

NullPhysicsBackend::Body* NullPhysicsBackend::find(BodyHandle h) {
  auto it = bodies_.find(h);
  return it == bodies_.end() ? nullptr : &it->second;
}

// Velocities stay as they were, whether or not the move is a teleport.
void NullPhysicsBackend::setPose(BodyHandle h, const Vec3& position, const Quat& rotation, bool) {
  if (Body* b = find(h)) {
    b->position = position;
    b->rotation = rotation;
  }
}

// An unknown handle leaves both outputs as the caller set them.
void NullPhysicsBackend::pose(BodyHandle h, Vec3& position, Quat& rotation) const {
  if (const Body* b = find(h)) {
    position = b->position;
    rotation = b->rotation;
  }
}

Vec3 NullPhysicsBackend::linearVelocity(BodyHandle h) const {
  const Body* b = find(h);
  return b ? b->linearVelocity : Vec3(0.f);
}

Vec3 NullPhysicsBackend::angularVelocity(BodyHandle h) const {
  const Body* b = find(h);
  return b ? b->angularVelocity : Vec3(0.f);
}

// A static body never moves, so it has no velocity to keep.
void NullPhysicsBackend::setLinearVelocity(BodyHandle h, const Vec3& v) {
  if (Body* b = find(h); b && b->type != BodyType::Static) b->linearVelocity = v;
}

void NullPhysicsBackend::setAngularVelocity(BodyHandle h, const Vec3& w) {
  if (Body* b = find(h); b && b->type != BodyType::Static) b->angularVelocity = w;
}

void NullPhysicsBackend::worldBounds(BodyHandle h, Vec3& min, Vec3& max) const {
  const Body* b = find(h);
  if (!b) return;
  // A body without shapes gets a box of no size at its position. The first shape replaces that
  // point instead of growing it: a shape spanning x 2 to 3 on a body at 0 gives 2 to 3, not 0 to
  // 3.
  min = max = b->position;
  bool first = true;
  for (const ShapeDesc& s : b->shapes) {
    const Bounds sb = shapeWorldBounds(s, b->position, b->rotation);
    min = first ? sb.min() : glm::min(min, sb.min());
    max = first ? sb.max() : glm::max(max, sb.max());
    first = false;
  }
}

void NullPhysicsBackend::boundsOverlap(const Vec3& min, const Vec3& max, const QueryFilter& filter,
                                       std::vector<RawHit>& hits) {
  for (const auto& [handle, b] : bodies_)
    for (std::size_t i = 0; i < b.shapes.size(); ++i) {
      const Bounds sb = shapeWorldBounds(b.shapes[i], b.position, b.rotation);
      // Boxes that only touch also meet: one ending at x = 1 overlaps one starting there. A body
      // gives one hit for each accepted shape, with the shape's index.
      const bool meets = glm::all(glm::lessThanEqual(sb.min(), max)) && glm::all(glm::lessThanEqual(min, sb.max()));
      if (meets && filter.accept(b.owner, static_cast<int>(i))) hits.push_back({b.owner, static_cast<int>(i)});
    }
}

void NullPhysicsBackend::contacts(std::vector<RawContactPair>& pairs, std::vector<RawContactPoint>& points) {
  pairs.clear();
  points.clear();
}

std::unique_ptr<PhysicsSystem> makeNullPhysics(Engine& engine) {
  return std::make_unique<PhysicsSystem>(engine, std::make_unique<NullPhysicsBackend>());
}

}  // namespace hf
