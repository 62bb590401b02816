// The countdown: ticks, clamping, the buzzer and the game over it brings, the drain during play and
// the unlimited-time choice.
#include <gtest/gtest.h>

#include "gameflow/level_fixture.h"

namespace hf::test {
namespace {

// Runs the level on simulated time and follows the countdown from a full bar of 1 down to the game
// over. The tests share the static CountDown::count: some write it directly to set up a state,
// then run long enough for a tick to clamp it, show it on the slider or end the game. The
// countdown tests load the level first, because clock and bar reach into the scene. The toggle
// tests at the end cover the stored choice behind GameManager::unlimitedTime.
class CountDownTest : public LevelTest {
 protected:
  CountDown& clock() { return *CountDown::Instance.get(); }
  float bar() { return object("Canvas/HUD/CountDownBar").getComponent<Slider>()->value(); }
};

TEST_F(CountDownTest, TheGameStartsTheClockAtAFullBar) {
  loadLevel();
  EXPECT_FALSE(clock().ticking());
  startGame();
  EXPECT_TRUE(clock().ticking());
  EXPECT_NEAR(CountDown::count, 1.f, 0.01f);
  EXPECT_FALSE(CountDown::hasPlayedBuzzer);
}

TEST_F(CountDownTest, PlayTakesTimeOffAtTheSetRate) {
  loadLevel();
  playerHealth().healthSlider = nullptr;  // only the clock can end this game
  startGame();
  run(15.1);
  // 15 s of a 60 s bar, give or take a tick.
  EXPECT_NEAR(CountDown::count, 0.75f, 0.01f);
  EXPECT_NEAR(bar(), CountDown::count, 0.01f);
  // A pause has to hold the count still: 30 s of running would otherwise take half of the 60 s
  // bar.
  gm().PauseGame();
  const float paused = CountDown::count;
  run(30);
  EXPECT_NEAR(CountDown::count, paused, 1e-4f);
}

TEST_F(CountDownTest, UnlimitedTimeKeepsTheBarFull) {
  loadLevel();
  GameManager::unlimitedTime = true;
  playerHealth().healthSlider = nullptr;
  startGame();
  run(20);
  EXPECT_FLOAT_EQ(CountDown::count, 1.f);
  EXPECT_TRUE(clock().ticking());
}

TEST_F(CountDownTest, TheNextTickClampsWhatCoinsAndKillsPutBack) {
  loadLevel();
  // With the drain off, a tick changes the count only by clamping it, so the results below can be
  // compared exactly.
  GameManager::unlimitedTime = true;
  gm().UnPauseGame();
  clock().StartCount();
  run(1.05);  // past the first tick
  struct Case {
    float before, added, afterTick;
  } cases[] = {{0.5f, 1.f, 1.f}, {0.9f, 0.2f, 1.f}, {0.3f, 0.2f, 0.5f}};
  for (const Case& c : cases) {
    CountDown::count = c.before;
    // TimeUpdate adds without a limit, so 0.5 + 1 stands at 1.5 until the next tick brings it down
    // to 1; 0.3 + 0.2 is within range and stays 0.5.
    clock().TimeUpdate(c.added);
    EXPECT_FLOAT_EQ(CountDown::count, c.before + c.added);
    run(0.35);
    EXPECT_FLOAT_EQ(CountDown::count, c.afterTick) << c.before << " + " << c.added;
    EXPECT_FLOAT_EQ(bar(), c.afterTick);
  }
}

TEST_F(CountDownTest, AnEmptyClockBuzzesOnceStopsAndEndsTheGameASecondLater) {
  loadLevel();
  playerHealth().healthSlider = nullptr;
  startGame();
  // Emptied after the start, because starting the game fills the bar.
  CountDown::count = 0.f;
  run(1.05);  // the first tick comes 1 s after the start
  EXPECT_EQ(countOf(audio->playedEvents(), "AlternativeSound"), 1);
  EXPECT_TRUE(CountDown::hasPlayedBuzzer);
  EXPECT_FALSE(clock().ticking());
  EXPECT_TRUE(engine.log().contains("Game over"));
  // The buzzer and the end of the game are separate steps: the game still counts as started here,
  // ends within the next 1.1 s, and its screen is up 3.2 s after that.
  EXPECT_TRUE(GameManager::hasGameStarted);
  run(1.1);
  EXPECT_FALSE(GameManager::hasGameStarted);
  run(3.2);
  EXPECT_EQ(ui().gameOverScreensShown(), 1);
  // Time added after the clock stopped does not restart it.
  CountDown::count = 1.f;
  run(2);
  EXPECT_FALSE(clock().ticking());
  EXPECT_EQ(countOf(audio->playedEvents(), "AlternativeSound"), 1);
}

TEST_F(CountDownTest, AnEmptyClockBeforeAnyGameEndsNothing) {
  loadLevel();
  gm().UnPauseGame();  // time runs, but no game has started
  clock().StartCount();
  // A count below zero is treated as empty, just like zero: the buzzer sounds, but with no game
  // started there is no game over screen.
  CountDown::count = -0.5f;
  run(3);
  EXPECT_EQ(countOf(audio->playedEvents(), "AlternativeSound"), 1);
  EXPECT_EQ(ui().gameOverScreensShown(), 0);
  EXPECT_EQ(engine.log().count("ShOW BANNER"), 0);
}

class UnlimitedTimeTest : public LevelTest {
 protected:
  // A settings panel with the unlimited-time toggle.
  SceneObject& makeToggle() {
    SceneObject& o = engine.createObject("UnlimitedTimeToggle");
    o.addComponent<Toggle>();
    // Adding this component is enough to apply the stored choice: the tests read the toggle and
    // the flag straight afterwards, without running a frame.
    o.addComponent<UnlimitedTime>();
    return o;
  }
};

TEST_F(UnlimitedTimeTest, TheStoredChoiceShowsOnTheToggle) {
  struct Case {
    bool stored;
    int value;
    bool on;
  } cases[] = {{false, 0, false}, {true, 1, true}, {true, 0, false}, {true, 2, false}};
  // Only a stored 1 turns unlimited time on; a missing value, 0 and 2 all read as off.
  for (const Case& c : cases) {
    engine.prefs().deleteAll();
    if (c.stored) engine.prefs().setInt("UnlimitedTime", c.value);
    // The flag starts out opposite to the expected value, so the check passes only if the
    // component writes it.
    GameManager::unlimitedTime = !c.on;
    SceneObject& o = makeToggle();
    EXPECT_EQ(GameManager::unlimitedTime, c.on) << c.value;
    EXPECT_EQ(o.getComponent<Toggle>()->isOn(), c.on);
    engine.destroyImmediate(o);
  }
}

TEST_F(UnlimitedTimeTest, ToggleStoresTheChoice) {
  SceneObject& o = makeToggle();
  Toggle* t = o.getComponent<Toggle>();
  // The toggle is moved without a notification, so the explicit call to Toggle is what stores the
  // new state.
  t->setIsOnWithoutNotify(true);
  o.getComponent<UnlimitedTime>()->Toggle();
  EXPECT_TRUE(GameManager::unlimitedTime);
  EXPECT_EQ(engine.prefs().getInt("UnlimitedTime"), 1);
  t->setIsOnWithoutNotify(false);
  o.getComponent<UnlimitedTime>()->Toggle();
  EXPECT_FALSE(GameManager::unlimitedTime);
  EXPECT_EQ(engine.prefs().getInt("UnlimitedTime"), 0);
}

}  // namespace
}  // namespace hf::test
