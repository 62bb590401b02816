// The courses played: an enemy on its rounds sees the creature, chases it, hits it with a push, pauses,
// and loses it when it turns invisible; a coin fills the time bar; deep water sends the creature back
// to its last checkpoint, the camera's water filter showing while it sinks; the goal lifts it, shows what
// the game earned and sends it on through the loader; a critter of the level's spawner lives until it is bitten.
#include <gtest/gtest.h>

#include "combat/go_invisible.h"
#include "gameflow/count_down.h"
#include "level/course_fixture.h"
#include "level/critters.h"
#include "level/enemy_ai.h"
#include "level/move_to_points.h"
#include "level/pickups.h"
#include "platform/physics/collider.h"
#include "platform/input/input_types.h"
#include "player/eat_person.h"
#include "settings/xp_settings.h"

namespace hf::test {
namespace {

class CoursePlayTest : public CourseTest {
 protected:
  SceneObject& named(const std::string& name) {
    SceneObject* o = engine.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0.f, a.z - b.z)); }
};

TEST_F(CoursePlayTest, AnEnemyOnItsRoundsChasesTheCreatureItSeesHitsItPausesAndLosesItWhenItHides) {
  playCourse("Level2");
  SceneObject& watchman = named("Watchman Square");
  EnemyAI& ai = *watchman.getComponent<EnemyAI>();
  MoveToPoints& rounds = *watchman.getComponent<MoveToPoints>();
  const Vec3 post = watchman.transform().position();
  run(4);
  EXPECT_FALSE(ai.chasing()) << "the creature is far off";
  EXPECT_GT(flatDistance(watchman.transform().position(), post), 2.f) << "it walks its rounds";
  EXPECT_TRUE(rounds.enabled());

  // The creature stands 6 m off it: it is seen and chased.
  const Vec3 e = watchman.transform().position();
  placePlayer({e.x, e.y + 0.7f, e.z - 6.f});
  playerBody().setConstraints(kFreezeAll);  // it stands its ground
  const float seenFrom = flatDistance(watchman.transform().position(), at());
  run(0.6);
  EXPECT_TRUE(ai.chasing());
  EXPECT_FALSE(rounds.enabled());
  EXPECT_LT(flatDistance(watchman.transform().position(), at()), seenFrom - 0.5f) << "closing in";

  // It reaches the creature and hits it once, then pauses.
  const float full = playerHealth().currentHealth;
  double hitAt = -1;
  for (int i = 0; i < 30 * 5 && hitAt < 0; ++i) {
    frames(1);
    if (playerHealth().currentHealth < full) hitAt = engine.time().time();
  }
  ASSERT_GE(hitAt, 0) << "it never hit";
  EXPECT_NEAR(playerHealth().currentHealth, full - ai.attackDmg * 1.4f, 1e-4f);
  EXPECT_FALSE(ai.attackReady());
  const float once = playerHealth().currentHealth;
  run(1.8);
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, once) << "the 2 s pause";

  // Hidden, the creature is neither chased nor hit: the enemy sees it is gone as soon as its pause ends.
  object("Player").getComponent<GoInvisible>()->GoInvisiblePressed();
  run(0.4);
  EXPECT_FALSE(ai.chasing());
  EXPECT_TRUE(rounds.enabled()) << "back to its rounds";
  run(4);
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, once);
}

TEST_F(CoursePlayTest, TheAttackPushesTheCreatureAway) {
  playCourse("Level1");
  SceneObject& farmer = named("Farmer East");
  EnemyAI& ai = *farmer.getComponent<EnemyAI>();
  ai.moveToPointsScript = nullptr;
  farmer.getComponent<MoveToPoints>()->setEnabled(false);
  ai.chase = false;
  run(1);
  const Vec3 reach = ai.attackBounds->transform().position();
  placePlayer(reach);
  for (int i = 0; i < 10 && ai.attackReady(); ++i) frames(1);
  ASSERT_FALSE(ai.attackReady());
  const Vec3 v = playerBody().velocity();
  EXPECT_GT(v.y, 2.f) << "up";
  Vec3 away = reach - farmer.transform().position();
  away.y = 0;
  EXPECT_GT(glm::dot(Vec3(v.x, 0, v.z), glm::normalize(away)), 2.f) << "and away";
}

TEST_F(CoursePlayTest, ACoinFillsTheTimeBar) {
  playCourse("Level1");
  SceneObject& coin = named("Coin 3");
  CountDown::count = 0.3f;
  const Vec3 c = coin.transform().position();
  placePlayer({c.x + 4.f, c.y, c.z});  // within its pull, not touching it
  run(0.1);
  EXPECT_TRUE(coin.getComponent<Coin>()->attracted());
  run(2);
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_FLOAT_EQ(CountDown::count, 1.f);
  EXPECT_EQ(engine.find("Overlay")->getComponent<GUIManager>()->coinsCollected, 1);
}

TEST_F(CoursePlayTest, DeepWaterSendsTheCreatureBackToItsLastCheckpointWithTheWaterFilterShowingAsItSinks) {
  playCourse("Level1");
  SceneObject& checkpoint = named("Checkpoint Riverside");
  const Vec3 flag = checkpoint.transform().position();
  placePlayer(flag + Vec3(0, 1, 0));
  run(0.5);
  EXPECT_EQ(playerHealth().respawnPos, flag);
  // Into the river, well away from the bridge and the raft.
  SceneObject& bed = named("Riverbed 7");
  const Vec3 over = bed.transform().position() + Vec3(0, 7, 0);
  placePlayer(over);
  Image& filter = *object("Canvas/WaterFilter").getComponent<Image>();
  bool filtered = false;
  bool back = false;
  for (int i = 0; i < 30 * 6 && !back; ++i) {
    frames(1);
    filtered = filtered || filter.enabled();
    back = glm::length(at() - flag) < 1.5f;
  }
  EXPECT_TRUE(filtered) << "the camera went under the water";
  EXPECT_TRUE(back) << "at the checkpoint again";
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 1.f);
  EXPECT_TRUE(GameManager::hasGameStarted) << "the game goes on";
  run(2);
  EXPECT_FALSE(filter.enabled()) << "out of the water, the filter is off";
}

TEST_F(CoursePlayTest, ACreatureThatDrownsAsItsGameEndsIsSeenFromAboveTheWater) {
  playCourse("Level1");
  SceneObject& bed = named("Riverbed 7");
  placePlayer(bed.transform().position() + Vec3(0, 7, 0));
  // Its health runs out over the river: the game ends and it sinks, no longer saved by the checkpoint.
  run(0.3);
  SceneObject& creature = player();  // it is switched off with the game-over screen
  playerHealth().setEnabled(false);
  gm().GameOver();
  Image& filter = *object("Canvas/WaterFilter").getComponent<Image>();
  SceneObject& camera = object("Main Camera");
  float surface = -1e9f;
  for (SceneObject* w : engine.findAllWithTag("Water")) {
    const Bounds b = w->getComponent<Collider>()->bounds();
    const Vec3 c = camera.transform().position();
    if (c.x >= b.min().x && c.x <= b.max().x && c.z >= b.min().z && c.z <= b.max().z) surface = b.max().y;
  }
  ASSERT_GT(surface, -1e9f) << "the camera is over the river";
  float lowest = 1e9f;
  bool filtered = false;
  for (int i = 0; i < 30 * 8; ++i) {  // the ending and the game-over screen
    frames(1);
    lowest = std::min(lowest, camera.transform().position().y);
    filtered = filtered || filter.enabled();
  }
  EXPECT_LT(creature.transform().position().y, surface - 2.f) << "the creature sank";
  EXPECT_GE(lowest, surface) << "the camera never went under";
  EXPECT_FALSE(filtered);
  EXPECT_EQ(ui().gameOverScreensShown(), 1);
}

TEST_F(CoursePlayTest, TheGoalLiftsTheCreatureShowsWhatTheGameEarnedAndSendsTheGameOnThroughTheLoader) {
  playCourse("Level2");
  Goal& goal = *all<Goal>().front();
  const Vec3 g = goal.transform().position();
  placePlayer(g + Vec3(0, 1, 0));
  run(1);
  EXPECT_GT(at().y, g.y + 1.5f) << "lifted";
  EXPECT_EQ(engine.scenes().activeSceneName(), "BuildLevel1");
  EXPECT_FALSE(object("Canvas/GoalPanel").activeSelf());
  run(2);
  // The results panel first: the game has ended and the player reads what it earned.
  EXPECT_EQ(engine.scenes().activeSceneName(), "BuildLevel1");
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_TRUE(object("Canvas/GoalPanel").activeInHierarchy());
  EXPECT_TRUE(object("Canvas/GameOverScores").activeInHierarchy());
  EXPECT_FALSE(object("Canvas/Controls").activeSelf());
  run(goal.resultsTime - 0.5);
  EXPECT_EQ(engine.scenes().activeSceneName(), "BuildLevel1");
  run(0.6);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Loader");
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, engine.scenes().buildList()[static_cast<std::size_t>(1)]);
}

TEST_F(CoursePlayTest, AGameFinishedAtTheGoalCountsItsScoreOnceAsAGameOverWouldAndSaysSo) {
  playCourse("Level1");
  engine.prefs().setInt("Player.Money", 100);
  engine.prefs().setInt("score", 30);
  scoreHolder().score = 45;
  GameManager::scoreMultiplier = 2;  // a continued game
  Goal& goal = *all<Goal>().front();
  placePlayer(goal.transform().position() + Vec3(0, 1, 0));
  run(3);
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_EQ(engine.prefs().getInt("Player.Money"), 100 + 90);
  EXPECT_EQ(engine.prefs().getInt("score"), 90);
  const auto line = [&](const char* name) {
    return object(std::string("Canvas/GameOverScores/") + name).getComponent<TextEffect>()->text();
  };
  EXPECT_EQ(line("ScoreLine"), "SCORE : 90");
  EXPECT_EQ(line("BestLine"), "HIGH SCORE : 90");
  EXPECT_EQ(line("CoinsLine"), "COINS: 90");
  run(goal.resultsTime + 0.2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Loader");
  EXPECT_EQ(engine.prefs().getInt("Player.Money"), 100 + 90) << "credited once";
}

TEST_F(CoursePlayTest, ACritterOfTheLevelsSpawnerWandersUntilTheCreatureBitesIt) {
  playCourse("Level1");
  CritterBehavior* critter = nullptr;
  for (int i = 0; i < 30 * 6 && !critter; ++i) {
    frames(1);
    auto found = all<CritterBehavior>();
    if (!found.empty()) critter = found.front();
  }
  ASSERT_NE(critter, nullptr) << "the spawners released none";
  Ref<SceneObject> body(&critter->object());
  const Vec3 from = body->transform().position();
  run(1.5);
  EXPECT_GT(flatDistance(body->transform().position(), from), 0.2f) << "it wanders";
  // It stands still a moment, and the creature's jaws close on it (hidden from the farmer who walks by).
  GoInvisible::isInvisible = true;
  const float speed = critter->moveSpeed;
  critter->moveSpeed = 0.f;
  critter->turnSpeed = 0.f;
  const Vec3 here = body->transform().position();
  const Vec3 mouth = engine.find("Player/BiteZone")->transform().localPosition();
  placePlayer({here.x - mouth.x, here.y + 0.62f, here.z - mouth.z});
  player().transform().setRotation(Quat(1, 0, 0, 0));
  run(0.2);
  input->pushEvent({InputEvent::Type::ButtonDown, Key::Unknown, "Bite", 0.f, Vec2(0.f), 0});
  frames(1);
  input->pushEvent({InputEvent::Type::ButtonUp, Key::Unknown, "Bite", 0.f, Vec2(0.f), 0});
  run(0.8);
  ASSERT_TRUE(body);
  Health& h = *body->getComponent<Health>();
  EXPECT_TRUE(h.dead);
  critter->moveSpeed = speed;
  const Vec3 dead = body->transform().position();
  run(3);
  ASSERT_TRUE(body) << "a bitten critter waits to come back; it is not removed";
  EXPECT_EQ(body->transform().position(), dead) << "it wanders no more";
}

TEST_F(CoursePlayTest, AVillagerSwallowedOnItsRoundsLeavesTheJawsFreeForTheNextBite) {
  playCourse("Level1");
  GoInvisible::isInvisible = true;
  run(1);
  SceneObject& baker = named("Person Baker");
  const Vec3 mouth = engine.find("Player/BiteZone")->transform().localPosition();
  const Vec3 b = baker.transform().position();
  player().transform().setRotation(Quat(1, 0, 0, 0));
  placePlayer({b.x - mouth.x, b.y + 0.62f, b.z - mouth.z});
  run(0.5);
  ASSERT_TRUE(baker.getComponent<EatPerson>()->eaten()) << "it walked into the jaws";
  run(3);  // munched and gone
  // A box in the jaws now is bitten as if the baker had never been there.
  SceneObject* box = engine.instantiate(*engine.scenes().findTemplate("WoodenBox"), at() + mouth + Vec3(0, -0.1f, 0));
  ASSERT_NE(box, nullptr);
  Health& h = *box->getComponent<Health>();
  h.currentHealth = h.startHealth = 5.f;
  run(1.2);  // a box takes bites from its second second
  input->pushEvent({InputEvent::Type::ButtonDown, Key::Unknown, "Bite", 0.f, Vec2(0.f), 0});
  frames(1);
  input->pushEvent({InputEvent::Type::ButtonUp, Key::Unknown, "Bite", 0.f, Vec2(0.f), 0});
  run(0.8);
  EXPECT_LT(h.currentHealth, 5.f);
}

}  // namespace
}  // namespace hf::test
