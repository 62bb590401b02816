// Enemies: the trigger flags they poll, their set-up warnings, seeing and chasing the creature while
// it is visible, the attack with its push, the enemy multiplier and the 2 s pause, the bounce.
#include <gtest/gtest.h>

#include "combat/go_invisible.h"
#include "gameflow/level_setup.h"
#include "level/enemy_ai.h"
#include "level/level_objects_fixture.h"
#include "level/move_to_points.h"
#include "level/trigger_parent.h"
#include "platform/anim/animator.h"

namespace hf::test {
namespace {

// An enemy standing on the ground at its origin: sight 6 around it, reach 0.9 in front of it, a loop
// path through two waypoints to its left and right.
constexpr const char* kEnemy = R"({"name": "Guard", "tag": "Enemy", "components": [
  {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
  {"type": "Rigidbody", "mass": 3, "constraints": 112},
  {"type": "CharacterMotor"},
  {"type": "AudioSource", "playOnAwake": false},
  {"type": "DealDamage"},
  {"type": "Animator"},
  {"type": "EnemyAI", "sightBounds": "./Sight", "attackBounds": "./Reach", "animatorController": ".", "moveToPointsScript": "."},
  {"type": "MoveToPoints", "movementType": "Loop", "delay": 0.5}],
 "children": [
  {"name": "Sight", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 6}, {"type": "TriggerParent", "tagsToCheck": ["Player"]}]},
  {"name": "Reach", "position": [0, 0.9, 0.7], "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.9}, {"type": "TriggerParent", "tagsToCheck": ["Player"]}]},
  {"name": "WP1", "tag": "Waypoint", "position": [-3, 0, 0]},
  {"name": "WP2", "tag": "Waypoint", "position": [3, 0, 0]}]})";

class EnemyTest : public LevelObjectsTest {
 protected:
  SceneObject* enemy = nullptr;
  void SetUp() override {
    LevelObjectsTest::SetUp();
    placePlayer({0, 0.6f, -30});  // out of sight
    enemy = &make("Guard", kEnemy, {0, 0, 20});
    steps(5);
  }
  EnemyAI& ai() { return *enemy->getComponent<EnemyAI>(); }
  MoveToPoints& path() { return *enemy->getComponent<MoveToPoints>(); }
  TriggerParent& sight() { return *enemy->findChild("Sight")->getComponent<TriggerParent>(); }
  TriggerParent& reach() { return *enemy->findChild("Reach")->getComponent<TriggerParent>(); }
  Vec3 where() { return enemy->transform().position(); }
  // The creature in front of the enemy (+Z of the world from it), `distance` from its centre.
  void playerInFrontAt(float distance) {
    const Vec3 e = where();
    placePlayer({e.x, 0.6f, e.z + distance});
  }
  // The enemy stands still, neither chasing nor walking, and the creature hangs in its reach.
  void playerHeldInReach() {
    ai().chase = false;
    ai().moveToPointsScript = nullptr;
    path().setEnabled(false);
    run(1);  // it comes to rest
    placePlayer(reachPoint());
    playerBody().setConstraints(kFreezeAll);
  }
  // Where the creature stands in the enemy's reach, touching it but not pressed into it.
  Vec3 reachPoint() {
    Vec3 ahead = enemy->findChild("Reach")->transform().position() - where();
    ahead.y = 0.f;
    return where() * Vec3(1, 0, 1) + glm::normalize(ahead) * 1.0f + Vec3(0, 0.6f, 0);
  }
};

TEST_F(LevelObjectsTest, TriggerFlagsCountTheWantedTagsAndClearWhenAnyBodyLeaves) {
  SceneObject& zone = make("Zone", R"({"name": "Zone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2},
                                      {"type": "TriggerParent", "tagsToCheck": ["Player"]}]})", {10, 1, 0});
  SceneObject& any = make("Any", R"({"name": "Any", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 2},
                                    {"type": "TriggerParent"}]})", {-10, 1, 0});
  SceneObject& crate = dynamicBox("Crate", {10, 0.5f, 0});
  TriggerParent& tagged = *zone.getComponent<TriggerParent>();
  TriggerParent& untagged = *any.getComponent<TriggerParent>();
  steps(2);
  EXPECT_FALSE(tagged.collided) << "a crate is not the creature";
  EXPECT_FALSE(tagged.colliding);
  EXPECT_EQ(tagged.hitObject.get(), nullptr);

  placePlayer({10, 0.6f, 0.5f});
  steps(2);
  EXPECT_TRUE(tagged.collided);
  EXPECT_TRUE(tagged.colliding);
  EXPECT_EQ(tagged.hitObject.get(), player);

  // The crate leaves: whatever body left, the flags clear, and the creature that stays sets them again
  // at the next step.
  crate.transform().setPosition({30, 0.5f, 0});
  steps(1);
  EXPECT_FALSE(tagged.collided);
  EXPECT_FALSE(tagged.colliding);
  EXPECT_EQ(tagged.hitObject.get(), nullptr);
  steps(1);
  EXPECT_TRUE(tagged.collided);
  EXPECT_EQ(tagged.hitObject.get(), player);

  // With no tags every body counts as colliding, and none as collided.
  crate.transform().setPosition({-10, 0.5f, 0});
  steps(2);
  EXPECT_TRUE(untagged.colliding);
  EXPECT_FALSE(untagged.collided);
  EXPECT_EQ(untagged.hitObject.get(), &crate);
  EXPECT_FALSE(engine.log().contains("does not have a trigger collider"));
  make("Solid", R"({"name": "Solid", "components": [{"type": "BoxCollider"}, {"type": "TriggerParent"}]})", {0, 5, 0});
  EXPECT_TRUE(engine.log().contains("'TriggerParent' script attached to object which does not have a trigger collider"));
}

TEST_F(LevelObjectsTest, AnEnemySetUpWronglySaysSoAndCarriesOnWithoutThePart) {
  struct Case {
    const char* what;
    const char* json;
    const char* line;
  } cases[] = {
      {"no tag", R"({"name": "E", "components": [{"type": "EnemyAI", "sightBounds": "./S", "attackBounds": "./S"}],
                    "children": [{"name": "S", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "TriggerParent"}]}]})",
       "'EnemyAI' script attached to object without 'Enemy' tag, it has been assign automatically"},
      {"no sight", R"({"name": "E", "tag": "Enemy", "components": [{"type": "EnemyAI"}]})",
       "Assign a trigger with 'TriggerParent' script attached, to 'SightBounds' or enemy will not be able to see"},
      {"no reach", R"({"name": "E", "tag": "Enemy", "components": [{"type": "EnemyAI"}]})",
       "Assign a trigger with 'TriggerParent' script attached, to 'AttackBounds' or enemy will not be able to attack"},
      {"sight without flags", R"({"name": "E", "tag": "Enemy", "components": [{"type": "EnemyAI", "sightBounds": "./S"}],
                                 "children": [{"name": "S"}]})",
       "'TriggerParent' script needs attaching to enemy 'SightBounds'"},
      {"reach without flags", R"({"name": "E", "tag": "Enemy", "components": [{"type": "EnemyAI", "attackBounds": "./S"}],
                                 "children": [{"name": "S"}]})",
       "'TriggerParent' script needs attaching to enemy 'attackBounds'"},
  };
  for (const Case& c : cases) {
    engine.log().clear();
    SceneObject& e = make(std::string("E ") + c.what, c.json, {50, 0, 50});
    EXPECT_TRUE(engine.log().contains(c.line)) << c.what;
    EXPECT_EQ(e.tag(), "Enemy") << c.what;
    steps(2);  // and it runs without the part
    engine.destroyImmediate(e);
  }
}

TEST_F(EnemyTest, ItChasesTheCreatureItSeesAndWalksItsPathOtherwise) {
  EXPECT_TRUE(path().enabled());
  Animator& anim = *enemy->getComponent<Animator>();
  run(0.5);
  EXPECT_FALSE(ai().chasing());
  EXPECT_TRUE(anim.getBool("Moving"));
  EXPECT_GT(glm::length(where() - Vec3(0, 0, 20)), 0.3f) << "it walks its path";

  playerInFrontAt(4.5f);
  const Vec3 seenAt = player->transform().position();
  steps(2);
  EXPECT_TRUE(sight().colliding);
  const float before = glm::length(Vec3(seenAt.x, 0, seenAt.z) - Vec3(where().x, 0, where().z));
  run(0.5);
  EXPECT_TRUE(ai().chasing());
  EXPECT_FALSE(path().enabled()) << "the path waits while it chases";
  EXPECT_TRUE(anim.getBool("Moving"));
  const float after = glm::length(Vec3(seenAt.x, 0, seenAt.z) - Vec3(where().x, 0, where().z));
  EXPECT_LT(after, before - 1.f) << "it closes in";

  // Invisible, the creature is not seen: the enemy goes back to its path at once.
  GoInvisible::isInvisible = true;
  steps(1);
  EXPECT_FALSE(ai().chasing());
  EXPECT_TRUE(path().enabled());
  GoInvisible::isInvisible = false;
  steps(1);
  EXPECT_TRUE(ai().chasing());

  // Out of sight, the same.
  placePlayer({0, 0.6f, -30});
  steps(3);
  EXPECT_FALSE(ai().chasing());
  EXPECT_TRUE(path().enabled());
}

TEST_F(EnemyTest, BeforeTheGameHasStartedItDecidesNothing) {
  GameManager::hasGameStarted = false;
  path().setEnabled(false);  // as the scene left it
  playerInFrontAt(0.8f);
  run(3);
  EXPECT_FALSE(ai().chasing());
  EXPECT_FALSE(path().enabled());
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 1.f) << "no attack";
}

TEST_F(EnemyTest, AnAttackHitsTimesTheMultiplierAndPausesTwoSeconds) {
  playerHeldInReach();
  for (float multiplier : {1.f, 1.4f}) {
    LoadLevelStuff::enemyMultiplier = multiplier;
    ai().attackDmg = 0.1f;
    placePlayer({0, 0.6f, -30});
    run(2.1);  // any pause from the case before is over
    placePlayer(reachPoint());
    playerHealth().currentHealth = 1.f;
    ASSERT_TRUE(ai().attackReady());
    steps(2);
    ASSERT_TRUE(reach().collided) << multiplier;
    EXPECT_FALSE(ai().attackReady());
    EXPECT_NEAR(playerHealth().currentHealth, 1.f - 0.1f * multiplier, 1e-5f) << multiplier;
    // Staying in reach, it is hit again only when the pause is over.
    run(1.9);
    EXPECT_NEAR(playerHealth().currentHealth, 1.f - 0.1f * multiplier, 1e-5f) << multiplier;
    run(0.15);
    EXPECT_NEAR(playerHealth().currentHealth, 1.f - 0.2f * multiplier, 1e-5f) << multiplier;
    playerHealth().currentHealth = 1.f;
  }
}

TEST_F(EnemyTest, TheAttackPushesTheCreatureAwayAndUp) {
  ai().pushForce = 10.f;
  ai().pushHeight = 7.f;
  playerInFrontAt(1.2f);
  steps(1);
  // The hit lands in the frame after the step that saw the creature in reach.
  for (int i = 0; i < 3 && ai().attackReady(); ++i) steps(1);
  ASSERT_FALSE(ai().attackReady());
  const Vec3 v = playerBody().velocity();
  EXPECT_GT(v.y, 5.f);
  EXPECT_GT(v.z, 5.f) << "away from the enemy";
}

TEST_F(EnemyTest, AnInvisibleCreatureInReachIsNotAttacked) {
  GoInvisible::isInvisible = true;
  playerHeldInReach();
  run(3);
  EXPECT_TRUE(reach().collided);
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 1.f);
  EXPECT_TRUE(ai().attackReady());
  GoInvisible::isInvisible = false;
  steps(2);
  EXPECT_LT(playerHealth().currentHealth, 1.f);
}

TEST_F(EnemyTest, ADeadEnemyNeitherThinksNorWalksItsPath) {
  run(0.5);  // walking its path
  ai().setEnabled(false);  // what its Health does during the death sequence
  run(1);    // what speed it had dies away
  const Vec3 at = where();
  placePlayer(reachPoint());
  playerBody().setConstraints(kFreezeAll);
  run(3);
  EXPECT_LT(glm::length(where() - at), 0.05f);
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 1.f);
  ai().setEnabled(true);  // it comes back
  EXPECT_TRUE(ai().attackReady());
  EXPECT_FALSE(ai().dead());
  steps(2);
  EXPECT_LT(playerHealth().currentHealth, 1.f);
}

TEST_F(EnemyTest, ABounceOnACreatureWithoutItsMovementOnlySaysSo) {
  ai().BouncedOn();
  EXPECT_TRUE(engine.log().contains(
      "'Player' tagged object landed on enemy, but without playerMove script attached, is unable to bounce"));
}

}  // namespace
}  // namespace hf::test
