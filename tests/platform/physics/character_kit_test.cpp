// The character-controller kit: a controller that replaces the steps reaches the speed it asks for on
// flat ground, turns on the spot, pauses its movement and rotation, and crouches.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/base_character_controller.h"
#include "platform/physics/character_movement.h"

namespace hf::test {
namespace {

// Tank steering as a game controller does it: forward along its facing, turning by the x input.
class TankController : public BaseCharacterController {
  HF_COMPONENT(TankController, BaseCharacterController)
 public:
  static void reflect(Reflector& r) { Base::reflect(r); }
  Vec3 input{0.f};
  // Counts the calls to handleInput, which lets the pause test see that input is still being read
  // while nothing moves.
  int inputs = 0;
  // Copies the test's input into moveDirection, which the two overrides below read; they see a new
  // input only after this has run.
  void handleInput() override {
    ++inputs;
    moveDirection = input;
  }
  // Only z drives, so side input alone asks for zero velocity and the body turns in place. A
  // negative z backs up without turning round.
  Vec3 calcDesiredVelocity() override { return transform().forward() * speed * moveDirection.z; }
  void updateRotation() override {
    Rigidbody* rb = body();
    // Degrees for this step: full side input at 90 degrees a second and a 0.02 s step gives 1.8.
    const float yaw = moveDirection.x * angularSpeed * time().deltaTime();
    // Multiplying on the right applies the yaw in the body's own frame, on top of its present
    // rotation.
    rb->moveRotation(rb->rotation() * quatFromEulerDegrees({0, yaw, 0}));
  }
};

class KitTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ground();
    SceneObject& o = engine.createObject("Creature");
    // Slightly above the standing height of 1, so the capsule starts clear of the ground and
    // settles; most tests therefore run for a moment before they measure.
    o.transform().setPosition({0, 1.05f, 0});
    // Forward speed can then be read straight from velocity x, and sideways drift from z.
    o.transform().setEulerAngles({0, 90, 0});  // facing +X
    o.addComponent<CapsuleCollider>();
    o.addComponent<Rigidbody>();
    movement = o.addComponent<CharacterMovement>();
    tank = o.addComponent<TankController>();
    tank->speed = 6.f;
    tank->angularSpeed = 90.f;
    creature = &o;
  }
  SceneObject* creature = nullptr;
  CharacterMovement* movement = nullptr;
  TankController* tank = nullptr;
};

TEST_F(KitTest, AskingForSixUnitsASecondAlongItsFacingReachesItOnFlatGround) {
  tank->input = {0, 0, 1};
  run(1.5);
  EXPECT_TRUE(movement->isGrounded());
  const Vec3 v = body(*creature).velocity();
  EXPECT_NEAR(v.x, 6.f, 0.05f);
  EXPECT_NEAR(v.z, 0.f, 0.05f);
  EXPECT_NEAR(creature->transform().position().y, 1.f, 0.05f);  // standing, not sinking or tipping
  // Facing is unchanged, so reversing shows up as -6 on the same axis.
  tank->input = {0, 0, -1};
  run(1.5);
  EXPECT_NEAR(body(*creature).velocity().x, -6.f, 0.05f);
}

TEST_F(KitTest, SideInputAloneTurnsOnTheSpotAtTheAngularSpeed) {
  run(0.5);
  tank->input = {1, 0, 0};
  const float before = creature->transform().eulerAngles().y;
  run(1.0);
  // The yaw goes from 90 to 180, well short of the wrap at 360, so a plain difference works. The 4
  // degree tolerance allows about two steps of 1.8.
  EXPECT_NEAR(creature->transform().eulerAngles().y - before, 90.f, 4.f);
  EXPECT_LT(glm::length(Vec3(body(*creature).velocity().x, 0, body(*creature).velocity().z)), 0.05f);
}

TEST_F(KitTest, PauseStopsMovementAndRotationButNotTheInputStep) {
  run(0.5);
  tank->pause = true;
  // Asks for driving and turning together, so a pause that blocked only one of them would fail one
  // of the checks below.
  tank->input = {1, 0, 1};
  const Vec3 at = creature->transform().position();
  const float yaw = creature->transform().eulerAngles().y;
  const int inputs = tank->inputs;
  run(1.0);
  EXPECT_GT(tank->inputs, inputs);
  EXPECT_NEAR(glm::length(creature->transform().position() - at), 0.f, 0.02f);
  EXPECT_NEAR(creature->transform().eulerAngles().y, yaw, 1e-3f);
  tank->pause = false;
  run(0.5);
  // The input was left set during the pause, so movement must resume from it without a new
  // request.
  EXPECT_GT(glm::length(creature->transform().position() - at), 0.5f);
}

TEST_F(KitTest, CrouchingLowersTheCapsuleAndKeepsTheFeetDown) {
  run(0.5);
  auto* cap = creature->getComponent<CapsuleCollider>();
  const float feet = cap->bounds().min().y;
  tank->crouch = true;
  run(0.5);
  EXPECT_TRUE(movement->isCrouching());
  EXPECT_NEAR(cap->height(), movement->crouchingHeight, 1e-5f);
  // Shrinking the height about a fixed centre would lift the feet by half the difference, so the
  // centre has to come down with it.
  EXPECT_NEAR(cap->bounds().min().y, feet, 0.05f);
  tank->crouch = false;
  run(0.5);
  EXPECT_NEAR(cap->height(), 2.f, 1e-5f);
}

TEST_F(KitTest, JumpingNeedsGround) {
  run(0.5);
  EXPECT_FALSE(movement->jumped());
  tank->jump = true;
  // One step only, because jumped() tells about the latest step and would be missed after a longer
  // run.
  steps(1);
  EXPECT_TRUE(movement->jumped());
  tank->jump = false;
  EXPECT_GT(body(*creature).velocity().y, 4.f);
  run(0.3);
  EXPECT_FALSE(movement->isGrounded());
  EXPECT_GT(creature->transform().position().y, 1.5f);
  tank->jump = true;  // in the air: no jump
  steps(1);
  // The request is still set, but without ground the flag goes back to false instead of keeping
  // the earlier jump.
  EXPECT_FALSE(movement->jumped());
  tank->jump = false;
}

}  // namespace
}  // namespace hf::test
