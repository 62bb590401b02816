// The HUD and the game-over screen: its timed count-up, the wallet credit, and the three endings
// (video offer, interstitial then buttons, buttons), each with what the game earned in sight.
#include <gtest/gtest.h>

#include <set>

#include "gameflow/level_fixture.h"
#include "platform/ui/text_effect.h"
#include "settings/configuration_director.h"

namespace hf::test {
namespace {

// Plays the game-over screen, info panel and level-up banner in a loaded level and reads the
// outcome from scene objects, prefs, ad calls and the log. A test reaches the game-over screen
// either by ending a started game and stepping to the frame the screen begins in, or by calling
// ShowGameOver directly after UnPauseGame. Checks then follow at times added up from that frame.
// The ending is drawn by chance, so tests that need a certain one repeat the screen, putting the
// panels back and clearing the log where an earlier round could be mistaken for the present one.
class UIManagerTest : public LevelTest {
 protected:
  // The lookup through object() also finds inactive objects, so a line can still be read, and
  // found empty, after its parent panel is switched off.
  std::string line(const std::string& name) {
    return object("Canvas/GameOverScores/" + name).getComponent<TextEffect>()->text();
  }
  // Reads the object's own switch, not its parents': a child of a hidden panel can still count as
  // active. A path that matches no object gives false as well.
  bool active(const std::string& path) {
    SceneObject* o = nullptr;
    engine.forEachObject([&](SceneObject& x) {
      if (!o && x.path() == path) o = &x;
    });
    return o && o->activeSelf();
  }
  // Ends a game with `score` points and steps to the frame the game-over screen begins in.
  void endGameUntilTheScreen(int score) {
    startGame();
    scoreHolder().score = score;
    gm().GameOver();
    // The screen begins some frames after GameOver, so this steps one frame at a time to make it
    // the zero point of later timings. The limit of 200 turns a screen that never comes into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 200 && ui().gameOverScreensShown() == 0; ++i) frames(1);
    // Expects a count that started at zero, so this helper suits the first screen of a level;
    // endAndRunIntoTheScreen handles later ones.
    ASSERT_EQ(ui().gameOverScreensShown(), 1);
  }
  void endGame(int score, double seconds) {
    endGameUntilTheScreen(score);
    run(seconds);
  }
  // Ends the running game and runs `seconds` into its game-over screen.
  void endAndRunIntoTheScreen(double seconds) {
    // Taken before GameOver, so that the wait looks for one screen more than now, however many
    // came before.
    const int before = ui().gameOverScreensShown();
    gm().GameOver();
    for (int i = 0; i < 200 && ui().gameOverScreensShown() == before; ++i) frames(1);
    ASSERT_EQ(ui().gameOverScreensShown(), before + 1);
    run(seconds);
  }
  // What the rewarded-video work puts on the video panel: a button to watch the video.
  void giveTheVideoPanelAButton() {
    SceneObject& panel = object("Canvas/GameOverPanel/VideoButtons");
    engine.createObject("WatchVideoButton", &panel).addComponent<Button>();
  }
};

TEST_F(UIManagerTest, GameOverScreenCountsUpScoreBestAndCoinsInStepsOfASecond) {
  loadLevel();
  engine.prefs().setInt("score", 12);
  ConfigurationDirector::Player::setMoney(100);
  // The stored best of 12 lies below 15, so the best line must show the new score. The runs below
  // add up to 0.15, 1.25, 1.95, 2.3 and 5.3 s into the screen, and the wallet goes from 100 to 115
  // between the third and the fourth.
  endGameUntilTheScreen(15);
  run(0.15);
  EXPECT_EQ(line("ScoreLine"), "SCORE : 15");
  EXPECT_TRUE(active("Canvas/GameOverScores"));
  EXPECT_TRUE(active("Canvas/GameOverPanel/RewardButton"));
  EXPECT_FALSE(active("Canvas/Controls"));
  EXPECT_EQ(line("BestLine"), "");
  run(1.1);
  EXPECT_EQ(line("BestLine"), "HIGH SCORE : 15");
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 100);
  run(0.7);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 100);  // not yet at 1.95 s
  run(0.35);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 115);  // about 2.1 s after the screen began
  EXPECT_EQ(line("CoinsLine"), "COINS: 15");
  EXPECT_EQ(engine.prefs().getInt("Player.Money"), 115);
  run(3);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 115);  // credited once
  EXPECT_FLOAT_EQ(alphaOf("Canvas/GameOverPanel"), 1.f);
}

TEST_F(UIManagerTest, AStoredBestAboveTheScoreStays) {
  loadLevel();
  engine.prefs().setInt("score", 500);
  // 1.5 s is past the step that fills the best line, which the count-up test sees by 1.25 s.
  endGame(15, 1.5);
  EXPECT_EQ(line("BestLine"), "HIGH SCORE : 500");
  EXPECT_EQ(engine.prefs().getInt("score"), 500);
}

TEST_F(UIManagerTest, AScoreOfZeroCreditsNothingAndStillShowsTheScreen) {
  loadLevel();
  ConfigurationDirector::Player::setMoney(30);
  endGame(0, 6.5);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 30);
  EXPECT_EQ(line("ScoreLine"), "SCORE : 0");
  EXPECT_FLOAT_EQ(alphaOf("Canvas/GameOverPanel"), 1.f);
}

TEST_F(UIManagerTest, WithoutAReadyVideoTheFirstScreensShowButtonsAndCountTheGames) {
  ads->setFill(AdsFill::NoFill);
  loadLevel();
  gm().UnPauseGame();
  for (int i = 1; i <= 4; ++i) {
    ui().ShowGameOver();
    run(6.5);
    EXPECT_TRUE(active("Canvas/GameOverPanel/GameOverButtons")) << i;
    EXPECT_FALSE(active("Canvas/GameOverPanel/ButsVid")) << i;
    // The count stops at 3: after the four screens it reads 1, 2, 3, 3, while the log tells the
    // value before each screen, 0 to 3. Those numbers differ, so the uncleared log cannot satisfy
    // a later round with an older line.
    EXPECT_EQ(engine.prefs().getInt("TimesPlayedGameBefore"), std::min(i, 3));
    EXPECT_TRUE(engine.log().contains("can play" + std::to_string(i - 1)));
  }
  EXPECT_EQ(countOf(ads->calls(), "showInterstitial"), 0);  // none was ever ready
}

TEST_F(UIManagerTest, InterstitialsOnlyFromTheFourthScreenAboutHalfTheTime) {
  ads->setFill(AdsFill::NoFill);  // no video, so the video offer never takes the turn
  loadLevel();
  gm().UnPauseGame();
  int interstitialTurns = 0;
  for (int i = 0; i < 24; ++i) {
    engine.log().clear();
    ui().ShowGameOver();
    run(6.3);
    // With no fill the interstitial is never ready, so a turn that fell to it shows up as this log
    // line and not as an ad call.
    const bool tried = engine.log().contains("Is ready InterFalse");
    if (i < 3) {
      EXPECT_FALSE(tried) << "screen " << i + 1;
    }
    if (tried) ++interstitialTurns;
  }
  // With even, independent draws the count would leave the range 3 to 18 about once in 4500 runs.
  EXPECT_GT(interstitialTurns, 2);  // of 21 screens that may show one
  EXPECT_LT(interstitialTurns, 19);
}

TEST_F(UIManagerTest, InterstitialThenButtonsTwoSecondsLater) {
  loadLevel();
  gm().UnPauseGame();
  engine.prefs().setInt("TimesPlayedGameBefore", 3);
  // Fill decides only readiness; look for a screen that took the interstitial turn.
  for (int attempt = 0; attempt < 30; ++attempt) {
    ads->clearCalls();
    // An earlier attempt may have ended with the buttons showing, which would break the check that
    // they are still off while the interstitial has its turn.
    object("Canvas/GameOverPanel/GameOverButtons").setActive(false);
    object("Canvas/GameOverPanel").getComponent<CanvasGroup>()->alpha = 0.f;
    engine.log().clear();
    ui().ShowGameOver();
    run(4.3);
    if (!engine.log().contains("Is ready InterTrue")) {
      // Brings the unwanted screen to 6.8 s, past the time its buttons appear, so that its
      // remaining steps do not run into the next attempt.
      run(2.5);
      continue;
    }
    EXPECT_EQ(countOf(ads->calls(), "showInterstitial"), 1);
    EXPECT_TRUE(engine.log().contains("showin admob inter"));
    EXPECT_FALSE(object("Canvas/GameOverPanel/GameOverButtons").activeSelf());
    // Now 5.9 s into the screen; the next run reaches 6.4 s, and the buttons must appear between
    // the two.
    run(1.6);
    EXPECT_FALSE(object("Canvas/GameOverPanel/GameOverButtons").activeSelf());
    run(0.5);
    EXPECT_TRUE(object("Canvas/GameOverPanel/GameOverButtons").activeSelf());
    return;
  }
  FAIL() << "no screen took the interstitial turn in 30 tries";
}

TEST_F(UIManagerTest, AReadyVideoIsOfferedAboutHalfTheTimeInsteadOfTheButtons) {
  loadLevel();
  giveTheVideoPanelAButton();
  gm().UnPauseGame();
  int offers = 0;
  for (int i = 0; i < 24; ++i) {
    // Both panels go off first, so what is active afterwards was switched on by this round's
    // screen.
    object("Canvas/GameOverPanel/ButsVid").setActive(false);
    object("Canvas/GameOverPanel/GameOverButtons").setActive(false);
    engine.log().clear();
    ui().ShowGameOver();
    run(6.3);
    const bool offered = engine.log().contains("Is ready video True");
    EXPECT_EQ(offered, object("Canvas/GameOverPanel/ButsVid").activeSelf());
    if (offered) {
      ++offers;
      EXPECT_FALSE(object("Canvas/GameOverPanel/GameOverButtons").activeSelf());
      EXPECT_TRUE(active("Canvas/GameOverPanel/VideoButtons"));
      EXPECT_FALSE(active("Canvas/GameOverScores"));
    }
  }
  // With even, independent draws the count would leave the range 4 to 20 about once in 3600 runs.
  EXPECT_GT(offers, 3);
  EXPECT_LT(offers, 21);
}

TEST_F(UIManagerTest, EveryEndingOfTheScreenShowsTheScoreTheBestAndTheCoins) {
  loadLevel();
  giveTheVideoPanelAButton();
  // The best differs from the score on purpose: "HIGH SCORE : 15" contains "SCORE : 15", so with
  // equal numbers the best line alone would satisfy the search for the score line.
  engine.prefs().setInt("score", 20);
  engine.prefs().setInt("TimesPlayedGameBefore", 3);  // an interstitial may take the turn
  gm().UnPauseGame();
  scoreHolder().score = 15;
  // What the player can read at the end: the score lines, and the video offer's own results line.
  auto inSight = [&] {
    std::string seen;
    if (active("Canvas/GameOverScores"))
      for (const char* name : {"ScoreLine", "BestLine", "CoinsLine"}) seen += line(name) + "|";
    if (object("Canvas/GameOverPanel/ButsVid").activeInHierarchy())
      seen += labelText("Canvas/GameOverPanel/ButsVid/Results");
    return seen;
  };
  std::set<std::string> endings;
  for (int i = 0; i < 60 && endings.size() < 3; ++i) {
    for (const char* panel : {"Canvas/GameOverPanel/ButsVid", "Canvas/GameOverPanel/VideoButtons",
                              "Canvas/GameOverPanel/GameOverButtons"})
      object(panel).setActive(false);
    // gameOverEnding searches the whole log and looks for the video line first, so a line left
    // from an earlier round would name the wrong ending.
    engine.log().clear();
    ui().ShowGameOver();
    run(6.5);
    const std::string ending = gameOverEnding();
    SCOPED_TRACE(ending);
    endings.insert(ending);
    const std::string seen = inSight();
    for (const char* shown : {"SCORE : 15", "HIGH SCORE : 20", "COINS: 15"}) EXPECT_NE(seen.find(shown), seen.npos) << shown;
  }
  EXPECT_EQ(endings.size(), 3u) << "every ending was seen";
}

TEST_F(UIManagerTest, WithoutAVideoButtonAReadyVideoIsNeverOfferedAndTheButtonsShow) {
  loadLevel();
  // Panels with no button in them, as the level had them before it had rewarded-video buttons.
  for (const char* path : {"Canvas/GameOverPanel/VideoButtons", "Canvas/GameOverPanel/ButsVid"}) {
    // The children are gathered first and destroyed afterwards, so the list is not changed while
    // the loop walks it. A child goes if a button sits anywhere below it, inactive ones included.
    std::vector<SceneObject*> holders;
    for (const auto& child : object(path).children())
      if (child->getComponentInChildren<Button>(true)) holders.push_back(child.get());
    for (SceneObject* h : holders) engine.destroyImmediate(*h);
  }
  gm().UnPauseGame();
  ASSERT_FALSE(ui().hasVideoButton());
  for (int i = 0; i < 12; ++i) {
    object("Canvas/GameOverPanel/GameOverButtons").setActive(false);
    object("Canvas/GameOverPanel").getComponent<CanvasGroup>()->alpha = 0.f;
    ui().ShowGameOver();
    run(6.3);
    EXPECT_TRUE(active("Canvas/GameOverPanel/GameOverButtons")) << i;
    EXPECT_FLOAT_EQ(alphaOf("Canvas/GameOverPanel"), 1.f) << i;
    EXPECT_FALSE(active("Canvas/GameOverPanel/ButsVid")) << i;
    EXPECT_FALSE(active("Canvas/GameOverPanel/VideoButtons")) << i;
    EXPECT_TRUE(active("Canvas/GameOverScores")) << i;
  }
  EXPECT_FALSE(engine.log().contains("Is ready video"));
  // Said once, on the first screen whose draw would have offered the video.
  const auto& lines = engine.log().lines();
  // The log is not cleared in this test, so the count covers all twelve screens. With even draws,
  // the chance that none of them would have offered the video is 1 in 4096.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("the video panels hold no button to press") != l.npos; }),
            1);
  giveTheVideoPanelAButton();
  EXPECT_TRUE(ui().hasVideoButton());  // inactive buttons count: the offer activates their panel
}

TEST_F(UIManagerTest, AContinueClearsTheGameOverScreenAndTheBestLabelShowsTheNewBest) {
  loadLevel();
  engine.prefs().setInt("score", 10);
  giveTheVideoPanelAButton();
  startGame();
  EXPECT_EQ(labelText("Canvas/HUD/BestLabel"), "Best : 10");
  // Each ending of the screen, and a continue during its count-up.
  struct Case {
    const char* what;
    // 6.3 s lets the ending arrive; 1.5 s stops after the best line is filled and before the coins
    // are credited.
    double screenSeconds;
    bool videoOffered;
  } cases[] = {{"buttons", 6.3, false}, {"video offer", 6.3, true}, {"count-up", 1.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without fill no video can be offered, so the first attempt will do; with fill the loop below
    // repeats until the draw offers one.
    ads->setFill(c.videoOffered ? AdsFill::Fill : AdsFill::NoFill);
    scoreHolder().score += 40;
    // Draw until the screen takes the wanted ending (the video offer comes about half the time).
    for (int attempt = 0; attempt < 40; ++attempt) {
      endAndRunIntoTheScreen(c.screenSeconds);
      // Leaves before the ContinueGame below, so the wanted screen is still up when the continue
      // under test is made.
      if (!c.videoOffered || active("Canvas/GameOverPanel/ButsVid")) break;
      gm().ContinueGame();
    }
    EXPECT_EQ(active("Canvas/GameOverPanel/ButsVid"), c.videoOffered);
    gm().ContinueGame();
    for (const char* gone : {"Canvas/GameOverScores", "Canvas/GameOverPanel/GameOverButtons",
                             "Canvas/GameOverPanel/ButsVid", "Canvas/GameOverPanel/VideoButtons",
                             "Canvas/GameOverPanel/RewardButton"})
      EXPECT_FALSE(active(gone)) << gone;
    // The loop variable hides the method of the same name, hence the call through this.
    for (const char* line : {"ScoreLine", "BestLine", "CoinsLine"}) EXPECT_EQ(this->line(line), "") << line;
    EXPECT_FLOAT_EQ(alphaOf("Canvas/GameOverPanel"), 0.f);
    EXPECT_FLOAT_EQ(alphaOf("Canvas/HUD"), 1.f);
    EXPECT_EQ(labelText("Canvas/HUD/BestLabel"), "Best : " + std::to_string(engine.prefs().getInt("score")));
    // In the count-up case this reaches 7.5 s after the screen began, well past the time its
    // buttons would have appeared had it gone on.
    run(6);  // nothing of the screen comes back over the play
    EXPECT_FALSE(active("Canvas/GameOverScores"));
    EXPECT_FALSE(active("Canvas/GameOverPanel/GameOverButtons"));
  }
  // The loop compares the label with the stored best, which would also agree if neither had moved
  // from 10; these two checks prove that both did.
  EXPECT_GT(engine.prefs().getInt("score"), 10);
  EXPECT_NE(labelText("Canvas/HUD/BestLabel"), "Best : 10");
}

TEST_F(UIManagerTest, InfoPanelShowsAndHidesItsText) {
  loadLevel();
  ui().ShowInfo("Find the crates");
  // No frame runs between the call and this check: without a tween system the fade takes effect at
  // once.
  EXPECT_FLOAT_EQ(alphaOf("Canvas/InfoPanel"), 1.f);
  EXPECT_EQ(labelText("Canvas/InfoPanel/InfoText"), "Find the crates");
  ui().HideInfo();
  EXPECT_FLOAT_EQ(alphaOf("Canvas/InfoPanel"), 0.f);
  EXPECT_EQ(labelText("Canvas/InfoPanel/InfoText"), "");
}

TEST_F(UIManagerTest, LevelUpBannerShowsForTwoSecondsThenGoes) {
  loadLevel();
  startGame();
  ui().ShowLevelUp();
  EXPECT_TRUE(active("Canvas/LevelUpPanel"));
  EXPECT_FLOAT_EQ(alphaOf("Canvas/LevelUpPanel"), 1.f);
  // The banner goes in two stages: at 2.1 s it is transparent but still active, and by 2.45 s it
  // is switched off.
  run(2.1);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/LevelUpPanel"), 0.f);
  EXPECT_TRUE(active("Canvas/LevelUpPanel"));
  run(0.35);
  EXPECT_FALSE(active("Canvas/LevelUpPanel"));
}

TEST_F(UIManagerTest, BestScoreLabelShowsTheStoredBestAtTheStart) {
  loadLevel();
  // Stored after the level has loaded and run its first frame, so the label has to pick the value
  // up when the game starts.
  engine.prefs().setInt("score", 321);
  startGame();
  EXPECT_EQ(labelText("Canvas/HUD/BestLabel"), "Best : 321");
}

}  // namespace
}  // namespace hf::test
