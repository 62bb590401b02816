// Coins, checkpoints, the goal, the place where the creature cannot live, and the debug overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gameflow/count_down.h"
#include "level/level_objects_fixture.h"
#include "level/pickups.h"
#include "level/trigger_parent.h"
#include "platform/render/render_system.h"
#include "backends/headless/null_renderer.h"
#include "settings/xp_settings.h"
#include "support/temp_dir.h"

namespace hf::test {
namespace {

// A coin 1 up at its origin, touched within 0.6, with a pick-up radius of 4.
constexpr const char* kCoin = R"({"name": "Coin", "tag": "Coin", "components": [
  {"type": "MeshRenderer", "mesh": "cylinder"}, {"type": "SphereCollider", "radius": 0.6}, {"type": "Coin", "collectSound": "Coin"}],
 "children": [{"name": "Radius", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 4},
                                                {"type": "TriggerParent", "tagsToCheck": ["Player"]}]}]})";

// Parks the creature at z = -40, far outside the pick-up radii of 4 and 7 used below, so nothing
// made near the origin reacts until a test moves it there with placePlayer.
class PickupTest : public LevelObjectsTest {
 protected:
  void SetUp() override {
    LevelObjectsTest::SetUp();
    placePlayer({0, 0.6f, -40});
  }
};

TEST_F(PickupTest, ACoinSpinsThenFliesToTheCreatureWithinItsRadiusAndNeverLetsGo) {
  SceneObject& coin = make("Coin", kCoin, {0, 1, 0});
  Coin& c = *coin.getComponent<Coin>();
  // kCoin leaves isTrigger out for this collider and sets it only on the child's, so a true here
  // comes from the Coin component.
  EXPECT_TRUE(coin.getComponent<SphereCollider>()->isTrigger()) << "its own collider is made a trigger";
  const Quat before = coin.transform().rotation();
  run(0.5);
  EXPECT_FALSE(c.attracted());
  EXPECT_NE(coin.transform().rotation(), before) << "it spins";
  EXPECT_EQ(coin.transform().position(), Vec3(0, 1, 0));

  // The creature comes within the radius, hanging where it is: the coin comes to it.
  placePlayer({3.5f, 0.6f, 0});
  // Frozen, the creature neither falls nor gets pushed, so the gap stays about 3.52 (3.5 across,
  // 0.4 down), inside the radius of 4 but well outside the 0.6 that collects.
  playerBody().setConstraints(kFreezeAll);
  steps(2);
  EXPECT_TRUE(c.attracted());
  // It leaves the radius at once; the coin follows all the same.
  placePlayer({9.f, 0.6f, 0});
  // At x = 9 the creature is more than twice the radius away, so movement from here on can only
  // come from an attraction that outlasts the overlap.
  steps(3);
  EXPECT_GT(coin.transform().position().x, 0.5f) << "still flying to the creature";
  // The coin began about 9.01 from this point, so a distance below 9 means it has closed in and
  // not merely moved.
  EXPECT_LT(glm::length(coin.transform().position() - Vec3(9, 0.6f, 0)), 9.f);
  run(2);
  // A collected coin is switched off, not destroyed, which is why the reference can still be
  // asked.
  EXPECT_FALSE(coin.activeSelf()) << "it reached the creature and was collected";
}

TEST_F(PickupTest, ACoinCollectedWithTheBarAtAThirdFillsIt) {
  SceneObject& clock = engine.createObject("CountDown");
  CountDown& countDown = *clock.addComponent<CountDown>();
  GameManager::unlimitedTime = true;  // only the coin changes the bar
  countDown.StartCount();
  SceneObject& overlay = engine.createObject("Overlay");
  GUIManager& gui = *overlay.addComponent<GUIManager>();
  SceneObject& coin = make("Coin", kCoin, {0, 1, 10});
  // Set after StartCount and before the coin is touched, so the rise to full is measured from a
  // known low value.
  CountDown::count = 0.3f;
  steps(1);
  EXPECT_EQ(gui.coinsInLevel(), 1);
  // The creature lands 0.4 below the coin's centre, within its own 0.6 collider, so it is
  // collected by touch without a flight first.
  placePlayer({0, 0.6f, 10});
  steps(2);
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_EQ(gui.coinsCollected, 1);
  // Only a lower bound holds at this moment: collecting may leave the bar above 1, and the
  // countdown's next tick is what brings it to exactly 1.
  EXPECT_GE(CountDown::count, 1.f);
  run(1);  // the countdown's next tick
  EXPECT_FLOAT_EQ(CountDown::count, 1.f);
  // Collected once: nothing more comes of it.
  run(1);
  // The creature still stands where the coin was, so a second collection would show up as a count
  // of 2.
  EXPECT_EQ(gui.coinsCollected, 1);
}

TEST_F(PickupTest, ACoinWithoutARadiusGetsOneOfSevenForTheCreatureOnly) {
  // Neither a tag nor a child with a trigger is given, so both the tag and the "Bounds" child
  // checked below must be added by the Coin itself.
  SceneObject& coin = make("Bare Coin", R"({"name": "Bare Coin", "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Coin"}]})",
                           {0, 1, 0});
  EXPECT_EQ(coin.tag(), "Coin");
  EXPECT_TRUE(engine.log().contains("'Coin' script attached to object not tagged 'Coin', tag added automatically"));
  EXPECT_TRUE(engine.log().contains("No pickup radius 'bounds' trigger attached to coin: Bare Coin, one has been added automatically"));
  SceneObject* bounds = coin.findChild("Bounds");
  ASSERT_NE(bounds, nullptr);
  const auto* sphere = bounds->getComponent<SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_FLOAT_EQ(sphere->radius(), 7.f);
  EXPECT_EQ(bounds->getComponent<TriggerParent>()->tagsToCheck, std::vector<std::string>{"Player"});
  // A crate rolling by is not the creature.
  dynamicBox("Crate", {5, 0.5f, 0});
  // The crate sits about 5 from the coin, inside the radius of 7, so only the tag filter on
  // "Player" keeps the coin still.
  run(0.5);
  EXPECT_FALSE(coin.getComponent<Coin>()->attracted());
  // A distance of about 6 lies between kCoin's radius of 4 and the added one of 7, so attraction
  // here also proves the larger size.
  placePlayer({6, 0.6f, 0});
  steps(2);
  EXPECT_TRUE(coin.getComponent<Coin>()->attracted());
}

TEST_F(PickupTest, ACheckpointPassedDecidesWhereADeathWithRespawnPutsTheCreature) {
  playerHealth().respawn = true;
  steps(1);  // the creature's Health has started where it stands
  make("Checkpoint", R"({"name": "Checkpoint", "components": [{"type": "BoxCollider", "size": [4, 3, 1]}, {"type": "Checkpoint"}]})",
       {20, 1, 0});
  EXPECT_TRUE(engine.log().contains(
      "'Checkpoint' script attached to object without the 'Respawn' tag, tag has been assigned automatically"));
  steps(1);
  // Died before passing it: back where the creature started.
  playerHealth().Death();
  // With no checkpoint passed, the respawn position is still the one Health took on its first
  // step, at z = -40.
  EXPECT_EQ(player->transform().position(), Vec3(0, 0.6f, -40));
  placePlayer({20, 0.6f, 0});
  steps(2);
  // The creature leaves the checkpoint before dying, so being found there afterwards can only be
  // the work of the respawn.
  placePlayer({40, 0.6f, 30});
  steps(1);
  // Emptied by hand so that the full 1 read below is seen to be restored by Death.
  playerHealth().currentHealth = 0.f;
  playerHealth().Death();
  // The respawn point is the checkpoint's own position, at height 1, and not the 0.6 at which the
  // creature passed through it.
  EXPECT_EQ(player->transform().position(), Vec3(20, 1, 0));
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 1.f);
  EXPECT_EQ(playerBody().velocity(), Vec3(0.f));
}

TEST_F(PickupTest, ACheckpointWithoutTheCreaturesHealthSaysSo) {
  engine.destroy(*player->getComponent<Health>());
  // A destroyed component goes at the end of a frame, so one step must pass before the checkpoint
  // is made and looks for Health.
  steps(1);
  // The "Respawn" tag is already given, which keeps the tag message out of this case.
  make("Checkpoint", R"({"name": "Checkpoint", "tag": "Respawn", "components": [{"type": "BoxCollider"}, {"type": "Checkpoint"}]})", {20, 1, 0});
  steps(1);
  EXPECT_TRUE(engine.log().contains("For Checkpoint to work, the Player needs 'Health' script attached"));
}

TEST_F(PickupTest, DeepWaterSendsACreatureThatComesBackToItsCheckpoint) {
  // The box covers z from 25 to 35 and reaches up to y = 1, so a creature at height 0.6 is inside
  // it.
  make("Riverbed", R"({"name": "Riverbed", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}, {"type": "DeathZone"}]})", {0, 0.5f, 30});
  steps(2);
  // Without respawn set it is left alone.
  placePlayer({0, 0.6f, 30});
  steps(2);
  EXPECT_LT(glm::length(player->transform().position() - Vec3(0, 0.6f, 30)), 0.5f);
  placePlayer({0, 0.6f, 10});
  // The creature spends two steps outside the zone, so the next placement is a fresh entry made
  // with respawn switched on.
  steps(2);
  playerHealth().respawn = true;
  // Written directly in place of passing a checkpoint; it differs from the start position, so the
  // two cannot be confused.
  playerHealth().respawnPos = {5, 1, -5};
  placePlayer({0, 0.6f, 31});
  steps(2);
  // The tolerance leaves room for the creature to begin falling from y = 1 in the steps after it
  // is sent back.
  EXPECT_LT(glm::length(player->transform().position() - Vec3(5, 1, -5)), 0.3f);
}

// Adds a project on disk with its own build list, and a goal whose volume spans x from -3 to 3, z
// from 37 to 43 and y from 0 to 30. The creature must stay in it for 2 s.
class GoalTest : public PickupTest {
 protected:
  Goal* goal = nullptr;
  void SetUp() override {
    PickupTest::SetUp();
    // A build of two scenes: the loader and the one after the level.
    namespace fs = std::filesystem;
    const std::string root = makeTempDir("hf-goal-");
    fs::create_directories(root + "/scenes");
    fs::create_directories(root + "/templates");
    // The order in this list is the build index: "Loader" is 0 and "Next" is 1, the value the
    // goal's nextLevelIndex refers to.
    std::ofstream(root + "/scenes/scenes.json") << R"({"scenes": ["Loader", "Next"]})";
    std::ofstream(root + "/scenes/Loader.json") << R"({"objects": []})";
    std::ofstream(root + "/scenes/Next.json") << R"({"objects": []})";
    std::string error;
    ASSERT_TRUE(engine.scenes().open(root, error)) << error;
    SceneObject& g = make("Goal", R"({"name": "Goal", "components": [{"type": "BoxCollider", "size": [6, 30, 6], "center": [0, 15, 0]},
                                      {"type": "Goal", "lift": 80, "loadDelay": 2, "nextLevelIndex": 1}]})", {0, 0, 40});
    goal = g.getComponent<Goal>();
  }
  // The goal has sent the game on: the loader is the scene now.
  bool loading() { return engine.scenes().activeSceneName() == "Loader"; }
};

TEST_F(GoalTest, ItLiftsWhatIsInsideAndLoadsTheNextSceneThroughTheLoaderOnceTheCreatureHasStayed) {
  ASSERT_EQ(engine.scenes().buildIndex("Next"), 1) << "the test's build list";
  SceneObject& crate = dynamicBox("Crate", {2, 0.5f, 40});
  placePlayer({0, 0.6f, 40});
  run(1);
  EXPECT_GT(crate.transform().position().y, 1.f) << "lifted";
  EXPECT_GT(player->transform().position().y, 1.5f) << "the creature too";
  EXPECT_NEAR(goal->timeInside(), 1.f, 0.05f);
  EXPECT_FALSE(loading());
  // This brings the stay to about 1.95 s, just short of the delay; the 0.1 s after it crosses 2 s.
  run(0.95);
  EXPECT_FALSE(loading());
  run(0.1);
  EXPECT_TRUE(loading());
  // The goal leaves the target's name here while the loader is the active scene, so the test
  // checks the request and not the arrival in "Next".
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "Next");
}

TEST_F(GoalTest, LeavingTheGoalStartsItsTimeAgain) {
  placePlayer({0, 0.6f, 40});
  run(1.5);
  placePlayer({0, 0.6f, 20});
  steps(2);
  // Leaving clears the time instead of pausing it. Had the 1.5 s been kept, the second stay would
  // pass 2 s after another half second.
  EXPECT_FLOAT_EQ(goal->timeInside(), 0.f);
  placePlayer({0, 0.6f, 40});
  run(1.5);
  EXPECT_FALSE(loading()) << "1.5 s again is not 2";
  run(0.6);
  EXPECT_TRUE(loading());
}

TEST_F(GoalTest, AGoalPointingPastTheBuildListSaysSoOnceAndStays) {
  // The build list holds only indices 0 and 1. Three seconds inside outlasts the 2 s delay, so no
  // load here means the goal refused and was not still waiting.
  goal->nextLevelIndex = 9;
  placePlayer({0, 0.6f, 40});
  run(3);
  EXPECT_FALSE(loading());
  EXPECT_TRUE(engine.log().contains("Goal: there is no scene of build index 9"));
}

TEST_F(PickupTest, TheOverlayShowsTheCreaturesHealthAndTheCubes) {
  auto& render = engine.addSystem(std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderer>(&engine.log(), Vec2(1280, 720), "test")));
  make("Coin", kCoin, {0, 1, 10});
  make("Coin 2", kCoin, {0, 1, 14});
  SceneObject& overlay = engine.createObject("Overlay");
  GUIManager& gui = *overlay.addComponent<GUIManager>();
  playerHealth().currentHealth = 0.75f;
  // The overlay takes its total of 2 coins in this step; the collected count is set afterwards,
  // and the second step draws both.
  steps(1);
  gui.coinsCollected = 1;
  steps(1);
  std::vector<std::string> texts;
  // The frame's UI list may hold other kinds of command, so only the texts are gathered, in
  // drawing order.
  for (const UiCommand& c : render.frame().ui)
    if (c.kind == UiCommand::Kind::Text) texts.push_back(c.text);
  if (GUIManager::shownInThisBuild())
    EXPECT_EQ(texts, (std::vector<std::string>{"Health: 0.75", "Cubes: 1 / 2"}));
  else
    EXPECT_TRUE(texts.empty()) << "a release build shows no overlay";
}

}  // namespace
}  // namespace hf::test
