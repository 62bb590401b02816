// The experience bar: carried-over experience, one level per call at most, the banner and the event
// in subscription order; and the stepwise drain of RemoveHealthSlow.
#include <gtest/gtest.h>

#include "gameflow/level_fixture.h"
#include "progression/level_up.h"

namespace hf::test {
namespace {

class LevelUpTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    loadLevel();
    // The drain test counts on running time: its three-second waits stretch while the game is
    // paused.
    gm().UnPauseGame();
  }
  // Looked up on each call rather than kept, so it still finds the right bar after a test loads
  // the level again.
  LevelUp& bar() { return *engine.find("Level")->getComponent<LevelUp>(); }
  float shown() { return engine.find("Level")->getComponent<Slider>()->value(); }
};

TEST_F(LevelUpTest, ALevelSceneStartsAtLevelOneWithAnEmptyBar) {
  EXPECT_EQ(LevelUp::level, 1);
  EXPECT_FLOAT_EQ(shown(), 0.f);
  EXPECT_EQ(labelText("Canvas/HUD/Level/LevelLabel"), "LVL 1");
}

TEST_F(LevelUpTest, ExperienceBeyondAFullBarCarriesOverButOneCallRaisesOneLevel) {
  // 0.5 + 0.6 makes 1.1, so one level is gained and 0.1 stays. 2.5 onto an empty bar also pays a
  // single level, and the 1.5 left over is cut to a full bar of 1.
  struct Case {
    float before, added, after;
    int levels;
  } cases[] = {{0.5f, 0.5f, 0.f, 1}, {0.5f, 0.6f, 0.1f, 1}, {0.f, 2.5f, 1.f, 1}, {0.2f, 0.3f, 0.5f, 0}, {0.f, 0.f, 0.f, 0}};
  for (const Case& c : cases) {
    // Bring the bar to `before` from empty without passing a level.
    while (bar().experience() > 0.f) bar().UpdateLevel(1.f - bar().experience());
    if (c.before > 0.f) bar().UpdateLevel(c.before);
    // Read only now because emptying the bar can itself raise the level: from 0.1 the loop adds
    // 0.9 and fills it.
    const int level = LevelUp::level;
    bar().UpdateLevel(c.added);
    EXPECT_NEAR(bar().experience(), c.after, 1e-5f) << c.before << " + " << c.added;
    EXPECT_NEAR(shown(), c.after, 1e-5f);
    EXPECT_EQ(LevelUp::level - level, c.levels) << c.before << " + " << c.added;
    EXPECT_EQ(labelText("Canvas/HUD/Level/LevelLabel"), "LVL " + std::to_string(LevelUp::level));
  }
}

TEST_F(LevelUpTest, AFullBarRaisesTheLevelWithAnyPositiveExperienceNext) {
  bar().UpdateLevel(2.5f);
  ASSERT_FLOAT_EQ(bar().experience(), 1.f);
  const int level = LevelUp::level;
  bar().UpdateLevel(0.01f);
  EXPECT_EQ(LevelUp::level, level + 1);
  EXPECT_NEAR(bar().experience(), 0.01f, 1e-6f);
}

TEST_F(LevelUpTest, TheThirdDefaultKillRaisesTheLevelAndShowsTheBanner) {
  for (int i = 0; i < 2; ++i) bar().UpdateLevel(0.4f);
  EXPECT_EQ(LevelUp::level, 1);
  // Reached through the canvas because the banner is still inactive, and findChild returns
  // inactive children too.
  EXPECT_FALSE(object("Canvas").findChild("LevelUpPanel")->activeSelf());
  bar().UpdateLevel(0.4f);
  EXPECT_EQ(LevelUp::level, 2);
  EXPECT_NEAR(bar().experience(), 0.2f, 1e-5f);
  EXPECT_TRUE(object("Canvas").findChild("LevelUpPanel")->activeSelf());
}

TEST_F(LevelUpTest, SubscribersHearEachLevelInTheOrderTheySubscribed) {
  // Both lambdas refer to this local, so both subscriptions have to end before the test returns.
  std::vector<std::string> heard;
  auto a = LevelUp::subscribeHasLeveledUp([&] { heard.push_back("a"); });
  auto b = LevelUp::subscribeHasLeveledUp([&] { heard.push_back("b"); });
  bar().UpdateLevel(1.f);
  LevelUp::unsubscribeHasLeveledUp(a);
  bar().UpdateLevel(1.f);
  // Half a bar raises no level, so nothing is heard; the second "b" comes from the full bar before
  // it.
  bar().UpdateLevel(0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
  LevelUp::unsubscribeHasLeveledUp(b);
  EXPECT_FALSE(b);
}

// The level is static and would outlive the scene, so loading a level has to put it back to 1.
TEST_F(LevelUpTest, ANewLevelSceneStartsAgainAtLevelOne) {
  bar().UpdateLevel(1.f);
  bar().UpdateLevel(1.f);
  ASSERT_EQ(LevelUp::level, 3);
  loadLevel();
  EXPECT_EQ(LevelUp::level, 1);
}

TEST_F(LevelUpTest, RemoveHealthSlowTakesATenthAtOnceAndEveryThreeSeconds) {
  SceneObject& o = engine.createObject("Rotting Log");
  Health* h = o.addComponent<Health>();
  h->currentHealth = 1.f;
  o.addComponent<RemoveHealthSlow>();
  frames(1);
  EXPECT_NEAR(h->currentHealth, 0.9f, 1e-5f);
  EXPECT_TRUE(engine.log().contains("removing healthRotting Log"));
  run(3.05);
  EXPECT_NEAR(h->currentHealth, 0.8f, 1e-5f);
  run(3.1);
  EXPECT_NEAR(h->currentHealth, 0.7f, 1e-5f);
  gm().PauseGame();  // the waits stretch with the time scale
  // Unpaused, nine seconds would take three more tenths.
  run(9);
  EXPECT_NEAR(h->currentHealth, 0.7f, 1e-5f);
}

}  // namespace
}  // namespace hf::test
