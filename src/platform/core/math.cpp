#include "platform/core/math.h"

#include <cmath>

namespace hf {

Quat quatFromEulerDegrees(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, axis::right);
  const Quat qy = glm::angleAxis(r.y, axis::up);
  const Quat qz = glm::angleAxis(r.z, axis::forward);
  return glm::normalize(qy * qx * qz);
}

static float wrapDegrees(float d) {
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  if (d >= 360.f - 1e-4f) d = 0.f;
  return d;
}

Vec3 eulerDegreesFromQuat(const Quat& qIn) {
  // Matrix of q = Ry * Rx * Rz; read pitch from the forward axis' height, then yaw and roll.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  const float sinX = -m[2][1];  // row 1, column 2
  float x, y, z;
  if (std::fabs(sinX) < 0.9999f) {
    x = std::asin(glm::clamp(sinX, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: fold roll into yaw
    x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  const float len = glm::length(forwardIn);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forwardIn / len;
  Vec3 r = glm::cross(upIn, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(axis::forward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace hf
