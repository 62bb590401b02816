// World bounds from shape descriptions.
#include "platform/physics/shape_bounds.h"

#include <algorithm>
#include <limits>

namespace hf {

namespace {

// The box around the shape in its own frame (before its place in the owner).
void ownBox(const ShapeDesc& s, Vec3& lo, Vec3& hi) {
  switch (s.kind) {
    case ShapeKind::Box:
      lo = -s.halfExtents;
      hi = s.halfExtents;
      return;
    case ShapeKind::Sphere:
      lo = Vec3(-s.radius);
      hi = Vec3(s.radius);
      return;
    case ShapeKind::Capsule: {
      // The height includes the round ends: radius 0.5, height 2 and axis 1 give half sizes of
      // (0.5, 1, 0.5).
      Vec3 e(s.radius);
      e[s.axis] = s.height * 0.5f;
      lo = -e;
      hi = e;
      return;
    }
    case ShapeKind::Mesh:
    case ShapeKind::ConvexMesh: {
      // Starts inside out so the first vertex sets both corners. With no mesh or no vertices it
      // stays that way, and the check after the loop turns it into a point at 0.
      lo = Vec3(std::numeric_limits<float>::max());
      hi = -lo;
      if (s.mesh)
        for (const Vec3& v : s.mesh->vertices) {
          lo = glm::min(lo, v * s.scale);
          hi = glm::max(hi, v * s.scale);
        }
      if (lo.x > hi.x) lo = hi = Vec3(0.f);
      return;
    }
    case ShapeKind::HeightField: {
      lo = hi = Vec3(0.f);
      if (!s.grid || s.grid->heights.empty()) return;
      auto [mn, mx] = std::minmax_element(s.grid->heights.begin(), s.grid->heights.end());
      lo = {0.f, *mn, 0.f};
      // The grid starts at its own corner, not its centre, and n columns have n - 1 gaps: 5
      // columns spaced 2 apart reach x = 8.
      hi = {(s.grid->columns - 1) * s.grid->spacingX, *mx, (s.grid->rows - 1) * s.grid->spacingZ};
      return;
    }
  }
}

}  // namespace

Bounds shapeWorldBounds(const ShapeDesc& s, const Vec3& ownerPosition, const Quat& ownerRotation) {
  const Vec3 origin = ownerPosition + ownerRotation * s.position;
  // Turning a box around the sphere would only make the bounds too large.
  if (s.kind == ShapeKind::Sphere) return {origin, Vec3(s.radius)};
  const Quat rot = ownerRotation * s.rotation;
  Vec3 lo(0.f), hi(0.f);
  ownBox(s, lo, hi);
  // Starts as a point at corner 0 and grows over the other seven. The bits of i choose hi or lo
  // per axis: 5 is (hi.x, lo.y, hi.z).
  Bounds b{origin + rot * lo, Vec3(0.f)};
  for (int i = 1; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    b.encapsulate(origin + rot * corner);
  }
  return b;
}

}  // namespace hf
