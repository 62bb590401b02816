// The null physics backend: bodies and colliders take part as they do on Bullet (poses, velocities,
// bounds, the same events of the components' lifecycle), but nothing moves by itself, nothing
// touches and queries hit nothing.
#include <gtest/gtest.h>

#include "backends/headless/null_physics.h"
#include "platform/physics/physics_fixture.h"

namespace hf::test {
namespace {

class NullPhysicsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    registerPhysicsTypes();
    TypeRegistry::global().add<ContactProbe>();
    physics = &engine.addSystem(makeNullPhysics(engine));
  }
};

TEST_F(NullPhysicsTest, BodiesStayWhereTheyArePutAndNothingTouches) {
  ground();
  SceneObject& box = dynamicBox("Box", {0, 0.4f, 0});  // sunk into the ground
  auto* probe = box.addComponent<ContactProbe>();
  steps(50);
  EXPECT_EQ(physics->stepCount(), 50u);
  EXPECT_EQ(box.transform().position(), Vec3(0, 0.4f, 0)) << "no gravity and no push out of the ground";
  EXPECT_TRUE(probe->events.empty());
  EXPECT_EQ(physics->contactPairCount(), 0u);
  EXPECT_EQ(physics->backend().bodyCount(), 2u);

  body(box).setVelocity({1, 2, 3});
  steps(10);
  EXPECT_EQ(body(box).velocity(), Vec3(1, 2, 3)) << "a velocity reads back as set";
  EXPECT_EQ(box.transform().position(), Vec3(0, 0.4f, 0)) << "and moves nothing";
  box.transform().setPosition({5, 1, 0});
  steps(1);
  EXPECT_EQ(body(box).position(), Vec3(5, 1, 0)) << "a moved transform moves the body";
}

// Every query but the one on bounds, which the shapes' sizes answer.
TEST_F(NullPhysicsTest, BoundsFollowTheShapesAndQueriesHitNothing) {
  SceneObject& wall = staticBox("Wall", {0, 1, 0}, {4, 2, 1});
  steps(1);
  const Bounds b = wall.getComponent<Collider>()->bounds();
  EXPECT_EQ(b.min(), Vec3(-2, 0, -0.5f));
  EXPECT_EQ(b.max(), Vec3(2, 2, 0.5f));
  RaycastHit hit;
  EXPECT_FALSE(physics->raycast({0, 1, -5}, {0, 0, 1}, 10.f, hit));
  EXPECT_TRUE(physics->raycastAll({0, 1, -5}, {0, 0, 1}, 10.f).empty());
  EXPECT_FALSE(physics->sphereCast({0, 1, -5}, 0.5f, {0, 0, 1}, 10.f, hit));
  EXPECT_TRUE(physics->overlapSphere({0, 1, 0}, 3.f).empty());
  EXPECT_EQ(physics->overlapBounds({1.9f, 1.9f, 0.4f}, {5, 5, 5}).size(), 1u);
  EXPECT_TRUE(physics->overlapBounds({2.1f, 0, 0}, {5, 5, 5}).empty());
  engine.destroy(wall);
  steps(1);
  EXPECT_EQ(physics->backend().bodyCount(), 0u);
}

}  // namespace
}  // namespace hf::test
