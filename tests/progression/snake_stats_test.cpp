// The creature's stats: reset from the chosen creature, growth per level, the poison unlock at level 3
// exactly, and the companion's stay and rest.
#include <gtest/gtest.h>

#include "combat/flame.h"
#include "gameflow/level_fixture.h"
#include "gameflow/show_info.h"
#include "platform/input/on_screen_controls.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"
#include "settings/xp_settings.h"
#include "shop/item_table.h"
#include "shop/xp_load_data.h"

namespace hf::test {
namespace {

class SnakeStatsTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The companion item as the shop stores it: a stay of 10 s and a rest of 20 s.
    engine.prefs().setFloat("item_Companion_duration", 10.f);
    engine.prefs().setFloat("item_Companion_cooldown", 20.f);
    loadLevel();
    startGame();
    playerHealth().healthSlider = nullptr;  // the creature lives as long as the test needs
  }
  SnakeStats& stats() { return *engine.find("GameManager")->getComponent<SnakeStats>(); }
  LevelUp& bar() { return *engine.find("Level")->getComponent<LevelUp>(); }
  float modelScale() { return engine.find("Player/Models")->transform().localScale().x; }
  SceneObject& companion() {
    SceneObject* c = nullptr;
    engine.forEachObject([&](SceneObject& o) {
      if (!c && o.name() == "Companion") c = &o;
    });
    return *c;
  }
  // One level gained, then a frame for the per-frame checks.
  void levelUp() {
    bar().UpdateLevel(1.f);
    frames(1);
  }
};

TEST_F(SnakeStatsTest, ResetFollowsTheChosenCreature) {
  EXPECT_FLOAT_EQ(stats().startSpeed, 12.f);
  EXPECT_FLOAT_EQ(SnakeStats::speed, 6.f);
  EXPECT_FLOAT_EQ(SnakeStats::bitePower, 0.4f);
  EXPECT_FLOAT_EQ(stats().healthRateDown, 0.05f);
  XPSettings::topSpeed = 20.f;
  XPSettings::hp = 55.f;
  XPSettings::engineTorque = 0.08f;
  SnakeStats::canPoison = true;
  SnakeStats::canGoInvisble = true;
  stats().ResetStats();
  EXPECT_FLOAT_EQ(stats().startSpeed, 20.f);
  EXPECT_FLOAT_EQ(SnakeStats::speed, 10.f);
  EXPECT_FLOAT_EQ(stats().startBitePower, 0.55f);
  EXPECT_FLOAT_EQ(SnakeStats::bitePower, 0.55f);
  EXPECT_FLOAT_EQ(stats().healthRateDown, 0.08f);
  EXPECT_FALSE(SnakeStats::canPoison);
  EXPECT_FALSE(SnakeStats::canGoInvisble);
}

TEST_F(SnakeStatsTest, LevelsTwoToFiveOnlyGrowTheModelAndLevelThreeUnlocksPoisonOnce) {
  const float start = modelScale();
  OnScreenButton& poison = *engine.find("Canvas/Controls")->findChild("PoisonButton")->getComponent<OnScreenButton>();
  ASSERT_FALSE(poison.object().activeSelf());
  levelUp();  // 2
  EXPECT_FALSE(SnakeStats::canPoison);
  levelUp();  // 3
  EXPECT_TRUE(SnakeStats::canPoison);
  EXPECT_TRUE(poison.object().activeSelf());
  EXPECT_TRUE(poison.buttonEnabled());
  EXPECT_EQ(engine.log().count("Unlocking poison"), 1);
  EXPECT_EQ(engine.find("LabelInfo2")->getComponent<ShowInfo>()->text(), "You have unlocked poison");
  levelUp();  // 4
  levelUp();  // 5
  EXPECT_EQ(engine.log().count("Unlocking poison"), 1);
  EXPECT_FLOAT_EQ(modelScale(), start + 4 * stats().growthPerLevel);
  EXPECT_FALSE(companion().activeSelf());
  EXPECT_FLOAT_EQ(SnakeStats::bitePower, 0.4f);
}

TEST_F(SnakeStatsTest, AJumpFromTwoToFourBetweenFramesNeverUnlocksPoison) {
  levelUp();  // 2
  bar().UpdateLevel(1.f);
  bar().UpdateLevel(1.f);  // 4, in the same frame
  frames(5);
  EXPECT_EQ(LevelUp::level, 4);
  EXPECT_FALSE(SnakeStats::canPoison);
  EXPECT_EQ(engine.log().count("Unlocking poison"), 0);
}

TEST_F(SnakeStatsTest, TheCompanionComesAtSixStaysItsDurationAndRestsItsCooldown) {
  for (int i = 0; i < 4; ++i) levelUp();  // 5
  run(2.5);  // let the unlock message go
  levelUp();  // 6
  EXPECT_TRUE(companion().activeSelf());
  EXPECT_FLOAT_EQ(SnakeStats::bitePower, 0.8f);
  EXPECT_EQ(companion().transform().localPosition(), engine.find("Player/CompanionSpot")->transform().localPosition());
  EXPECT_EQ(engine.find("LabelInfo2")->getComponent<ShowInfo>()->text(), "A friendly snake has arrived to help!");
  EXPECT_FALSE(stats().canShowSecondSnake());

  run(5);
  const float scale = modelScale();
  levelUp();  // 7, while it is out: only growth
  EXPECT_FLOAT_EQ(modelScale(), scale + stats().growthPerLevel);
  EXPECT_FLOAT_EQ(SnakeStats::bitePower, 0.8f);

  run(5.1);  // its stay is over
  EXPECT_FALSE(companion().activeSelf());
  EXPECT_FLOAT_EQ(SnakeStats::bitePower, 0.4f);
  EXPECT_TRUE(engine.log().contains("snake waiting 20"));
  levelUp();  // 8, while it rests
  EXPECT_FALSE(companion().activeSelf());
  run(20);
  EXPECT_TRUE(stats().canShowSecondSnake());
  EXPECT_FALSE(companion().activeSelf());  // it comes again only with a level
  levelUp();  // 9
  EXPECT_TRUE(companion().activeSelf());
}

TEST_F(SnakeStatsTest, ACompanionItemOfZeroComesAndGoesWithinAFrameOrTwo) {
  engine.find("GameManager")->getComponent<XPLoadData>()->duration = 0.f;
  engine.find("GameManager")->getComponent<XPLoadData>()->cooldown = 0.f;
  LevelUp::level = 5;
  levelUp();
  frames(2);
  EXPECT_FALSE(companion().activeSelf());
  EXPECT_TRUE(stats().canShowSecondSnake());
  EXPECT_FLOAT_EQ(SnakeStats::bitePower, 0.4f);
}

TEST_F(SnakeStatsTest, GrowthStopsOnceTheModelReachesItsMaximum) {
  SceneObject& model = *engine.find("Player/Models");
  stats().growthPerLevel = 0.5f;  // the class's own growth and maximum
  stats().maxSizeOfSnake = 12.f;
  struct Case {
    float before, after;
  } cases[] = {{11.8f, 12.3f}, {12.f, 12.f}, {13.f, 13.f}, {2.f, 2.5f}};
  for (const Case& c : cases) {
    model.transform().setLocalScale(Vec3(c.before));
    stats().HandleHasLeveledUp();
    EXPECT_FLOAT_EQ(model.transform().localScale().x, c.after) << c.before;
    EXPECT_FLOAT_EQ(model.transform().localScale().z, c.after) << c.before;
  }
}

TEST_F(SnakeStatsTest, TheLevelGrowsItsCreatureEveryLevelButKeepsItInProportion) {
  // The level's creature grows a tenth of its size a level up to twice its size (growing half its
  // size a level, it stood three and a half times its size at level 6, over the middle of the screen).
  ASSERT_FLOAT_EQ(modelScale(), 1.f);
  struct Case {
    int level;
    float scale;
  } cases[] = {{2, 1.1f}, {3, 1.2f}, {6, 1.5f}, {10, 1.9f}, {11, 2.f}};
  int level = 1;
  for (const Case& c : cases) {
    for (; level < c.level; ++level) levelUp();
    EXPECT_NEAR(modelScale(), c.scale, 1e-4f) << "level " << c.level;
  }
  for (; level < 13; ++level) levelUp();
  const float grown = modelScale();
  EXPECT_GE(grown, 2.f - 1e-4f);
  EXPECT_LE(grown, 2.1f + 1e-4f);  // the last step may pass the maximum
  for (; level < 20; ++level) levelUp();
  EXPECT_FLOAT_EQ(modelScale(), grown);
}

TEST_F(SnakeStatsTest, TheItemValuesAreReadFromTheStore) {
  const XPLoadData& item = *engine.find("GameManager")->getComponent<XPLoadData>();
  EXPECT_FLOAT_EQ(item.duration, 10.f);
  EXPECT_FLOAT_EQ(item.cooldown, 20.f);
  EXPECT_FLOAT_EQ(item.damage, 0.f);  // none stored, and the companion's starting damage is 0
  // Nothing stored for the poison yet: its starting values, not 0 (a spit of 0 s would never show).
  const XPLoadData& poison = *engine.find("Player")->getComponent<XPLoadData>();
  EXPECT_FLOAT_EQ(poison.duration, findGameItem("Poison")->startDuration);
  EXPECT_GT(poison.duration, 0.f);
}

}  // namespace
}  // namespace hf::test
