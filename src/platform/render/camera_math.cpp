// Camera matrices for the left-handed game frame drawn through a right-handed clip space.
#include "platform/render/camera_math.h"

#include <cmath>

namespace hf {

Mat4 cameraViewMatrix(const Vec3& position, const Quat& rotation) {
  const Mat4 placement = glm::translate(Mat4(1.f), position) * glm::mat4_cast(glm::normalize(rotation));
  // The mirror is applied last, in eye space: with an unrotated camera at z = 2, a point at z = 5
  // becomes 3, then -3.
  return glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f)) * glm::inverse(placement);
}

Mat4 cameraProjectionMatrix(float fovY, float aspect, float nearClip, float farClip) {
  // Written as a negated range test so that NaN, which fails every comparison, also takes the
  // default.
  if (!(fovY > 0.1f && fovY < 179.f)) fovY = 60.f;
  if (!(aspect > 1e-4f) || !std::isfinite(aspect)) aspect = 1.f;
  if (!(nearClip > 1e-5f)) nearClip = 0.01f;
  // Checked after the near plane is settled: near 0 and far 0 give 0.01 and 1000.01.
  if (!(farClip > nearClip)) farClip = nearClip + 1000.f;
  return glm::perspective(glm::radians(fovY), aspect, nearClip, farClip);
}

std::optional<Vec3> worldToScreen(const Mat4& viewProjection, const Vec3& world, const Vec2& screen) {
  const Vec4 clip = viewProjection * Vec4(world, 1.f);
  // Dividing by a negative w would mirror points behind the camera onto the screen.
  if (clip.w <= 1e-6f) return std::nullopt;
  const Vec3 ndc = Vec3(clip) / clip.w;
  return Vec3((ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, clip.w);
}

Vec3 screenRayDirection(const Mat4& viewProjection, const Vec2& pixel, const Vec2& screen) {
  const Mat4 inv = glm::inverse(viewProjection);
  const Vec2 ndc = (pixel / screen) * 2.f - 1.f;
  Vec4 nearPoint = inv * Vec4(ndc, -1.f, 1.f);
  Vec4 farPoint = inv * Vec4(ndc, 1.f, 1.f);
  // Unprojected points are homogeneous, so each needs its own divide before they can be
  // subtracted.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return glm::normalize(Vec3(farPoint - nearPoint));
}

}  // namespace hf
