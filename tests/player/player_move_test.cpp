// The creature's movement on a real world: the target point follows the camera's heading, the jump
// climbs three stages on landing jumps and forgives a press made just before landing, the floor check
// slides it off steep ground (but not off pushable boxes) and costs at most one ray per checker, the
// enemy bounce, and the repairs made on creation.
#include <gtest/gtest.h>

#include "combat/deal_damage.h"
#include "combat/health.h"
#include "player/creature_fixture.h"

namespace hf::test {
namespace {

class PlayerMoveTest : public CreatureTest {};

TEST_F(PlayerMoveTest, TheTargetPointFollowsTheCameraHeading) {
  ground();
  makeCreature({0, 0.6f, 0});
  struct Case {
    float heading, h, v;
    Vec3 direction;
  } cases[] = {
      {0, 0, 0, {0, 0, 0}},     // no input: the target is the creature itself and the motor does not push
      {0, 0, 1, {0, 0, 1}},     // forward is away from the camera
      {90, 0, 1, {1, 0, 0}},    // a camera looking along +X
      {90, 1, 0, {0, 0, -1}},
      {0, 1, 1, {1, 0, 1}},     // a keyboard diagonal: 1.41 away, pushed as hard as straight ahead
      {180, -1, 0, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    camera->transform().setEulerAngles({20, c.heading, 0});
    axis("Horizontal", c.h);
    axis("Vertical", c.v);
    steps(1);
    const std::string what = "heading " + std::to_string(c.heading) + " h " + std::to_string(c.h) + " v " + std::to_string(c.v);
    EXPECT_NEAR(glm::length(move->inputDirection() - c.direction), 0.f, 1e-4f) << what;
    EXPECT_NEAR(glm::length(move->targetPoint() - (creature->transform().position() + c.direction)), 0.f, 1e-4f) << what;
  }
  camera->transform().setEulerAngles({20, 0, 0});
  axis("Horizontal", 0);
  axis("Vertical", 1);
  run(1.0);
  EXPECT_GT(rb->velocity().z, 5.f) << "it runs the way the camera looks";
  EXPECT_GT(creature->transform().forward().z, 0.95f) << "and turns to face it";
}

TEST_F(PlayerMoveTest, HoldingJumpClimbsThreeStagesOnLandingAndALateJumpStartsAgain) {
  ground();
  makeCreature({0, 0.6f, 0});
  run(0.5);  // settled
  move->JumpPressed();  // the on-screen jump button held: a jump on every landing
  run(5.0);
  move->JumpUnPressed();
  ASSERT_GE(jumps->speeds.size(), 4u);
  EXPECT_EQ(std::vector<float>(jumps->speeds.begin(), jumps->speeds.begin() + 4), (std::vector<float>{5, 6, 7, 7}));
  for (std::size_t i = 1; i < jumps->times.size(); ++i)
    EXPECT_GT(jumps->times[i] - jumps->times[i - 1], 0.9) << "jump " << i
                                                           << " came before landing: the ground under a creature that has just jumped counted again";
  ASSERT_GT(stepsUntilGrounded(), 0);
  run(0.5);
  jumps->speeds.clear();
  tapJump();
  EXPECT_EQ(jumps->speeds, std::vector<float>{5});
  EXPECT_EQ(move->jumpStage(), 0);
}

TEST_F(PlayerMoveTest, AJumpSoonAfterLandingChainsAndALaterOneDoesNot) {
  struct Case {
    int stepsAfterLanding;
    float speed;
  } cases[] = {{1, 6}, {3, 6}, {5, 5}, {10, 5}};  // the press comes one step later: 0.04, 0.08, 0.12, 0.22 s
  ground();
  for (const Case& c : cases) {
    makeCreature({0, 0.6f, 0});
    run(0.5);
    tapJump();
    ASSERT_GT(stepsUntilGrounded(), 0);
    steps(c.stepsAfterLanding - 1);
    jumps->speeds.clear();
    tapJump();
    EXPECT_EQ(jumps->speeds, std::vector<float>{c.speed}) << c.stepsAfterLanding << " steps after landing";
    engine.destroyImmediate(*creature);
  }
}

TEST_F(PlayerMoveTest, APressJustBeforeLandingJumpsOnLanding) {
  struct Case {
    int stepsBefore;  // the press, in steps of 0.02 s before the landing step
    bool jumps;
  } cases[] = {{5, true}, {8, true}, {9, false}, {10, false}};  // the leniency is 0.17 s
  ground();
  makeCreature({0, 3.f, 0});
  const int landing = stepsUntilGrounded();
  ASSERT_GT(landing, 10);
  engine.destroyImmediate(*creature);
  for (const Case& c : cases) {
    makeCreature({0, 3.f, 0});
    steps(landing - c.stepsBefore - 1);
    ASSERT_FALSE(move->isGrounded());
    tapJump();
    steps(c.stepsBefore + 1);
    ASSERT_TRUE(move->isGrounded() || !jumps->speeds.empty());
    EXPECT_EQ(!jumps->speeds.empty(), c.jumps) << c.stepsBefore << " steps before landing";
    if (c.jumps) {
      EXPECT_EQ(jumps->speeds, std::vector<float>{6}) << "it counts as a chained jump: it has just touched down";
    }
    engine.destroyImmediate(*creature);
  }
}

TEST_F(PlayerMoveTest, SteepGroundSlidesAndBlocksJumpingButAPushableBoxOnlyBlocks) {
  struct Case {
    float degrees;
    const char* tag;
    bool slides, jumps;
  } cases[] = {{45, "Untagged", true, false}, {45, "Pushable", false, false}, {30, "Untagged", false, true}};
  for (const Case& c : cases) {
    SceneObject& r = ramp(c.degrees, c.tag);
    if (std::string(c.tag) == "Pushable") r.addComponent<Rigidbody>()->setKinematic(true);
    // A thin creature floating just above the slope: its floor check reaches the ground, its body does not.
    makeCreature({0, 0.64f, 0}, 0.05f);
    rb->setUseGravity(false);
    steps(1);
    const std::string what = std::to_string(c.degrees) + " " + c.tag;
    ASSERT_TRUE(move->isGrounded()) << what;
    EXPECT_NEAR(move->groundSlope(), c.degrees, 0.1f) << what;
    EXPECT_NEAR(rb->velocity().y, c.slides ? -move->slideAmount * 0.02f : 0.f, 1e-3f) << what;
    tapJump();
    EXPECT_EQ(!jumps->speeds.empty(), c.jumps) << what;
    engine.destroyImmediate(*creature);
    engine.destroyImmediate(r);
  }
}

TEST_F(PlayerMoveTest, TheFloorCheckCastsAtMostOneRayPerCheckerAndStopsAtTheFirstHit) {
  ground();
  makeCreature({0, 0.6f, 0});
  run(0.5);
  std::uint64_t before = physics->rayCount();
  steps(50);
  EXPECT_EQ(physics->rayCount() - before, 50u) << "on the ground the first checker finds it: one ray a step";
  rb->setUseGravity(false);
  creature->transform().setPosition({0, 5, 0});
  steps(1);
  before = physics->rayCount();
  steps(50);
  EXPECT_EQ(physics->rayCount() - before, 5u * 50u) << "in the air each of the five checkers casts once";
  EXPECT_FALSE(move->isGrounded());
}

TEST_F(PlayerMoveTest, AMovingOrPushableFloorCarriesTheCreatureByItsFlatSpeed) {
  struct Case {
    const char* tag;
    bool carries;
  } cases[] = {{"MovingPlatform", true}, {"Pushable", true}, {"Untagged", false}};
  for (const Case& c : cases) {
    // A raft drifting at (2, 1, 0) with the creature floating just above it: nothing touches.
    SceneObject& raft = dynamicBox("Raft", {0, 0.5f, 0}, {6, 1, 6});
    raft.setTag(c.tag);
    body(raft).setUseGravity(false);
    makeCreature({0, 1.62f, 0});
    rb->setUseGravity(false);
    steps(1);
    body(raft).setVelocity({2, 1, 0});
    steps(1);
    ASSERT_TRUE(move->isGrounded()) << c.tag;
    EXPECT_EQ(move->floorSpeed(), c.carries ? Vec3(2, 0, 0) : Vec3(0.f)) << c.tag << ": the floor's flat speed";
    // The push (speed x 7.7 x 0.02 s), less one step of braking (7.6 x 0.02 s of it).
    EXPECT_NEAR(rb->velocity().x, c.carries ? 2.f * 7.7f * 0.02f * (1.f - 7.6f * 0.02f) : 0.f, 1e-3f) << c.tag;
    engine.destroyImmediate(*creature);
    engine.destroyImmediate(raft);
  }
}

// An enemy as the movement sees it: it answers "BouncedOn" by bouncing the creature, as enemies do.
class BouncyEnemy : public Component {
  HF_COMPONENT(BouncyEnemy, Component)
 public:
  static void reflect(Reflector& r) { r.method("BouncedOn", &BouncyEnemy::BouncedOn); }
  Ref<PlayerMove> player;
  int bounces = 0;
  void BouncedOn() {
    ++bounces;
    player->Jump(Vec3(0, 10, 0) + Vec3(0, 1.5f, 0) * static_cast<float>(player->onEnemyBounce));
  }
};

TEST_F(PlayerMoveTest, LandingOnAnEnemyBouncesHigherEachTimeInARowAndHurtsIt) {
  TypeRegistry::global().add<BouncyEnemy>();
  ground();
  SceneObject& enemy = staticBox("Enemy", {0, 0.5f, 0}, {2, 1, 2});
  enemy.setTag("Enemy");
  auto* health = enemy.addComponent<Health>();
  health->currentHealth = health->startHealth = 10.f;
  auto* ai = enemy.addComponent<BouncyEnemy>();
  makeCreature({0, 2.5f, 0});
  creature->addComponent<DealDamage>();
  move->awake();  // takes the DealDamage added after it
  ai->player = move;
  run(7.0);
  ASSERT_GE(jumps->speeds.size(), 3u);
  EXPECT_EQ(std::vector<float>(jumps->speeds.begin(), jumps->speeds.begin() + 3), (std::vector<float>{10, 11.5f, 13}));
  EXPECT_EQ(ai->bounces, static_cast<int>(jumps->speeds.size()));
  EXPECT_FLOAT_EQ(health->currentHealth, 10.f - static_cast<float>(ai->bounces)) << "1 damage a landing";
}

TEST_F(PlayerMoveTest, OnCreationItMakesAMissingFloorCheckAndTagsItselfPlayer) {
  SceneObject& o = engine.createObject("Beast");
  o.addComponent<CapsuleCollider>();
  o.addComponent<Rigidbody>();
  o.addComponent<CharacterMotor>();
  PlayerMove* pm = o.addComponent<PlayerMove>();
  EXPECT_EQ(o.tag(), "Player");
  ASSERT_NE(pm->floorChecks.get(), nullptr);
  EXPECT_EQ(pm->floorChecks->name(), "FloorChecks");
  EXPECT_NE(o.findChild("FloorChecks/Check1"), nullptr);
  EXPECT_EQ(pm->floorChecks->transform().position(), o.transform().position());
  EXPECT_TRUE(engine.log().contains("No 'floorChecks' assigned to PlayerMove script, so a single floorcheck has been created"));
  EXPECT_TRUE(engine.log().contains(
      "PlayerMove script assigned to object without the tag 'Player', tag has been assigned automatically"));
}

TEST_F(PlayerMoveTest, WithoutAGameItIsNotSteeredButStillKeepsTrackOfTheGround) {
  ground();
  makeCreature({0, 2.f, 0});
  GameManager::hasGameStarted = false;
  axis("Vertical", 1);
  run(1.0);
  EXPECT_TRUE(move->isGrounded()) << "the physics-step work runs";
  EXPECT_EQ(move->inputDirection(), Vec3(0.f));
  EXPECT_LT(glm::length(Vec3(rb->velocity().x, 0, rb->velocity().z)), 1e-3f);
  tapJump();
  EXPECT_TRUE(jumps->speeds.empty());
}

}  // namespace
}  // namespace hf::test
