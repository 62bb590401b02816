// The matrices of a camera in the game's left-handed frame (+X right, +Y up, +Z forward), and the
// projection of world points to screen pixels. Pure maths, shared by the renderers and the UI.
#pragma once
#include <optional>

#include "platform/core/math.h"

namespace hf {

// World to eye space of the GPU (which looks down -Z): the inverse of the camera's placement with the
// depth axis mirrored, so a point ahead of the camera (+Z) is in view and +X stays right on screen.
// The mirror flips the winding of triangles on screen: counter-clockwise-from-outside becomes clockwise.
Mat4 cameraViewMatrix(const Vec3& position, const Quat& rotation);
// A perspective projection to clip space (-1..1 depth); `fovY` in degrees.
Mat4 cameraProjectionMatrix(float fovY, float aspect, float nearClip, float farClip);

// A world point in screen pixels (x right, y up, origin at the lower left) with z = distance along
// the view; nothing when the point is behind the camera.
std::optional<Vec3> worldToScreen(const Mat4& viewProjection, const Vec3& world, const Vec2& screen);
// The world direction through a pixel (x right, y up, origin lower left).
Vec3 screenRayDirection(const Mat4& viewProjection, const Vec2& pixel, const Vec2& screen);

}  // namespace hf
