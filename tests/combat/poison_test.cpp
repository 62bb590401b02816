// The poison spit in the level: locked until level 3; a press winds up 1.3 s, shows the cloud for the
// poison item's stored duration and rests its cooldown; the zone takes the item's damage every frame
// from the press until the cloud ends; the keyboard path. Trees burn and score once; the cloud sets
// them alight; the shop's fire effect.
#include <gtest/gtest.h>

#include "combat/breakable_props.h"
#include "gameflow/show_info.h"
#include "player/bite_fixture.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"
#include "shop/xp_load_data.h"

namespace hf::test {
namespace {

class PoisonTest : public BiteTest {
 protected:
  // The poison item as the shop stored it: 2 s of cloud, 3 s of rest, 0.01 of health a frame.
  void beforeLoad() override {
    engine.prefs().setFloat("item_Poison_duration", 2.f);
    engine.prefs().setFloat("item_Poison_cooldown", 3.f);
    engine.prefs().setFloat("item_Poison_damage", 0.01f);
  }
  OnScreenButton& button() { return *object("Canvas/Controls/PoisonButton").getComponent<OnScreenButton>(); }
  SceneObject& cloud() { return object("Player/PoisonCloud"); }
};

TEST_F(PoisonTest, TheSpitIsLockedUntilLevelThreeAndThenRunsItsStoredTimes) {
  SceneObject& victim = target("Victim", mouth(), 100.f);
  press("Spit");
  EXPECT_FALSE(flame().isFlaming);  // locked
  LevelUp& bar = *engine.find("Level")->getComponent<LevelUp>();
  bar.UpdateLevel(1.f);
  bar.UpdateLevel(1.f);
  frames(1);
  ASSERT_TRUE(SnakeStats::canPoison);
  ASSERT_TRUE(button().buttonEnabled());

  press("Spit");
  EXPECT_TRUE(flame().isFlaming);
  EXPECT_FALSE(button().buttonEnabled());
  run(1.2);
  EXPECT_FALSE(cloud().activeSelf());  // winding up, but already hurting
  EXPECT_LT(healthOf(victim).currentHealth, 100.f - 0.3f);
  run(0.15);
  EXPECT_TRUE(cloud().activeSelf());
  EXPECT_TRUE(engine.log().contains("Poison duration 2"));
  press("Spit");  // during the poison: nothing
  run(1.8);
  EXPECT_TRUE(flame().isFlaming);
  run(0.2);
  EXPECT_FALSE(flame().isFlaming);
  EXPECT_FALSE(cloud().activeSelf());
  EXPECT_TRUE(engine.log().contains("Poison cooldown 3"));
  const float after = healthOf(victim).currentHealth;
  press("Spit");  // resting: nothing
  run(2.7);
  EXPECT_FALSE(flame().isFlaming);
  EXPECT_FALSE(button().buttonEnabled());
  EXPECT_FLOAT_EQ(healthOf(victim).currentHealth, after);
  run(0.3);
  EXPECT_TRUE(button().buttonEnabled());
  press("Poison");  // the on-screen button's name works too
  EXPECT_TRUE(flame().isFlaming);
}

TEST_F(PoisonTest, TheZoneLosesTheItemsDamageEveryFrameBehindNoKinematicBody) {
  SceneObject& open = target("Open", mouth() + Vec3(-0.4f, 0, 0), 100.f);
  frames(1);
  SceneObject& shield = target("Shield", mouth() + Vec3(0, 0, 0), 100.f, true);
  frames(1);
  SceneObject& hidden = target("Hidden", mouth() + Vec3(0.4f, 0, 0), 100.f);
  frames(1);
  ASSERT_EQ(zone().currentTarget.size(), 3u);
  flame().SetButtonActive();
  flame().BreatheFire();
  frames(30);
  EXPECT_NEAR(healthOf(open).currentHealth, 100.f - 30 * 0.01f, 1e-3f);  // per frame, not per second
  EXPECT_FLOAT_EQ(healthOf(shield).currentHealth, 100.f);
  EXPECT_FLOAT_EQ(healthOf(hidden).currentHealth, 100.f);
}

TEST_F(PoisonTest, TheKeyboardSpitsOnlyOnDesktopsAndOnlyOnceUnlocked) {
  struct Case {
    Platform platform;
    bool unlocked;
    bool spits;
  };
  for (const Case& c : {Case{Platform::Desktop, true, true}, Case{Platform::MacOS, true, true},
                        Case{Platform::Android, true, false}, Case{Platform::IOS, true, false},
                        Case{Platform::Desktop, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    input->setPlatform(c.platform);
    if (c.unlocked) flame().SetButtonActive();
    pressKey(Key::F);
    EXPECT_EQ(flame().isFlaming, c.spits);
    // Back to locked and idle for the next case.
    flame().stopAllRoutines();
    flame().isFlaming = false;
    button().object().setActive(false);
  }
}

TEST_F(PoisonTest, AnUnlockedButFrozenLevelTakesNoPressBeforeTheGameStarts) {
  flame().SetButtonActive();
  GameManager::hasGameStarted = false;
  press("Spit");
  press("Poison");
  EXPECT_FALSE(flame().isFlaming);
}

TEST_F(BiteTest, ATreeBurnsForSevenTenthsOfASecondThenScoresOnceAGame) {
  SceneObject& tree = *engine.instantiate(*engine.scenes().findTemplate("BurnableTree"), {-20, 0, 20});
  frames(1);
  BurnTree& burn = *tree.getComponent<BurnTree>();
  audio->clearPlayedEvents();
  scoreHolder().score = 0;
  burn.Burn();
  EXPECT_EQ(countOf(audio->playedEvents(), "Fire"), 1);
  run(0.6);  // seven waits of 0.1 s, each ending on a frame
  EXPECT_EQ(scoreHolder().score, 0);
  EXPECT_FALSE(burn.hasScored);
  run(0.4);
  EXPECT_EQ(scoreHolder().score, 10);
  EXPECT_EQ(engine.find("LabelInfo")->getComponent<ShowInfo>()->text(), "Tree - 10 points");
  EXPECT_TRUE(burn.hasScored);
  run(1.0);
  burn.Burn();  // again: only the sound
  run(1.0);
  EXPECT_EQ(scoreHolder().score, 10);
  EXPECT_EQ(countOf(audio->playedEvents(), "Fire"), 2);
}

TEST_F(BiteTest, ATreeWithoutTheInfoTextNeverScores) {
  object("LabelInfo").setActive(false);
  SceneObject& tree = *engine.instantiate(*engine.scenes().findTemplate("BurnableTree"), {-20, 0, 20});
  frames(1);
  scoreHolder().score = 0;
  tree.getComponent<BurnTree>()->Burn();
  run(1.0);
  EXPECT_EQ(scoreHolder().score, 0);
  EXPECT_FALSE(tree.getComponent<BurnTree>()->hasScored);
}

TEST_F(BiteTest, ThePoisonCloudSetsTheTreesItTouchesAlightAndLeavesThemCharred) {
  SceneObject& near = *engine.instantiate(*engine.scenes().findTemplate("BurnableTree"), mouth() + Vec3(0, -0.6f, 2.f));
  SceneObject& far = *engine.instantiate(*engine.scenes().findTemplate("BurnableTree"), mouth() + Vec3(0, -0.6f, 12.f));
  frames(2);
  EXPECT_FALSE(near.findChild("Fire")->activeSelf());  // the cloud is not out
  scoreHolder().score = 0;
  object("Player/PoisonCloud").setActive(true);
  frames(2);
  EXPECT_TRUE(near.findChild("Fire")->activeSelf());
  EXPECT_FALSE(near.findChild("Crown")->activeSelf());
  EXPECT_TRUE(near.findChild("BurntCrown")->activeSelf());
  EXPECT_FALSE(far.findChild("Fire")->activeSelf());
  EXPECT_TRUE(far.findChild("Crown")->activeSelf());
  run(1.0);
  EXPECT_EQ(scoreHolder().score, 10);
  run(2.1);  // the fire shows for 3 s
  EXPECT_FALSE(near.findChild("Fire")->activeSelf());
  EXPECT_TRUE(near.findChild("BurntCrown")->activeSelf());
}

TEST_F(BiteTest, TheFireEffectShowsForGoodOrForThreeSeconds) {
  SceneObject& holder = engine.createObject("Shop Fire");
  SceneObject& particle = engine.createObject("Flames", &holder);
  particle.setActive(false);
  FireFXController& fx = *holder.addComponent<FireFXController>();
  fx.particle = &particle;
  fx.ParticleOn(false);
  EXPECT_TRUE(particle.activeSelf());
  run(2.9);
  EXPECT_TRUE(particle.activeSelf());
  run(0.2);
  EXPECT_FALSE(particle.activeSelf());
  fx.ParticleOn(true);
  run(10);
  EXPECT_TRUE(particle.activeSelf());
  fx.ParticleOff();
  EXPECT_FALSE(particle.activeSelf());
  fx.ParticleOn(false);
  fx.ParticleOn(true);  // the later call decides
  run(4);
  EXPECT_TRUE(particle.activeSelf());
}

}  // namespace
}  // namespace hf::test
