// The invisibility power: 11 s with the sound and the see-through shimmer, 3 s more unseen, the
// button back 3 s later; a second press does nothing; the keyboard path; a game over ends a use.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/go_invisible.h"
#include "player/bite_fixture.h"
#include "progression/snake_stats.h"

namespace hf::test {
namespace {

class InvisibleTest : public BiteTest {
 protected:
  GoInvisible& power() { return *object("Player").getComponent<GoInvisible>(); }
  InvisibleShimmer& shimmer() { return *object("Player").getComponent<InvisibleShimmer>(); }
  OnScreenButton& button() { return *object("Canvas/Controls/InvisibleButton").getComponent<OnScreenButton>(); }
  // The renderers of the creature's model as shown now.
  std::vector<MeshRenderer*> model() {
    return engine.find("Player/Models")->getComponentsInChildren<MeshRenderer>();
  }
  bool soundOn() { return audio->isPlaying("Invisible"); }
};

TEST_F(InvisibleTest, OnePressHidesFor14SecondsWithTheEffectFor11AndTheButtonComesBackAt17) {
  const std::vector<MeshRenderer*> parts = model();
  ASSERT_FALSE(parts.empty());
  std::vector<Color> colours;
  for (MeshRenderer* m : parts) colours.push_back(m->color);
  ASSERT_TRUE(button().buttonEnabled());

  power().GoInvisiblePressed();
  frames(1);
  EXPECT_TRUE(GoInvisible::isInvisible);
  EXPECT_TRUE(shimmer().showing());
  EXPECT_TRUE(soundOn());
  EXPECT_FALSE(button().buttonEnabled());
  for (MeshRenderer* m : parts) EXPECT_LE(m->color.w, 0.5f);
  // It shimmers: the see-through parts do not hold one look.
  const float first = parts[0]->color.w;
  float lowest = first, highest = first;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    lowest = std::min(lowest, parts[0]->color.w);
    highest = std::max(highest, parts[0]->color.w);
  }
  EXPECT_GT(highest - lowest, 0.1f);

  const int playsOfTheSound = static_cast<int>(std::count(audio->playedEvents().begin(), audio->playedEvents().end(), "Invisible"));
  EXPECT_EQ(playsOfTheSound, 1);
  run(4);
  power().GoInvisiblePressed();  // a second press in the first 14 s: nothing
  EXPECT_EQ(std::count(audio->playedEvents().begin(), audio->playedEvents().end(), "Invisible"), playsOfTheSound)
      << "the sound does not start again";
  run(5.9);                      // 11 s after the press
  EXPECT_TRUE(shimmer().showing());
  run(0.1);
  EXPECT_FALSE(shimmer().showing());
  EXPECT_FALSE(soundOn());
  EXPECT_TRUE(GoInvisible::isInvisible);
  for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->color, colours[i]);
  run(2.9);
  EXPECT_TRUE(GoInvisible::isInvisible);
  run(0.15);  // 14 s
  EXPECT_FALSE(GoInvisible::isInvisible);
  EXPECT_FALSE(button().buttonEnabled());
  run(2.9);
  EXPECT_FALSE(button().buttonEnabled());
  run(0.15);  // 17 s
  EXPECT_TRUE(button().buttonEnabled());

  // Nothing of the second press is left over: a new press hides for its whole 14 s with its effect for
  // 11, and its button comes back 17 s after it, not when a use begun by the second press would end.
  power().GoInvisiblePressed();
  frames(1);
  ASSERT_TRUE(GoInvisible::isInvisible);
  for (int second = 1; second <= 13; ++second) {
    run(1);
    EXPECT_TRUE(GoInvisible::isInvisible) << second << " s after the new press";
    EXPECT_EQ(shimmer().showing(), second < 11) << second << " s after the new press";
    EXPECT_FALSE(button().buttonEnabled()) << second << " s after the new press";
  }
  run(1.1);
  EXPECT_FALSE(GoInvisible::isInvisible);
  run(3);
  EXPECT_TRUE(button().buttonEnabled());
}

TEST_F(InvisibleTest, TheOnScreenButtonAndTheKeyboardTurnItOnWhereEachBelongs) {
  struct Case {
    const char* how;
    bool key;  // the keyboard's "Invisible" key, else the on-screen button
    Platform platform;
    bool started;
    bool hides;
  };
  for (const Case& c : {Case{"key on a desktop", true, Platform::Desktop, true, true},
                        Case{"key on a Mac", true, Platform::MacOS, true, true},
                        Case{"key on a phone", true, Platform::Android, true, false},
                        Case{"key before the game", true, Platform::Desktop, false, false},
                        Case{"button on a phone", false, Platform::IOS, true, true}}) {
    SCOPED_TRACE(c.how);
    input->setPlatform(c.platform);
    GameManager::hasGameStarted = c.started;
    frames(1);
    if (c.key) pressKey(Key::R);
    else press("Invisible");
    EXPECT_EQ(GoInvisible::isInvisible, c.hides);
    EXPECT_EQ(SnakeStats::canGoInvisble, c.started && !c.hides);  // shut while the power rests
    // Back to ready for the next case.
    power().stopAllRoutines();
    shimmer().DontInvisible();
    GoInvisible::isInvisible = false;
    button().setButtonEnabled(true);
  }
}

TEST_F(InvisibleTest, TheKeyWaitsForTheButtonsRestToo) {
  pressKey(Key::R);
  ASSERT_TRUE(GoInvisible::isInvisible);
  run(14.2);
  ASSERT_FALSE(GoInvisible::isInvisible);
  pressKey(Key::R);  // unseen time is over, but the power still rests
  EXPECT_FALSE(GoInvisible::isInvisible);
  run(3);
  pressKey(Key::R);
  EXPECT_TRUE(GoInvisible::isInvisible);
}

TEST_F(InvisibleTest, AGameOverEndsAUseSoThatAContinuedGameIsSeenAgain) {
  power().GoInvisiblePressed();
  run(2);
  object("Player").setActive(false);
  EXPECT_FALSE(GoInvisible::isInvisible);
  EXPECT_FALSE(soundOn());
  EXPECT_TRUE(button().buttonEnabled());
  gm().ContinueGame();
  frames(1);
  EXPECT_FALSE(shimmer().showing());
  for (MeshRenderer* m : model()) EXPECT_FLOAT_EQ(m->color.w, 1.f);
  power().GoInvisiblePressed();
  EXPECT_TRUE(GoInvisible::isInvisible);
}

TEST_F(InvisibleTest, ANewLevelStartsVisible) {
  GoInvisible::isInvisible = true;
  loadLevel();
  EXPECT_FALSE(GoInvisible::isInvisible);
}

}  // namespace
}  // namespace hf::test
