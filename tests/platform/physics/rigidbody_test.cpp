// Rigid bodies on a real Bullet world: gravity and rest, force modes, own-frame forces, constraints,
// kinematic moves, teleports by transform, sleeping, drag and interpolation.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace hf::test {
namespace {

using RigidbodyTest = PhysicsTest;

// Two checks at two times: after 10 steps the box must already be moving down faster than 1, and
// 150 steps later it must lie still with its centre at 0.5, half the height of a box of size 1.
// The small tolerances leave room for the solver, which need not settle on the exact height.
TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRestOnTheGround) {
  ground();
  SceneObject& box = dynamicBox("Box", {0, 3, 0});
  steps(10);
  EXPECT_LT(box.transform().position().y, 3.f);
  EXPECT_LT(body(box).velocity().y, -1.f);
  steps(150);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(body(box).velocity()), 0.f, 0.05f);
}

// One way of pushing and the speed it must give. With a step of 0.02 s and mass 2, a force of 100
// gives 100 / 2 * 0.02 = 1, an acceleration of 50 gives 50 * 0.02 = 1, an impulse of 10 gives 10 /
// 2 = 5, and a velocity change of 10 stays 10.
struct ForceCase {
  const char* name;
  ForceMode mode;
  float amount;
  float mass;
  float expectedSpeed;  // along +X after one step
};

class ForceModes : public PhysicsTest, public testing::WithParamInterface<ForceCase> {};

// The mass differs from 1 so that a mode which wrongly used or ignored it would miss its expected
// speed. Speed is read after a step because force and acceleration act over the length of one.
// Gravity is off from the start, so anything on Y would come from the push itself.
TEST_P(ForceModes, ChangeTheVelocityAsTheirModeSays) {
  const ForceCase& c = GetParam();
  SceneObject& box = dynamicBox("Box", {0, 10, 0}, Vec3(1.f), c.mass);
  body(box).setUseGravity(false);
  steps(1);
  body(box).addForce({c.amount, 0, 0}, c.mode);
  steps(1);
  EXPECT_NEAR(body(box).velocity().x, c.expectedSpeed, 1e-3f) << c.name;
  EXPECT_NEAR(body(box).velocity().y, 0.f, 1e-5f);
}

// The last argument names each test. GoogleTest accepts only letters, digits and underscores
// there, so the case's own name, which may hold a space, can't be used. The final branch takes
// whatever mode is left: a fifth mode needs its own branch, or two tests would get the same name.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         testing::Values(ForceCase{"force", ForceMode::Force, 100.f, 2.f, 1.f},
                                         ForceCase{"acceleration", ForceMode::Acceleration, 50.f, 2.f, 1.f},
                                         ForceCase{"impulse", ForceMode::Impulse, 10.f, 2.f, 5.f},
                                         ForceCase{"velocity change", ForceMode::VelocityChange, 10.f, 2.f, 10.f}),
                         [](const auto& p) { return std::string(p.param.mode == ForceMode::Force ? "Force"
                                                                   : p.param.mode == ForceMode::Acceleration ? "Acceleration"
                                                                   : p.param.mode == ForceMode::Impulse ? "Impulse"
                                                                                                            : "VelocityChange"); });

TEST_F(RigidbodyTest, RelativeForcesAndTorquesUseTheBodysOwnFrame) {
  SceneObject& box = dynamicBox("Box", {0, 10, 0});
  body(box).setUseGravity(false);
  box.transform().setEulerAngles({0, 90, 0});  // facing +X
  steps(1);
  // The step above comes first so that the body has the transform's new rotation when the push is
  // turned into world space. A velocity change shows in velocity() at once, so no step is needed
  // before reading it.
  body(box).addRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
  EXPECT_NEAR(body(box).velocity().x, 2.f, 1e-4f);
  EXPECT_NEAR(body(box).velocity().z, 0.f, 1e-4f);
  body(box).addRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // own X is world -Z
  EXPECT_NEAR(body(box).angularVelocity().z, -1.f, 1e-4f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeMotionAlongAndAboutWorldAxes) {
  SceneObject& box = dynamicBox("Box", {0, 5, 0});
  body(box).setConstraints(kFreezePositionY | kFreezeRotation);
  steps(1);
  body(box).addForce({1, 0, 0}, ForceMode::VelocityChange);
  body(box).addTorque({3, 3, 3}, ForceMode::Impulse);
  steps(20);
  EXPECT_FLOAT_EQ(box.transform().position().y, 5.f);
  EXPECT_GT(box.transform().position().x, 0.3f);
  EXPECT_EQ(body(box).angularVelocity(), Vec3(0.f));
  // Clearing them lets gravity act again.
  body(box).setConstraints(kConstraintsNone);
  steps(5);
  EXPECT_LT(box.transform().position().y, 5.f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreGravityAndTravelByMovePosition) {
  SceneObject& plat = dynamicBox("Platform", {0, 2, 0}, {2, 0.2f, 2});
  body(plat).setKinematic(true);
  steps(5);
  EXPECT_EQ(plat.transform().position(), Vec3(0, 2, 0));
  // Both targets are handed over before the step, and that one step reaches them together.
  body(plat).movePosition({1, 2, 0});
  body(plat).moveRotation(quatFromEulerDegrees({0, 30, 0}));
  steps(1);
  EXPECT_NEAR(plat.transform().position().x, 1.f, 1e-5f);
  EXPECT_NEAR(plat.transform().eulerAngles().y, 30.f, 1e-3f);
  // Back to dynamic: it falls, from where it stands.
  body(plat).setKinematic(false);
  steps(10);
  // The move covered 1 unit in one 0.02 s step, a speed of 50. Had the body kept that speed on
  // turning dynamic, it would be near x = 11 after these ten steps, so this also shows that it
  // starts from rest sideways.
  EXPECT_NEAR(plat.transform().position().x, 1.f, 1e-4f);
  EXPECT_LT(plat.transform().position().y, 1.9f);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedByMovePositionPushesADynamicOne) {
  ground();
  SceneObject& pusher = dynamicBox("Pusher", {-2, 0.5f, 0});
  body(pusher).setKinematic(true);
  SceneObject& box = dynamicBox("Box", {0, 0.5f, 0});
  steps(5);
  for (int i = 0; i < 50; ++i) {
    // Each target builds on where the last step left the transform. 50 moves of 0.04 take the
    // pusher from -2 to 0; the gap between the two boxes is 1, so they meet about half way
    // through, and the pusher's front face ends at 0.5.
    body(pusher).movePosition(pusher.transform().position() + Vec3(0.04f, 0, 0));
    steps(1);
  }
  EXPECT_GT(box.transform().position().x, 0.5f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsTheBody) {
  SceneObject& box = dynamicBox("Box", {0, 0, 0});
  body(box).setUseGravity(false);
  body(box).setVelocity({1, 0, 0});
  steps(1);
  box.transform().setPosition({10, 5, 0});
  steps(1);
  // The new place is taken over before the step moves the body: 10 + 1 * 0.02 = 10.02. The jump
  // itself must not count as motion, so the velocity is still 1.
  EXPECT_NEAR(body(box).position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(box.transform().position().y, 5.f, 1e-5f);
  EXPECT_NEAR(body(box).velocity().x, 1.f, 1e-5f);
}

TEST_F(RigidbodyTest, DragSlowsAndSleepStopsUntilWoken) {
  SceneObject& a = dynamicBox("Dragged", {0, 10, 0});
  SceneObject& b = dynamicBox("Free", {5, 10, 0});
  for (SceneObject* o : {&a, &b}) {
    body(*o).setUseGravity(false);
    body(*o).setVelocity({4, 0, 0});
  }
  body(a).setDrag(2.f);
  steps(50);
  EXPECT_NEAR(body(b).velocity().x, 4.f, 1e-4f);
  EXPECT_LT(body(a).velocity().x, 4.f * 0.4f);
  body(b).sleep();
  EXPECT_TRUE(body(b).isSleeping());
  const Vec3 where = b.transform().position();
  steps(5);
  // Exact equality is meant: at its speed of 4 the body would have gone 0.4 in these five steps if
  // sleeping had not stopped it.
  EXPECT_EQ(b.transform().position(), where);
  body(b).addForce({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(body(b).isSleeping());
}

TEST_F(RigidbodyTest, InterpolationShowsPosesBetweenTheLastTwoSteps) {
  SceneObject& box = dynamicBox("Box", {0, 0, 0});
  body(box).setUseGravity(false);
  body(box).setInterpolation(RigidbodyInterpolation::Interpolate);
  body(box).setVelocity({1, 0, 0});
  steps(3);  // the body is at 0.06; with nothing left over the transform shows the step before
  EXPECT_NEAR(body(box).position().x, 0.06f, 1e-5f);
  EXPECT_NEAR(box.transform().position().x, 0.04f, 1e-5f);
  engine.step(0.01);  // no step this frame: half way between the last two
  EXPECT_NEAR(box.transform().position().x, 0.05f, 1e-4f);
  // The shown pose is written to the transform, yet the body must stay at 0.06. If that write were
  // taken for a move by code, the body would be pulled back to the pose shown.
  EXPECT_NEAR(body(box).position().x, 0.06f, 1e-5f);
  engine.step(0.01);  // one step (the body reaches 0.08), nothing left over
  EXPECT_NEAR(box.transform().position().x, 0.06f, 1e-4f);
  // Without interpolation the transform shows the last step at once.
  body(box).setInterpolation(RigidbodyInterpolation::None);
  // Again too short for a step, so the jump from 0.06 to 0.08 comes only from showing the body's
  // latest pose.
  engine.step(0.01);
  EXPECT_NEAR(box.transform().position().x, 0.08f, 1e-4f);
}

// A body under a turned, scaled parent reads its scale from the world matrix, which wobbles in its
// last bits as the body turns: that is no change of shape, and the body is not built again.
TEST_F(RigidbodyTest, ATurningBodyUnderAScaledParentIsBuiltOnce) {
  ground();
  SceneObject& parent = engine.createObject("Parent");
  parent.transform().setLocalRotation(quatFromEulerDegrees({0, 37, 0}));
  parent.transform().setLocalScale(Vec3(1.7f));
  SceneObject& box = engine.createObject("Spinner", &parent);
  box.transform().setPosition({0, 1, 0});
  box.addComponent<BoxCollider>();
  Rigidbody& b = *box.addComponent<Rigidbody>();
  steps(1);
  // Read after the first step, when the ground and the box have been built. The count covers the
  // whole world, so the checks below also fail if the ground is built again.
  const std::uint64_t built = physics->bodyBuildCount();
  b.setAngularVelocity({0.3f, 4.f, 0.2f});
  steps(40);
  EXPECT_EQ(physics->bodyBuildCount(), built);
  parent.transform().setLocalScale(Vec3(2.f));  // a real change of scale is built again
  steps(1);
  EXPECT_EQ(physics->bodyBuildCount(), built + 1);
}

TEST_F(RigidbodyTest, ScalingTheObjectScalesItsShape) {
  ground();
  SceneObject& box = dynamicBox("Box", {0, 3, 0});
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  // The box lies with its centre at 0.5, so at twice the size its lower half reaches 0.5 into the
  // ground. It must be pushed out until its centre is at 1. The collider's bounds show the new
  // size before any step.
  box.transform().setLocalScale(Vec3(2.f));
  EXPECT_NEAR(box.getComponent<BoxCollider>()->bounds().size().y, 2.f, 1e-4f);
  steps(100);
  EXPECT_NEAR(box.transform().position().y, 1.f, 0.03f);
}

// Ten seconds at a millionth are 0.00001 s of game time, far short of one 0.02 s step, so the
// height must be exactly unchanged. At full speed 30 frames make one second, or 50 steps; 49 are
// accepted because the sum of the frame times may round just below the last one.
TEST_F(RigidbodyTest, ATimeScaleOfAMillionthAllButStopsTheWorld) {
  SceneObject& box = dynamicBox("Box", {0, 10, 0});
  engine.time().setTimeScale(Time::kPausedScale);
  frames(300);  // ten seconds of frames at 30 a second
  EXPECT_EQ(physics->stepCount(), 0u);
  EXPECT_EQ(box.transform().position().y, 10.f);
  engine.time().setTimeScale(1.f);
  frames(30);
  EXPECT_GE(physics->stepCount(), 49u);
  EXPECT_LT(box.transform().position().y, 6.f);
}

}  // namespace
}  // namespace hf::test
