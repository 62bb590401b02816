// Bounds arithmetic.
#include "platform/physics/physics_types.h"

namespace hf {

// Tests and grows boxes held as centre and half size: each axis compares centre distance with the
// extents, so points on a face and touching boxes count.
bool Bounds::contains(const Vec3& p) const {
  const Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::intersects(const Bounds& o) const {
  const Vec3 d = glm::abs(o.center - center);
  const Vec3 e = extents + o.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

void Bounds::encapsulate(const Vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }

}  // namespace hf
