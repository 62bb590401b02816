// Internal to physics: reads and writes an object's world pose cheaply (through the local values for
// objects at the top of the tree), so the physics world and transforms can follow each other each step.
#pragma once
#include <cmath>

#include "platform/core/transform.h"

namespace hf::pose {

inline void read(const Transform& t, Vec3& position, Quat& rotation) {
  if (!t.parent()) {
    position = t.localPosition();
    rotation = t.localRotation();
  } else {
    position = t.position();
    rotation = t.rotation();
  }
}

inline Vec3 scale(const Transform& t) { return t.parent() ? t.lossyScale() : t.localScale(); }

// Whether a scale differs from the one a shape was built at by more than rounding: a scale read from
// the world matrix of a turning child wobbles in its last bits, and would rebuild its body every step.
inline bool rescaled(const Vec3& now, const Vec3& built) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(now[i] - built[i]) > 1e-5f * std::fmax(1.f, std::fabs(built[i]))) return true;
  return false;
}

// Writes, then reads back what the transform holds (it normalises rotations), for the next comparison.
inline void write(Transform& t, Vec3& position, Quat& rotation) {
  if (!t.parent()) {
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
  } else {
    t.setPosition(position);
    t.setRotation(rotation);
  }
  read(t, position, rotation);
}

inline bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace hf::pose
