// Internal to the Bullet backend: GLM and Bullet vectors, rotations and transforms, both ways.
#pragma once
#include <LinearMath/btTransform.h>

#include "platform/core/math.h"

namespace hf::bt {

inline btVector3 v(const Vec3& a) { return {a.x, a.y, a.z}; }
inline Vec3 v(const btVector3& a) { return {a.x(), a.y(), a.z()}; }
inline btQuaternion q(const Quat& a) { return {a.x, a.y, a.z, a.w}; }
inline Quat q(const btQuaternion& a) { return Quat(a.w(), a.x(), a.y(), a.z()); }
inline btTransform t(const Vec3& p, const Quat& r) { return btTransform(q(r), v(p)); }

}  // namespace hf::bt
