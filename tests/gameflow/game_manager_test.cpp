// The game controller in the level: waiting, starting, pausing, ending, continuing, best score, and
// leaving the level.
#include <gtest/gtest.h>

#include "platform/input/standard_input.h"

#include "gameflow/level_fixture.h"
#include "platform/prefs/memory_pref_store.h"
#include "settings/configuration_director.h"
#include "settings/xp_settings.h"

namespace hf::test {
namespace {

// Plays the level through its buttons and the controller's own methods, then checks what they
// leave behind: time scale, flags, panel alphas, ads, sounds, stored score and money. Most tests
// load the level, start the game and then take the step in question, since a pause or an ending
// means little before a start. Delays are checked by running the engine to just before and just
// after they fall due. The flags and the score multiplier are statics shared by all tests here, so
// they do not belong to one loaded level.
class GameManagerTest : public LevelTest {};

TEST_F(GameManagerTest, LevelWaitsBehindItsStartPanel) {
  loadLevel();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), Time::kPausedScale);
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_EQ(engine.time().targetFrameRate(), 30);
  EXPECT_EQ(GameManager::scoreMultiplier, 1);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/StartPanel"), 1.f);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/HUD"), 0.f);
  run(5);
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_GT(playerHealth().currentHealth, 0.999f);  // the drain stands still with the level
}

TEST_F(GameManagerTest, StartButtonStartsAndTheGameCountsAsStartedATenthLater) {
  loadLevel();
  ASSERT_TRUE(click("StartButton"));
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_EQ(countOf(ads->calls(), "showBanner"), 1);
  EXPECT_TRUE(engine.log().contains("show and hide banner in 30 secs"));
  EXPECT_EQ(countOf(audio->playedEvents(), "Track1"), 1);
  EXPECT_EQ(labelText("Canvas/HUD/ScoreLabel"), "SCORE : 0");
  EXPECT_EQ(labelText("Canvas/HUD/BestLabel"), "Best : 0");
  EXPECT_FLOAT_EQ(alphaOf("Canvas/HUD"), 1.f);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/StartPanel"), 0.f);
  EXPECT_TRUE(object("Canvas/Controls").activeSelf());
  // The click starts time but not yet the game. The flag is still false after 0.05 s and true
  // after 0.15 s, which brackets the tenth of a second.
  run(0.05);
  EXPECT_FALSE(GameManager::hasGameStarted);
  run(0.1);
  EXPECT_TRUE(GameManager::hasGameStarted);
  // A second press while playing must not wipe the game in progress.
  scoreHolder().PlusScore(7);
  gm().StartGame();
  EXPECT_EQ(scoreHolder().score, 7);
}

TEST_F(GameManagerTest, QuickStartStartsAtOnce) {
  std::string error;
  ASSERT_TRUE(engine.scenes().loadNow("BuildLevel1", &error)) << error;
  // No frame has run since loadNow, and the flag must be set before the first one, because that is
  // the frame in which the game starts by itself.
  GameManager::Instance->quickStart = true;
  frames(1);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_EQ(countOf(ads->calls(), "showBanner"), 1);
  EXPECT_EQ(scoreHolder().score, 0);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/HUD"), 1.f);
  run(0.15);
  EXPECT_TRUE(GameManager::hasGameStarted);
}

TEST_F(GameManagerTest, BannerIsHiddenThirtySecondsAfterTheStart) {
  loadLevel();
  startGame();
  playerHealth().healthSlider = nullptr;  // keep the creature alive for the half minute
  // The runs add up to 30.1 s: the banner is still up after 29.5 s, and exactly one hide follows
  // by the end.
  run(29.5);
  EXPECT_EQ(countOf(ads->calls(), "hideBanner"), 0);
  run(0.6);
  EXPECT_EQ(countOf(ads->calls(), "hideBanner"), 1);
  EXPECT_EQ(engine.log().count("Hidden BANNER"), 1);
}

TEST_F(GameManagerTest, PauseAndResumeByTheirButtons) {
  loadLevel();
  startGame();
  ASSERT_TRUE(click("PauseButton"));
  EXPECT_TRUE(GameManager::isPaused);
  // A paused game is still a game in progress, so this flag stays set. That is what tells a pause
  // from a level that waits or has ended.
  EXPECT_TRUE(GameManager::hasGameStarted);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), Time::kPausedScale);
  EXPECT_EQ(engine.log().count("Game Paused"), 1);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/PausePanel"), 1.f);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/HUD"), 0.f);
  // Read after the pause has begun, so the ten seconds that follow are measured purely at the
  // paused time scale. The drain must follow that scale, or health would fall visibly.
  const float health = playerHealth().currentHealth;
  run(10);
  EXPECT_NEAR(playerHealth().currentHealth, health, 1e-4f);
  ASSERT_TRUE(click("ResumeButton"));
  EXPECT_FALSE(GameManager::isPaused);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/PausePanel"), 0.f);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/HUD"), 1.f);
}

TEST_F(GameManagerTest, LeavingTheAppPausesARunningGameOnly) {
  loadLevel();
  engine.setAppPaused(true);  // still behind the start panel: nothing to pause
  engine.setAppPaused(false);
  EXPECT_FALSE(GameManager::isPaused);
  startGame();
  engine.setAppPaused(true);
  EXPECT_TRUE(GameManager::isPaused);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), Time::kPausedScale);
  engine.setAppPaused(false);  // back in the app: the pause panel waits for the player
  EXPECT_TRUE(GameManager::isPaused);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/PausePanel"), 1.f);
  // The app was left twice but only the second time paused a game, so the line appears once.
  EXPECT_EQ(engine.log().count("Game Paused"), 1);
}

TEST_F(GameManagerTest, TheBackKeyPausesAndResumesARunningGame) {
  auto& input = engine.addSystem(std::make_unique<StandardInput>(engine));
  loadLevel();
  auto press = [&] {
    // The key goes down in one frame and up in the next, so every call is one complete press and
    // the following call counts as a new one.
    input.pushEvent({InputEvent::Type::KeyDown, Key::AndroidBack, {}, 0.f, Vec2(0.f), 0});
    frames(1);
    input.pushEvent({InputEvent::Type::KeyUp, Key::AndroidBack, {}, 0.f, Vec2(0.f), 0});
    frames(1);
  };
  press();  // behind the start panel it does nothing
  EXPECT_FALSE(GameManager::isPaused);
  startGame();
  press();
  EXPECT_TRUE(GameManager::isPaused);
  press();
  EXPECT_FALSE(GameManager::isPaused);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
}

TEST_F(GameManagerTest, PausePanelFadesInOnRealTimeWhileThePauseHolds) {
  // Without the tweens a panel takes its final alpha at once, which the other tests rely on when
  // they read 0 or 1 straight after a click. With them the fade itself can be watched.
  addTweens();
  loadLevel();
  startGame();
  run(0.4);  // the HUD has faded in
  ASSERT_TRUE(click("PauseButton"));
  // Game time is at its paused scale here, so a fade driven by it would hardly move. On real time
  // it is partway after 0.1 s and complete after 0.4 s.
  run(0.1);
  const float partway = alphaOf("Canvas/PausePanel");
  EXPECT_GT(partway, 0.f);
  EXPECT_LT(partway, 1.f);
  run(0.3);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/PausePanel"), 1.f);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/HUD"), 0.f);
}

TEST_F(GameManagerTest, UnpausingWhileWaitingRunsTimeButStartsNoGame) {
  loadLevel();
  // This gives time back its normal scale and nothing more. A level can therefore run with no game
  // started, and one second is ample for the tenth after which a real start would show.
  gm().UnPauseGame();
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  run(1);
  EXPECT_FALSE(GameManager::hasGameStarted);
}

TEST_F(GameManagerTest, GameOverBeforeAStartIsIgnored) {
  loadLevel();
  gm().GameOver();
  // A real ending opens its screen after three seconds, so five are enough for a wrongly accepted
  // one to show itself.
  run(5);
  EXPECT_EQ(ui().gameOverScreensShown(), 0);
  EXPECT_EQ(countOf(ads->calls(), "showBanner"), 0);
}

TEST_F(GameManagerTest, HealthRunningOutEndsTheGameAndOpensTheScreenThreeSecondsLater) {
  loadLevel();
  startGame();
  // Health drains by about 0.05 a second, so 0.01 is gone after some 0.2 s, well within the half
  // second run next.
  playerHealth().currentHealth = 0.01f;
  run(0.5);
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_FALSE(playerHealth().enabled());
  EXPECT_EQ(engine.log().count("ShOW BANNER"), 1);
  EXPECT_EQ(countOf(audio->playedEvents(), "GameOver"), 1) << "the end is heard";
  EXPECT_TRUE(object("Player").activeSelf());  // the level goes on moving for 3 s
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  run(3);
  EXPECT_EQ(ui().gameOverScreensShown(), 1);
  // The creature is switched off only when the screen opens. It is reached through the
  // controller's own reference here, not looked up by name.
  EXPECT_FALSE(engine.find("GameManager")->getComponent<GameManager>()->Player->activeSelf());
}

TEST_F(GameManagerTest, HealthAndClockRunningOutTogetherGiveOneGameOverScreen) {
  loadLevel();
  startGame();
  playerHealth().currentHealth = 0.01f;
  CountDown::count = 0.f;  // the next tick finds the clock empty
  run(8);
  // Two causes end the same game. Whichever comes second finds no game in progress and must add
  // nothing, so the screen, the banner line and the sounds each count one. No points were scored,
  // so no money is paid either.
  EXPECT_EQ(ui().gameOverScreensShown(), 1);
  EXPECT_EQ(engine.log().count("ShOW BANNER"), 1);
  EXPECT_EQ(countOf(audio->playedEvents(), "AlternativeSound"), 1);
  EXPECT_EQ(countOf(audio->playedEvents(), "GameOver"), 1);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 0);
}

TEST_F(GameManagerTest, ContinueRevivesAtMultiplierTwoAndTheWholeScoreCountsTwiceNextTime) {
  loadLevel();
  startGame();
  scoreHolder().PlusScore(40);
  gm().GameOver();
  // Three seconds pass before the screen opens, and the further 4.5 s let the results be counted.
  // By then the 40 points have been paid out as money and stored as the best score.
  run(3 + 4.5);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 40);
  EXPECT_EQ(engine.prefs().getInt("score"), 40);

  gm().ContinueGame();
  EXPECT_TRUE(GameManager::hasGameStarted);
  EXPECT_EQ(GameManager::scoreMultiplier, 2);
  EXPECT_TRUE(object("Player").activeSelf());
  EXPECT_TRUE(playerHealth().enabled());
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 1.f);
  // The score is carried on, not reset, which is why it can be counted once more at the next
  // ending.
  EXPECT_EQ(scoreHolder().score, 40);
  EXPECT_EQ(engine.log().count("Continue game"), 1);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/HUD"), 1.f);

  gm().GameOver();
  run(3 + 4.5);
  EXPECT_EQ(engine.prefs().getInt("score"), 80);
  // The first ending pays 40 x 1 and the second 40 x 2 = 80, on the whole score and not just on
  // points won since the continue, of which there are none. Money ends at 120, while the best
  // score is 80.
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 40 + 80);
  EXPECT_EQ(object("Canvas/GameOverScores/CoinsLine").getComponent<TextEffect>()->text(), "COINS: 80");
}

TEST_F(GameManagerTest, ContinueDuringTheEndingCancelsThatEnding) {
  loadLevel();
  startGame();
  gm().GameOver();
  // One second lies inside the three before the screen opens. ContinueGame has to drop that
  // waiting step, or the run of five seconds below would open the screen and switch off a creature
  // that is playing again.
  run(1);
  gm().ContinueGame();
  run(5);
  EXPECT_EQ(ui().gameOverScreensShown(), 0);
  EXPECT_TRUE(object("Player").activeSelf());
}

TEST_F(GameManagerTest, AddPlayerHealthOnlyBelowFull) {
  loadLevel();
  struct Case {
    float before, add, after;
  } cases[] = {{0.9f, 0.3f, 1.2f}, {1.f, 0.3f, 1.f}, {0.2f, 0.5f, 0.7f}};
  for (const Case& c : cases) {
    playerHealth().currentHealth = c.before;
    gm().AddPlayerHealth(c.add);
    EXPECT_FLOAT_EQ(playerHealth().currentHealth, c.after) << c.before << " + " << c.add;
  }
  // Two of the three cases add health, so each message is logged twice; the call at full health
  // logs nothing.
  EXPECT_EQ(engine.log().count("adding health of1"), 2);
  EXPECT_EQ(engine.log().count("adding health killed enemy"), 2);
}

// Counts the writes that reach the store, to tell "wrote the same value" from "wrote nothing".
class CountingStore : public MemoryPrefStore {
 public:
  // Counts calls to setInt, whether or not the value changes. Tests set it back to 0 after their
  // own preparing writes.
  int writes = 0;
  void setInt(std::string_view key, std::int32_t v) override {
    ++writes;
    MemoryPrefStore::setInt(key, v);
  }
};

TEST_F(GameManagerTest, CheckBestScoreWritesOnlyWhenTheBestGrows) {
  auto store = std::make_unique<CountingStore>();
  // The engine takes over the store in the next line, so this plain pointer is good only as long
  // as the engine keeps it.
  CountingStore* prefs = store.get();
  engine.setPrefs(std::move(store));
  loadLevel();
  EXPECT_EQ(gm().GetBestScore(), 0);

  scoreHolder().score = 0;
  prefs->writes = 0;
  EXPECT_EQ(gm().CheckBestScore(), 0);  // no key yet: even 0 is stored
  EXPECT_EQ(prefs->writes, 1);
  EXPECT_TRUE(prefs->hasKey("score"));
  EXPECT_FALSE(prefs->dirty());  // saved at once

  struct Case {
    int stored, score, multiplier, result, writes;
  } cases[] = {{15, 15, 1, 15, 0}, {15, 10, 1, 15, 0}, {15, 8, 2, 16, 1}, {100, 60, 2, 120, 1}};
  for (const Case& c : cases) {
    // This write goes through the counter as well, so the count is cleared after it and not
    // before.
    prefs->setInt("score", c.stored);
    prefs->writes = 0;
    scoreHolder().score = c.score;
    GameManager::scoreMultiplier = c.multiplier;
    EXPECT_EQ(gm().CheckBestScore(), c.result) << c.stored << " vs " << c.score << "x" << c.multiplier;
    EXPECT_EQ(prefs->writes, c.writes);
    EXPECT_EQ(prefs->getInt("score"), c.result);
  }
}

TEST_F(GameManagerTest, RestartingWhilePausedKeepsThePauseFlagIntoTheNextLevel) {
  openBuildWithoutMenus();
  loadLevel();
  startGame();
  gm().PauseGame();
  gm().ReloadGame();
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "BuildLevel1");
  // The reload is only asked for above; the scene changes in the frames that follow.
  frames(2);
  EXPECT_TRUE(engine.log().contains("there is no scene \"Loader\": loading \"BuildLevel1\" directly"));
  EXPECT_EQ(engine.scenes().activeSceneName(), "BuildLevel1");
  // The pause flag outlives the load, while the started flag and the multiplier are back at their
  // first values. UnPauseGame is what clears it.
  EXPECT_TRUE(GameManager::isPaused);
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_EQ(GameManager::scoreMultiplier, 1);
  gm().UnPauseGame();
  EXPECT_FALSE(GameManager::isPaused);
}

TEST_F(GameManagerTest, BackToMenuWritesTheMenuAndStaysWhenThereIsNone) {
  openBuildWithoutMenus();
  loadLevel();
  // A different value is put in first, so that finding "XPMenu" afterwards proves LoadMenu wrote
  // it.
  XPSettings::CurrentLevelToLoad = "BuildLevel1";
  gm().LoadMenu();
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "XPMenu");
  frames(2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "BuildLevel1");  // no menu scene in this build yet
}

TEST_F(GameManagerTest, StoreHornAndQuit) {
  loadLevel();
  gm().LoadStore();
  ASSERT_EQ(device->openedUrls().size(), 1u);
  EXPECT_EQ(device->openedUrls()[0], "https://play.google.com/store/apps/details?id=com.quarrelbrook.hornfield");
  gm().TootHorn();
  EXPECT_EQ(countOf(audio->playedEvents(), "TrackHit"), 1);
  gm().QuitMac();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(GameManagerTest, ScoringShowsTheRawScoreAndPlaysItsSound) {
  loadLevel();
  startGame();
  GameManager::scoreMultiplier = 2;
  scoreHolder().PlusScore(10);
  scoreHolder().PlusScore(5);
  // The multiplier leaves the running score alone: 10 + 5 reads 15, not 30. It counts only when
  // the score is settled at the end.
  EXPECT_EQ(labelText("Canvas/HUD/ScoreLabel"), "SCORE : 15");
  EXPECT_EQ(countOf(audio->playedEvents(), "Score"), 2);
  // This is 47 below the largest 32-bit signed number, so adding 1000 would overflow. PlusScore
  // must stop at the limit instead.
  scoreHolder().score = 2147483600;
  scoreHolder().PlusScore(1000);
  EXPECT_EQ(scoreHolder().score, 2147483647);  // never wraps to a negative score
}

}  // namespace
}  // namespace hf::test
