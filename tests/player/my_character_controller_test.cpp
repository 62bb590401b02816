// Tank steering on the character-controller kit: forward and back along the facing at the creature's
// speed, turning on the spot, nothing before a game, keyboard or on-screen joystick by the game
// controller's mobile flag, P pausing only the kit, and the Jump button.
#include <gtest/gtest.h>

#include "platform/physics/character_movement.h"
#include "player/creature_fixture.h"
#include "player/my_character_controller.h"
#include "progression/snake_stats.h"

namespace hf::test {
namespace {

// Builds its own creature instead of calling makeCreature, so `move` stays null here and the base
// helpers that read it, such as stepsUntilGrounded, must not be used. `rb`, `jumps` and `creature`
// are filled in as usual.
class TankTest : public CreatureTest {
 protected:
  MyCharacterController* tank = nullptr;
  GameManager* gm = nullptr;

  void SetUp() override {
    CreatureTest::SetUp();
    ground();
    SceneObject& o = engine.createObject("Player");
    o.transform().setPosition({0, 0.6f, 0});
    // Adding a component to an active object wakes it at once, so the object stays off until all
    // its parts are present and set.
    o.setActive(false);
    auto* cap = o.addComponent<CapsuleCollider>();
    cap->setHeight(1.2f);
    rb = o.addComponent<Rigidbody>();
    o.addComponent<CharacterMovement>();
    tank = o.addComponent<MyCharacterController>();
    tank->angularSpeed = 90.f;
    jumps = o.addComponent<JumpProbe>();  // the creature's own clips hear "Jump"
    jumps->body = rb;
    creature = &o;
    o.setActive(true);
    // The game controller as the steering reads it: only its mobile flag (never started here).
    SceneObject& g = engine.createObject("GameManager");
    g.setActive(false);
    gm = g.addComponent<GameManager>();
    GameManager::Instance = gm;
    gm->mobile = false;
    // The speeds expected below, 6 along the facing, come from this value.
    SnakeStats::speed = 6.f;
    run(0.5);
  }
  void key(Key k, bool down) { input->pushEvent({down ? T::KeyDown : T::KeyUp, k, {}, 0.f, Vec2(0.f), 0}); }
  float yaw() const { return creature->transform().eulerAngles().y; }
};

// Each case holds the axes for a second and compares the turn with angularSpeed times the
// horizontal axis: 0.5 x 90 gives 45 degrees, -1 x 90 gives -90.
TEST_F(TankTest, TheVerticalAxisDrivesAlongTheFacingAndTheHorizontalTurnsOnTheSpot) {
  creature->transform().setEulerAngles({0, 90, 0});  // facing +X
  struct Case {
    float h, v;
    Vec3 desired;
    float degreesASecond;
  } cases[] = {{0, 1, {6, 0, 0}, 0}, {0, -1, {-6, 0, 0}, 0}, {0.5f, 0, {0, 0, 0}, 45}, {-1, 0, {0, 0, 0}, -90}};
  for (const Case& c : cases) {
    axis("Horizontal", c.h);
    axis("Vertical", c.v);
    steps(1);
    const Vec3 d = tank->calcDesiredVelocity();
    EXPECT_NEAR(glm::length(d - c.desired), 0.f, 0.05f) << c.h << " " << c.v;
    const float before = yaw();
    run(1.0);
    float turned = yaw() - before;
    // Yaw wraps at 360, so the difference is brought back into -180 to 180: from 90 to 359 reads
    // as 269 and becomes -91.
    if (turned > 180.f) turned -= 360.f;
    if (turned < -180.f) turned += 360.f;
    EXPECT_NEAR(turned, c.degreesASecond, 1.5f) << c.h << " " << c.v;
    axis("Horizontal", 0);
    axis("Vertical", 0);
    steps(2);  // the last turn asked for has been made
    // The expected velocities assume a facing of +X, so every case has to start from the same pose
    // and at rest.
    creature->transform().setEulerAngles({0, 90, 0});
    creature->transform().setPosition({0, 0.6f, 0});
    rb->setVelocity(Vec3(0.f));
    steps(1);
  }
  axis("Vertical", 1);
  run(1.0);
  EXPECT_NEAR(rb->velocity().x, 6.f, 0.1f) << "the kit reaches the creature's speed";
  EXPECT_NEAR(tank->speed, SnakeStats::speed, 1e-6f);
}

TEST_F(TankTest, BeforeAGameTheCreatureAsksForNoVelocityWhateverTheInput) {
  GameManager::hasGameStarted = false;
  axis("Vertical", 1);
  run(1.0);
  EXPECT_EQ(tank->calcDesiredVelocity(), Vec3(0.f));
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

// No finger touches a joystick here, so with the mobile flag set a held W must leave
// moveDirection.z at exactly 0.
TEST_F(TankTest, TheMobileFlagChoosesTheOnScreenJoystickOverTheKeyboard) {
  struct Case {
    bool mobile;
    bool keysSteer;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    gm->mobile = c.mobile;
    key(Key::W, true);
    steps(2);
    EXPECT_EQ(tank->moveDirection.z, c.keysSteer ? 1.f : 0.f) << c.mobile;
    key(Key::W, false);
    steps(2);
  }
}

// Both axes stay held throughout, so the second P alone has to bring the movement back.
TEST_F(TankTest, PPausesAndUnpausesTheKitButNotTheGame) {
  axis("Vertical", 1);
  axis("Horizontal", 1);
  key(Key::P, true);
  steps(1);
  key(Key::P, false);
  ASSERT_TRUE(tank->pause);
  // Clears the speed gained in the step before the pause, which would otherwise count as movement
  // while paused.
  rb->setVelocity(Vec3(0.f));
  const float before = yaw();
  run(1.0);
  EXPECT_LT(glm::length(Vec3(rb->velocity().x, 0, rb->velocity().z)), 0.05f) << "no movement while paused";
  EXPECT_NEAR(yaw(), before, 0.01f) << "no turning while paused";
  EXPECT_FALSE(GameManager::isPaused);
  key(Key::P, true);
  steps(1);
  key(Key::P, false);
  EXPECT_FALSE(tank->pause);
  run(1.0);
  EXPECT_GT(glm::length(rb->velocity()), 3.f);
}

TEST_F(TankTest, TheJumpButtonJumpsAndPlaysTheJumpClip) {
  input->pushEvent({T::ButtonDown, Key::Unknown, "Jump", 0.f, Vec2(0.f), 0});
  steps(2);
  input->pushEvent({T::ButtonUp, Key::Unknown, "Jump", 0.f, Vec2(0.f), 0});
  steps(1);
  EXPECT_GT(rb->velocity().y, 3.f);
  EXPECT_EQ(jumps->speeds.size(), 1u);
  // Two seconds leave time to land, so a press that still counted would show up as a second entry.
  run(2.0);
  EXPECT_EQ(jumps->speeds.size(), 1u) << "one press, one jump";
}

}  // namespace
}  // namespace hf::test
