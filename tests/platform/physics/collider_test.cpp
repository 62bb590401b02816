// Collider shapes: bounds with centre and scale, compound bodies from child colliders, meshes from
// code and from primitives, height fields, and bad values refused with one warning while the world
// keeps stepping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_fixture.h"

namespace hf::test {
namespace {

using ColliderTest = PhysicsTest;

// No step runs in this test: bounds must follow the current shape and transform at once. Each
// collider on the object answers for its own shape only.
TEST_F(ColliderTest, BoundsFollowShapeCentreAndScale) {
  SceneObject& o = engine.createObject("Thing");
  o.transform().setPosition({1, 2, 3});
  o.transform().setLocalScale({2, 1, 1});
  auto* box = o.addComponent<BoxCollider>();
  box->setSize({1, 2, 3});
  // In world space the centre lands at 1 + 0.5 x 2 = 2, and the width becomes 1 x 2 = 2.
  box->setCenter({0.5f, 0, 0});
  Bounds b = box->bounds();
  EXPECT_NEAR(b.center.x, 2.f, 1e-5f);  // the centre is scaled with the object
  EXPECT_NEAR(b.size().x, 2.f, 1e-5f);
  EXPECT_NEAR(b.size().y, 2.f, 1e-5f);
  EXPECT_NEAR(b.size().z, 3.f, 1e-5f);

  auto* sphere = o.addComponent<SphereCollider>();
  sphere->setRadius(0.5f);
  // A sphere cannot be stretched, so the x scale of 2 applies in every direction: 0.5 x 2 = 1 even
  // along y, where the scale is 1.
  EXPECT_NEAR(sphere->bounds().extents.y, 1.f, 1e-5f);  // the largest scale axis

  auto* capsule = o.addComponent<CapsuleCollider>();
  // Direction 2 lays the capsule along its local Z. The height includes the round ends and takes
  // the Z scale of 1, so the length stays 4.
  capsule->setDirection(2);
  capsule->setHeight(4.f);
  capsule->setRadius(0.25f);
  EXPECT_NEAR(capsule->bounds().size().z, 4.f, 1e-5f);
  EXPECT_NEAR(capsule->bounds().size().x, 1.f, 1e-5f);  // radius x scale 2, both sides
  // A quarter turn brings the long axis onto world X. The length is still 4, because scale applies
  // along the object's own axes before the rotation.
  o.transform().setEulerAngles({0, 90, 0});
  EXPECT_NEAR(capsule->bounds().size().x, 4.f, 1e-4f);
}

// The children have no body of their own; being below the root's Rigidbody is what joins them to
// it.
TEST_F(ColliderTest, ChildCollidersMakeOneCompoundBodyAndRaysNameTheChildHit) {
  ground();
  SceneObject& root = engine.createObject("Dumbbell");
  root.transform().setPosition({0, 3, 0});
  auto* rb = root.addComponent<Rigidbody>();
  SceneObject& left = engine.createObject("Left", &root);
  left.transform().setLocalPosition({-1, 0, 0});
  left.addComponent<SphereCollider>()->setRadius(0.5f);
  SceneObject& right = engine.createObject("Right", &root);
  right.transform().setLocalPosition({1, 0, 0});
  right.addComponent<BoxCollider>();
  steps(100);
  // The sphere's radius and half the box are both 0.5, so the pair comes to rest level with the
  // root at 0.5.
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.03f);  // both ends rest on the ground
  EXPECT_NEAR(root.transform().eulerAngles().z, 0.f, 1.f);
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({1, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object, &right);
  // A hit names the child whose shape was struck but the body that moves it, so code that pushes
  // things must use rigidbody and not look on the object.
  EXPECT_EQ(hit.rigidbody, rb);
  ASSERT_TRUE(physics->raycast({-1, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object, &left);
  EXPECT_NEAR(hit.point.y, 1.f, 0.03f);
}

TEST_F(ColliderTest, AColliderWithoutABodyIsStaticAndAddingABodyMakesItMove) {
  SceneObject& o = staticBox("Crate", {0, 5, 0}, Vec3(1.f));
  steps(5);
  EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // Compared exactly because a static object is not simulated and its position must not change
  // even by rounding.
  EXPECT_EQ(o.transform().position().y, 5.f);
  // The collider was already in the world as static, so adding the body has to move it over to the
  // new body.
  o.addComponent<Rigidbody>();
  steps(10);
  EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidbody(), o.getComponent<Rigidbody>());
  EXPECT_LT(o.transform().position().y, 5.f);
  // Disabling the body detaches the collider again but leaves it solid in the world at its present
  // place.
  o.getComponent<Rigidbody>()->setEnabled(false);  // static again, where it stopped
  const float y = o.transform().position().y;
  steps(5);
  EXPECT_EQ(o.transform().position().y, y);
  EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, MeshesFromPrimitivesAndFromCodeStopWhatFalls) {
  SceneObject& floor = engine.createObject("Floor");
  floor.addComponent<MeshCollider>()->setPrimitive("plane");  // 10 x 10 at y = 0
  SceneObject& ramp = engine.createObject("Quad");
  ramp.transform().setPosition({20, 0, 0});
  // Four corners and two index triples, 0-1-2 and 0-2-3, that share a diagonal. The quad lies at x
  // = 20, beyond the 10 x 10 floor, so only it can stop B.
  ramp.addComponent<MeshCollider>()->setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 1, 2, 0, 2, 3});
  SceneObject& a = dynamicSphere("A", {2, 2, 2});
  SceneObject& b = dynamicSphere("B", {20, 2, 0});
  SceneObject& c = engine.createObject("C");
  c.transform().setPosition({0, 2, 0});
  c.addComponent<MeshCollider>()->setPrimitive("box");  // on a moving body: its convex hull
  c.addComponent<Rigidbody>();
  steps(100);
  EXPECT_NEAR(a.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(c.transform().position().y, 0.5f, 0.05f);
  // The hull replaces the exact mesh on a moving body, which may change how it collides, so the
  // log has to say so.
  EXPECT_TRUE(engine.log().contains("convex hull"));
}

TEST_F(ColliderTest, AHeightFieldRaisesTheGroundWhereItsHeightsSay) {
  SceneObject& land = engine.createObject("Land");
  auto* field = land.addComponent<HeightFieldCollider>();
  // Five samples a side make four cells, each 2.5 wide over a size of 10. The raised middle sample
  // therefore stands at (5, 5), counted from the object's position, which is a corner of the field
  // and not its centre.
  field->setHeights({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 2, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
  field->setSize({10, 1, 10});
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({5, 10, 5}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.point.y, 2.f, 1e-3f);
  EXPECT_EQ(hit.collider, field);
  ASSERT_TRUE(physics->raycast({9.5f, 10, 9.5f}, {0, -1, 0}, 20, hit));  // a corner far from the bump
  EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
  EXPECT_FALSE(physics->raycast({-1, 10, 5}, {0, -1, 0}, 20, hit));  // outside the grid
  EXPECT_NEAR(field->bounds().max().y, 2.f, 1e-4f);
  // Lands on the flat corner cell, which runs from 7.5 to 10, and rests at half its size, 0.25.
  // This checks contacts as well as rays.
  SceneObject& box = dynamicBox("Box", {9, 3, 9}, Vec3(0.5f));
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.25f, 0.03f);
}

TEST_F(ColliderTest, ABodyRunsStraightAcrossFlatHeightFieldGroundWithoutCatchingOnItsInnerEdges) {
  SceneObject& land = engine.createObject("Land");
  land.transform().setPosition({-20, 0, -20});
  auto* field = land.addComponent<HeightFieldCollider>();
  field->setHeights(std::vector<std::vector<float>>(21, std::vector<float>(21, 0.f)));  // flat, 2 m cells
  field->setSize({40, 1, 40});
  // A runner pushed along +Z the way the character motor pushes, right along a line of the cells' edges.
  SceneObject& runner = engine.createObject("Runner");
  // Half the capsule's height of 1.2, so it starts just touching the ground.
  runner.transform().setPosition({0, 0.6f, -15});
  auto* cap = runner.addComponent<CapsuleCollider>();
  cap->setRadius(0.5f);
  cap->setHeight(1.2f);
  Rigidbody& rb = *runner.addComponent<Rigidbody>();
  rb.setMass(5);
  rb.setConstraints(kFreezeRotation);
  steps(20);  // resting on the ground
  float highest = 0.f;
  for (int i = 0; i < 200; ++i) {
    // Adds 1.4 m/s a step whatever the mass, as VelocityChange ignores it.
    rb.addForce(Vec3(0, 0, 70 * kStep), ForceMode::VelocityChange);
    Vec3 flat = rb.velocity();
    flat.y = 0;
    // Takes 7.6 x 0.02 = 0.152 of the flat speed, so the runner levels off near 7.8 m/s. In 200
    // steps it crosses many cells but stays short of the field's end at z = 20. Vertical speed is
    // left out so that braking cannot hide a hop.
    rb.addForce(-flat * 7.6f * static_cast<float>(kStep), ForceMode::VelocityChange);
    steps(1);
    // Tracked in every step, since a hop may be over before the loop ends.
    highest = std::max(highest, runner.transform().position().y);
  }
  EXPECT_GT(runner.transform().position().z, 10.f);
  EXPECT_NEAR(runner.transform().position().x, 0.f, 0.02f) << "no sideways kick from the edges";
  EXPECT_LT(highest, 0.65f) << "no hop over an edge";
}

// The warning is a part of the log line to look for, and apply runs twice on the same object, so
// it has to work a second time.
struct BadValue {
  const char* name;
  std::function<void(SceneObject&)> apply;
  const char* warning;
};

class BadValues : public PhysicsTest, public testing::WithParamInterface<BadValue> {};

TEST_P(BadValues, AreRefusedWithOneWarningAndTheWorldKeepsStepping) {
  const BadValue& c = GetParam();
  ground();
  // A bystander away from the victim: it reaches the ground only if the world as a whole goes on
  // simulating after the bad value.
  SceneObject& faller = dynamicBox("Faller", {5, 3, 0});
  SceneObject& victim = dynamicBox("Victim", {0, 0.5f, 0});
  c.apply(victim);
  c.apply(victim);  // the same mistake again: still one line
  steps(60);
  int lines = 0;
  // Each comparison adds 1 or 0, so the sum counts matching lines. Both none and two are failures.
  for (const auto& l : engine.log().lines()) lines += l.find(c.warning) != std::string::npos;
  EXPECT_EQ(lines, 1) << c.name;
  EXPECT_NEAR(faller.transform().position().y, 0.5f, 0.03f) << c.name;
  // A NaN that got past the check would spread through the simulation into the position.
  EXPECT_TRUE(std::isfinite(victim.transform().position().x));
}

// Comparisons with NaN are false, so a plain range check such as "below zero" would let it
// through; refusing it takes a finite check.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The name field becomes the test's name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    All, BadValues,
    testing::Values(
        BadValue{"ZeroBoxSize", [](SceneObject& o) { o.getComponent<BoxCollider>()->setSize({1, 0, 1}); },
                 "size must be above zero"},
        BadValue{"NegativeRadius",
                 [](SceneObject& o) {
                   // Adds the collider on the first call only, so the second call repeats the
                   // mistake on the same component instead of on a new one.
                   if (!o.getComponent<SphereCollider>()) o.addComponent<SphereCollider>();
                   o.getComponent<SphereCollider>()->setRadius(-1.f);
                 },
                 "radius must be above zero"},
        BadValue{"NaNVelocity", [](SceneObject& o) { o.getComponent<Rigidbody>()->setVelocity({kNaN, 0, 0}); },
                 "velocity must be finite"},
        BadValue{"NaNForce", [](SceneObject& o) { o.getComponent<Rigidbody>()->addForce({0, kNaN, 0}); },
                 "a force must be finite"},
        BadValue{"ZeroMass", [](SceneObject& o) { o.getComponent<Rigidbody>()->setMass(0.f); },
                 "mass must be above zero"},
        BadValue{"MeshWithoutShape",
                 [](SceneObject& o) {
                   // The mistake is the missing shape itself, so nothing is set and the second
                   // call changes nothing; stepping must not repeat the warning either.
                   if (!o.getComponent<MeshCollider>()) o.addComponent<MeshCollider>();
                 },
                 "has no mesh"},
        BadValue{"RaggedHeights",
                 [](SceneObject& o) {
                   if (!o.getComponent<HeightFieldCollider>()) o.addComponent<HeightFieldCollider>();
                   // The first row has two heights and the second only one, so they do not form a
                   // grid.
                   o.getComponent<HeightFieldCollider>()->setHeights({{0, 1}, {0}});
                 },
                 "rows of different lengths"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace hf::test
