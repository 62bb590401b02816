// The character controller: standing on ground, sliding along walls, climbing steps up to its step
// offset, refusing slopes past its limit, and telling its components what it hit.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/character_controller.h"

namespace hf::test {
namespace {

class HitRecorder : public Component {
  HF_COMPONENT(HitRecorder, Component)
 public:
  static void reflect(Reflector&) {}
  std::vector<ControllerHit> hits;
  void onControllerHit(const ControllerHit& h) override { hits.push_back(h); }
  bool hit(const std::string& name) const {
    for (const auto& h : hits)
      if (h.object && h.object->name() == name) return true;
    return false;
  }
};

class ControllerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ground();
    SceneObject& o = engine.createObject("Walker");
    o.transform().setPosition({0, 1.1f, 0});  // capsule 2 tall, centre at its object
    cc = o.addComponent<CharacterController>();
    hits = o.addComponent<HitRecorder>();
    walker = &o;
  }
  // Moves at `velocity` for `seconds`, a frame at a time, with a steady fall.
  void walk(const Vec3& velocity, double seconds) {
    const int n = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < n; ++i) {
      cc->move((velocity + Vec3(0, -5, 0)) * static_cast<float>(kStep));
      steps(1);
    }
  }
  SceneObject* walker = nullptr;
  CharacterController* cc = nullptr;
  HitRecorder* hits = nullptr;
};

TEST_F(ControllerTest, FallsOntoTheGroundAndStandsThere) {
  walk({0, 0, 0}, 0.5);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(walker->transform().position().y, 1.f, 0.05f);
  EXPECT_TRUE(hits->hit("Ground"));
}

TEST_F(ControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  staticBox("Wall", {0, 1, 2}, {20, 2, 0.5f});
  walk({2, 0, 4}, 2.0);
  const Vec3 p = walker->transform().position();
  EXPECT_NEAR(p.z, 2.f - 0.25f - 0.5f, 0.05f);  // against the wall
  EXPECT_GT(p.x, 3.f);                         // still travelling along it
  EXPECT_TRUE(cc->collisionFlags() & kCollidedSides);
  ASSERT_TRUE(hits->hit("Wall"));
  for (const auto& h : hits->hits)
    if (h.object->name() == "Wall") {
      EXPECT_NEAR(h.normal.z, -1.f, 0.05f);
      EXPECT_EQ(h.controller, cc);
    }
}

TEST_F(ControllerTest, ClimbsAStepLowerThanItsStepOffsetButNotAHigherOne) {
  staticBox("Low", {0, 0.1f, 3}, {2, 0.2f, 2});
  staticBox("High", {5, 0.4f, 3}, {2, 0.8f, 2});
  walk({0, 0, 0}, 0.3);
  walk({0, 0, 3}, 1.0);
  EXPECT_NEAR(walker->transform().position().z, 3.f, 0.05f);
  EXPECT_NEAR(walker->transform().position().y, 1.22f, 0.03f);  // on the low step, a skin above it
  walker->transform().setPosition({5, 1.1f, 0});
  walk({0, 0, 0}, 0.3);
  walk({0, 0, 3}, 1.5);
  EXPECT_LT(walker->transform().position().z, 2.f - 0.5f);  // stopped at the high one
  EXPECT_NEAR(walker->transform().position().y, 1.f, 0.06f);
}

TEST_F(ControllerTest, HitsNameTheBodyOfWhatItBumps) {
  SceneObject& crate = dynamicBox("Crate", {0, 0.5f, 1.5f});
  walk({0, 0, 2}, 1.0);
  ASSERT_TRUE(hits->hit("Crate"));
  for (const auto& h : hits->hits)
    if (h.object == &crate) {
      EXPECT_EQ(h.rigidbody, &body(crate));
      EXPECT_NEAR(h.moveDirection.z, 0.37f, 0.05f);  // the move (2 forward, 5 down) as a unit vector
    }
}

TEST_F(ControllerTest, TriggersSeeTheController) {
  SceneObject& zone = staticBox("Zone", {0, 1, 3}, Vec3(2.f));
  zone.getComponent<BoxCollider>()->setTrigger(true);
  auto* probe = zone.addComponent<ContactProbe>();
  walk({0, 0, 3}, 1.5);
  EXPECT_EQ(probe->count("tenter:Walker"), 1);
  EXPECT_FALSE(hits->hit("Zone"));  // triggers never stop it
}

}  // namespace
}  // namespace hf::test
