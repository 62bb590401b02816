// World values of transforms in a tree: cached, and worked out again when anything above them moves.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/engine_fixture.h"

namespace hf::test {
namespace {

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0.f, 1e-5f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// A root, a child one unit along its x, and a grandchild one unit along the child's z.
class TransformTest : public EngineTest {
 protected:
  Transform* root = nullptr;
  Transform* child = nullptr;
  Transform* grandchild = nullptr;

  void SetUp() override {
    SceneObject& r = engine.createObject("Root");
    SceneObject& c = engine.createObject("Child", &r);
    SceneObject& g = engine.createObject("Grandchild", &c);
    root = &r.transform();
    child = &c.transform();
    grandchild = &g.transform();
    child->setLocalPosition({1, 0, 0});
    grandchild->setLocalPosition({0, 0, 1});
  }
};

TEST_F(TransformTest, CachedWorldValuesFollowEveryMoveAbove) {
  expectNear(grandchild->position(), {1, 0, 1}, "at the start");
  root->setLocalPosition({0, 5, 0});
  expectNear(grandchild->position(), {1, 5, 1}, "the root moved after the grandchild was read");
  child->position();  // the middle one up to date, the one below not
  root->setLocalEulerAngles({0, 90, 0});
  expectNear(child->position(), {0, 5, -1}, "the child under the turned root");
  expectNear(grandchild->position(), {1, 5, -1}, "the grandchild, read after the child");
  child->setLocalScale({2, 2, 2});
  expectNear(grandchild->position(), {2, 5, -1}, "scaled by the child");
  root->setLocalPosition({0, 5, 0});  // the value it holds: nothing moves
  expectNear(grandchild->position(), {2, 5, -1}, "the same value set again");
  root->setLocalPosition({0, 0, 0});
  expectNear(grandchild->position(), {2, 0, -1}, "moved back after setting the same value");
}

// The cached matrix is worked out in fewer steps than translate * rotate * scale under the parent's:
// it must give the same numbers, to the bit, or a run would not replay the same.
TEST_F(TransformTest, TheWorldMatrixIsTheProductOfTheLocalOnesExactly) {
  std::uint32_t seed = 12345;
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.f;
  };
  auto local = [](const Transform& t) {
    return glm::translate(Mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1.f), t.localScale());
  };
  int differing = 0;
  for (int round = 0; round < 200; ++round) {
    for (Transform* t : {root, child, grandchild}) {
      t->setLocalPosition({next(-50, 50), next(-50, 50), next(-50, 50)});
      t->setLocalEulerAngles({next(0, 360), next(0, 360), next(0, 360)});
      t->setLocalScale({next(0.1f, 3), next(0.1f, 3), next(0.1f, 3)});
    }
    const Mat4 expected = local(*root) * local(*child) * local(*grandchild);
    const Mat4& got = grandchild->localToWorld();
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) differing += got[c][r] != expected[c][r];
  }
  EXPECT_EQ(differing, 0) << "numbers that differ from the product in 200 trees";
}

}  // namespace
}  // namespace hf::test
