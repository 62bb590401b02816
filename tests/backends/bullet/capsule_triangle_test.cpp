// Capsules on triangles: the closest points of a segment and a triangle, and capsules standing, lying
// and sliding on a height field as the step works their contacts out with them.
#include <gtest/gtest.h>

#include "backends/bullet/capsule_triangle.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "../../platform/physics/physics_fixture.h"

namespace hf::test {
namespace {

TEST(ClosestSegmentTriangle, FindsTheFaceTheEdgesTheCornersAndACrossing) {
  const btVector3 a(0, 0, 0), b(4, 0, 0), c(0, 0, 4);
  struct Case {
    const char* what;
    btVector3 p, q, onSegment, onTriangle;
  } cases[] = {
      {"standing over the face", {1, 3, 1}, {1, 1, 1}, {1, 1, 1}, {1, 0, 1}},
      {"through the face", {1, 1, 1}, {1, -1, 1}, {1, 0, 1}, {1, 0, 1}},
      {"beside the long edge", {3, 2, 3}, {3, 1, 3}, {3, 1, 3}, {2, 0, 2}},
      {"past a corner", {-1, 0, -1}, {-2, 0, -2}, {-1, 0, -1}, {0, 0, 0}},
      {"beside the short edge", {2, 1, -1}, {2, -1, -1}, {2, 0, -1}, {2, 0, 0}},
  };
  for (const Case& k : cases) {
    btVector3 s, t;
    closestSegmentTriangle(k.p, k.q, a, b, c, s, t);
    EXPECT_LT((s - k.onSegment).length(), 1e-5f) << k.what;
    EXPECT_LT((t - k.onTriangle).length(), 1e-5f) << k.what;
  }
  btVector3 s, t;  // lying flat over the face: any pair one unit apart, straight down
  closestSegmentTriangle({0.5f, 1, 1}, {2, 1, 1}, a, b, c, s, t);
  EXPECT_NEAR((s - t).length(), 1.f, 1e-5f);
  EXPECT_NEAR(t.y(), 0.f, 1e-6f);
}

class CapsuleOnGroundTest : public PhysicsTest {
 protected:
  // A 20 x 20 ground from (-10, 0, -10), rising `slope` per unit along X.
  void groundAt(float slope) {
    SceneObject& g = engine.createObject("Ground");
    g.transform().setPosition({-10, 0, -10});
    std::vector<std::vector<float>> rows(21, std::vector<float>(21));
    for (auto& row : rows)
      for (int x = 0; x <= 20; ++x) row[x] = slope * static_cast<float>(x);
    auto* field = g.addComponent<HeightFieldCollider>();
    field->setSize({20, 1, 20});
    field->setHeights(rows);
  }
  SceneObject& capsule(const Vec3& at, int direction) {
    SceneObject& o = engine.createObject("Capsule");
    o.transform().setPosition(at);
    auto* shape = o.addComponent<CapsuleCollider>();
    shape->setRadius(0.5f);
    shape->setHeight(2.f);
    shape->setDirection(direction);
    o.addComponent<Rigidbody>();
    return o;
  }
};

// Standing it rests on its end, lying on its side; neither sinks in nor floats.
TEST_F(CapsuleOnGroundTest, ACapsuleRestsOnTheGroundStandingOrLying) {
  groundAt(0.f);
  SceneObject& standing = capsule({0.3f, 2, 0.2f}, 1);
  SceneObject& lying = capsule({4.4f, 2, 3.7f}, 0);
  body(standing).setConstraints(kFreezeRotation);
  body(lying).setConstraints(kFreezeRotation);
  steps(120);
  EXPECT_NEAR(standing.transform().position().y, 1.f, 0.02f);
  EXPECT_NEAR(lying.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(body(standing).velocity().y, 0.f, 0.01f);
  EXPECT_NEAR(lying.transform().position().x, 4.4f, 0.01f);
}

// On a slope it is pushed out along the ground's normal and slides down it, never through it.
TEST_F(CapsuleOnGroundTest, ACapsuleOnASlopeSlidesDownItAboveTheGround) {
  groundAt(1.f);  // 45 degrees: steeper than friction holds
  SceneObject& o = capsule({2, 15, 0}, 1);
  body(o).setConstraints(kFreezeRotation);
  steps(30);
  const float startX = o.transform().position().x;
  for (int i = 0; i < 4; ++i) {
    steps(15);
    const Vec3 p = o.transform().position();
    const float ground = p.x + 10.f;
    // the core's lower end stays a radius from the slope: 0.5 / cos 45 over the ground below it
    EXPECT_GT(p.y - 0.5f - ground, 0.6f) << "never into the ground, step " << i;
  }
  EXPECT_LT(o.transform().position().x, startX - 0.1f);
}

}  // namespace
}  // namespace hf::test
