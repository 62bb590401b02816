// Camera matrices in the left-handed game frame: what is ahead is visible, +X is right, +Y is up.
#include <gtest/gtest.h>

#include "platform/render/camera_math.h"

namespace hf {
namespace {

// Builds a view-projection matrix from a camera position and rotation, sends world points through
// worldToScreen and checks the pixel that comes back. Pixels start at the bottom left, so a larger
// y is higher on the screen. The table covers points in view; the single tests cover points
// behind, distance, the way back from pixel to ray, and unusable settings.
const Vec2 kScreen{1280.f, 720.f};

// The view matrix stands on the right because it is applied to the point first.
Mat4 viewProjection(const Vec3& position, const Quat& rotation) {
  return cameraProjectionMatrix(60.f, kScreen.x / kScreen.y, 0.3f, 100.f) * cameraViewMatrix(position, rotation);
}

struct ProjectionCase {
  const char* what;
  Vec3 cameraPosition, cameraEuler, point;
  Vec2 expectedPixel;  // (-1, -1): only "somewhere on screen" is checked
  bool leftHalf, rightHalf, upperHalf, lowerHalf;
};

class CameraProjection : public testing::TestWithParam<ProjectionCase> {};

TEST_P(CameraProjection, PutsPointsWhereTheGameExpects) {
  const ProjectionCase& c = GetParam();
  const auto p = worldToScreen(viewProjection(c.cameraPosition, quatFromEulerDegrees(c.cameraEuler)), c.point, kScreen);
  ASSERT_TRUE(p.has_value()) << c.what;
  EXPECT_GT(p->x, 0.f) << c.what;
  EXPECT_LT(p->x, kScreen.x) << c.what;
  EXPECT_GT(p->y, 0.f) << c.what;
  EXPECT_LT(p->y, kScreen.y) << c.what;
  if (c.expectedPixel.x >= 0) {
    EXPECT_NEAR(p->x, c.expectedPixel.x, 0.5f) << c.what;
    EXPECT_NEAR(p->y, c.expectedPixel.y, 0.5f) << c.what;
  }
  if (c.leftHalf) {
    EXPECT_LT(p->x, kScreen.x / 2) << c.what;
  }
  if (c.rightHalf) {
    EXPECT_GT(p->x, kScreen.x / 2) << c.what;
  }
  if (c.upperHalf) {
    EXPECT_GT(p->y, kScreen.y / 2) << c.what;
  }
  if (c.lowerHalf) {
    EXPECT_LT(p->y, kScreen.y / 2) << c.what;
  }
}

// Turned 90 degrees to the right, the camera looks along +X and its right side is -Z, so (5, 0, 2)
// lands on the left. The follow camera is 3.5 above and 7 behind its target, which puts the target
// about 26.6 degrees down; the camera is pitched only 15, so the target shows below the centre.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraProjection,
    testing::Values(
        ProjectionCase{"straight ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {640, 360}, false, false, false, false},
        ProjectionCase{"+X is right", {0, 0, 0}, {0, 0, 0}, {1, 0, 5}, {-1, -1}, false, true, false, false},
        ProjectionCase{"+Y is up", {0, 0, 0}, {0, 0, 0}, {0, 1, 5}, {-1, -1}, false, false, true, false},
        ProjectionCase{"turned right (yaw 90) looks along +X", {0, 0, 0}, {0, 90, 0}, {5, 0, 0}, {640, 360}, false, false, false, false},
        ProjectionCase{"turned right, +Z is on the left", {0, 0, 0}, {0, 90, 0}, {5, 0, 2}, {-1, -1}, true, false, false, false},
        ProjectionCase{"pitched down (x 30) sees the ground ahead", {0, 3, -5}, {30, 0, 0}, {0, 0, 0.2f}, {-1, -1}, false, false, false, false},
        ProjectionCase{"a follow camera behind and above sees its target below the centre", {0, 3.5f, -7}, {15, 0, 0},
                       {0, 0, 0}, {-1, -1}, false, false, false, true}));

TEST(CameraMatrices, PointsBehindTheCameraAreNotOnScreen) {
  EXPECT_FALSE(worldToScreen(viewProjection({0, 0, 0}, Quat(1, 0, 0, 0)), {0, 0, -5}, kScreen).has_value());
}

TEST(CameraMatrices, DistanceIsAlongTheView) {
  const auto p = worldToScreen(viewProjection({0, 0, 2}, Quat(1, 0, 0, 0)), {0, 0, 9}, kScreen);
  ASSERT_TRUE(p);
  // From z 2 to z 9 is 7 units: the result's z is a distance, not a depth between 0 and 1.
  EXPECT_NEAR(p->z, 7.f, 1e-3f);
}

TEST(CameraMatrices, RayThroughAPixelPointsAtWhatProjectsThere) {
  const Mat4 vp = viewProjection({1, 2, -3}, quatFromEulerDegrees({10, 30, 0}));
  const Vec3 target{4, 1, 6};
  const auto pixel = worldToScreen(vp, target, kScreen);
  ASSERT_TRUE(pixel);
  const Vec3 dir = screenRayDirection(vp, Vec2(*pixel), kScreen);
  // A dot product of 1 means the same direction, given that both vectors have unit length.
  EXPECT_NEAR(glm::dot(dir, glm::normalize(target - Vec3(1, 2, -3))), 1.f, 1e-4f);
}

TEST(CameraMatrices, BadProjectionValuesFallBackToUsableOnes) {
  // There is no field of view, no aspect and a far plane behind the near one; plain division by
  // these would give infinities or NaN.
  const Mat4 p = cameraProjectionMatrix(0.f, 0.f, -1.f, -5.f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}

}  // namespace
}  // namespace hf
