// The character motor on a real world: pushing to a target, turning by the factor given, turning toward
// the velocity, and braking that doubles above the maximum speed.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/character_motor.h"

namespace hf::test {
namespace {

// The motor is called from the driver's onStep, so each push or turn happens once per physics step
// and scales with that step's delta.
class MotorTest : public PhysicsTest {
 protected:
  // A frictionless capsule creature standing on the ground, upright, driven from a StepDriver.
  SceneObject& creature(const Vec3& at) {
    SceneObject& o = engine.createObject("Creature");
    o.transform().setPosition(at);
    auto* cap = o.addComponent<CapsuleCollider>();
    // Without friction the ground takes no speed away, so any slowing comes from the motor's own
    // braking.
    cap->setMaterial({0.f, 0.f});
    auto* rb = o.addComponent<Rigidbody>();
    // Keeps contacts and pushes from tipping the capsule. The motor can still turn it, as the
    // turning tests show.
    rb->setConstraints(kFreezeRotation);
    motor = o.addComponent<CharacterMotor>();
    driver = o.addComponent<StepDriver>();
    return o;
  }
  // Both pointers are null until creature() has run, so a test must call it before using them.
  CharacterMotor* motor = nullptr;
  StepDriver* driver = nullptr;
};

TEST_F(MotorTest, ABodyPushedToATargetStopsWithinTheStopDistance) {
  ground();
  SceneObject& c = creature({0, 1, 0});
  const Vec3 target{6, 0, 3};  // the height is ignored
  bool arrived = false;
  // The callback holds the locals by reference and runs inside run(), so they must stay alive
  // until the stepping ends.
  driver->onStep = [&] {
    arrived = motor->moveTo(target, 20.f, 0.5f);
    // Braking follows the push in every step and goes on after arrival, which is what brings the
    // body to rest inside the stop distance.
    motor->manageSpeed(8.f, 9.f);
  };
  run(6.0);
  EXPECT_TRUE(arrived);
  Vec3 off = c.transform().position() - target;
  // The body rests about 1 above the target's height, so the full distance could not come under
  // 0.5; only the flat one is compared.
  off.y = 0;
  EXPECT_LE(glm::length(off), 0.5f);
  EXPECT_NEAR(motor->distanceToTarget(), glm::length(off), 0.05f);
  EXPECT_LT(glm::length(body(c).velocity()), 0.1f);
}

// One step from rest adds 10 x 0.02 = 0.2 along Z. The target's height of 100 adds nothing to the
// direction or to the distance, which stays 10.
TEST_F(MotorTest, MoveToPushesByAccelerationTimesTheFrameDelta) {
  SceneObject& c = creature({0, 5, 0});
  body(c).setUseGravity(false);
  driver->onStep = [&] { motor->moveTo({0, 100, 10}, 10.f, 0.01f); };  // flat: straight along +Z
  steps(1);
  EXPECT_NEAR(body(c).velocity().z, 10.f * 0.02f, 1e-5f);
  EXPECT_NEAR(body(c).velocity().y, 0.f, 1e-6f);
  EXPECT_NEAR(motor->distanceToTarget(), 10.f, 1e-4f);
}

// Each step covers a share of what is left, not a fixed angle: half of 90 gives 45, then half of
// the remaining 45 gives 67.5. The turn slows as it nears the target.
TEST_F(MotorTest, TurningBlendsTheRotationByTurnSpeedTimesTheFrameDelta) {
  SceneObject& c = creature({0, 5, 0});
  body(c).setUseGravity(false);
  driver->onStep = [&] { motor->rotateToDirection({10, 5, 0}, 25.f); };  // 25 x 0.02 = half way to +X
  steps(1);
  EXPECT_NEAR(c.transform().eulerAngles().y, 45.f, 0.05f);
  steps(1);
  EXPECT_NEAR(c.transform().eulerAngles().y, 67.5f, 0.05f);
}

TEST_F(MotorTest, TurningTowardTheVelocityFacesTheWayItMoves) {
  SceneObject& c = creature({0, 5, 0});
  body(c).setUseGravity(false);
  body(c).setVelocity({-3, 0, 0});
  driver->onStep = [&] { motor->rotateToVelocity(10.f); };
  // At 10 x 0.02 = 0.2 a step, 0.8 of the angle is left each time; after 60 steps almost nothing
  // of the quarter turn to -X remains.
  steps(60);
  EXPECT_NEAR(c.transform().eulerAngles().y, 270.f, 0.5f);
  body(c).setVelocity(Vec3(0.f));  // standing still keeps the facing
  steps(10);
  EXPECT_NEAR(c.transform().eulerAngles().y, 270.f, 0.5f);
}

struct BrakeCase {
  const char* name;
  float maxSpeed;
  float expected;  // speed after one call at 10 along X, deceleration 5, frame delta 0.02
};

class Braking : public MotorTest, public testing::WithParamInterface<BrakeCase> {};

// Braking takes a share of the velocity, 10 x 5 x 0.02 = 1, leaving 9. If that is still above the
// maximum, the same amount is taken again, leaving 8. With a maximum of 9.5 the first brake
// already gets below it, so there is no second one.
TEST_P(Braking, DoublesAboveTheMaximumSpeed) {
  SceneObject& c = creature({0, 5, 0});
  body(c).setUseGravity(false);
  steps(1);
  body(c).setVelocity({10, 0, 0});
  // A speed no case expects, so the test fails if the callback does not run.
  float after = -1;
  driver->onStep = [&] {
    motor->manageSpeed(5.f, GetParam().maxSpeed);
    // Read inside the callback, straight after the call, so it shows the motor's change alone.
    after = body(c).velocity().x;
    driver->onStep = nullptr;
  };
  steps(1);
  EXPECT_NEAR(after, GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(All, Braking,
                         testing::Values(BrakeCase{"BelowTheMaximum", 20.f, 9.f},
                                         BrakeCase{"AboveTheMaximum", 5.f, 8.f},
                                         BrakeCase{"EndsUnderTheMaximum", 9.5f, 9.f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MotorTest, AMotorWithoutABodyWarnsOnceAndDoesNothing) {
  SceneObject& o = engine.createObject("Ghost");
  auto* m = o.addComponent<CharacterMotor>();
  // Without a body moveTo reports not arrived, so a caller does not take the failure for success.
  // The warning is shared with manageSpeed below.
  EXPECT_FALSE(m->moveTo({1, 0, 0}, 10, 0.1f));
  m->manageSpeed(1, 1);
  EXPECT_EQ(engine.log().count("CharacterMotor on \"Ghost\" needs a Rigidbody on the same object; it moves nothing"), 1);
}

}  // namespace
}  // namespace hf::test
