// Vectors, quaternions and colours as the engine and the game use them (GLM underneath).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace hf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};  // left-handed game convention: +Z is forward, +Y up
}  // namespace axis

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as level editors give them.
Quat quatFromEulerDegrees(const Vec3& degrees);
// The inverse of quatFromEulerDegrees, each angle in [0, 360).
Vec3 eulerDegreesFromQuat(const Quat& q);
// Rotation that turns +Z toward `forward` with +Y kept as close to `up` as it can be.
Quat lookRotation(const Vec3& forward, const Vec3& up = axis::up);

inline float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace hf
