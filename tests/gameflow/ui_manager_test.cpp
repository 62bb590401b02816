// The HUD and the game-over screen: its timed count-up, the wallet credit, and the three endings
// (video offer, interstitial then buttons, buttons).
#include <gtest/gtest.h>

#include "gameflow/level_fixture.h"
#include "platform/ui/text_effect.h"
#include "settings/configuration_director.h"

namespace hf::test {
namespace {

class UIManagerTest : public LevelTest {
 protected:
  std::string line(const std::string& name) {
    return object("Canvas/GameOverScores/" + name).getComponent<TextEffect>()->text();
  }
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
    for (int i = 0; i < 200 && ui().gameOverScreensShown() == 0; ++i) frames(1);
    ASSERT_EQ(ui().gameOverScreensShown(), 1);
  }
  void endGame(int score, double seconds) {
    endGameUntilTheScreen(score);
    run(seconds);
  }
};

TEST_F(UIManagerTest, GameOverScreenCountsUpScoreBestAndCoinsInStepsOfASecond) {
  loadLevel();
  engine.prefs().setInt("score", 12);
  ConfigurationDirector::Player::setMoney(100);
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
    const bool tried = engine.log().contains("Is ready InterFalse");
    if (i < 3) {
      EXPECT_FALSE(tried) << "screen " << i + 1;
    }
    if (tried) ++interstitialTurns;
  }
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
    object("Canvas/GameOverPanel/GameOverButtons").setActive(false);
    object("Canvas/GameOverPanel").getComponent<CanvasGroup>()->alpha = 0.f;
    engine.log().clear();
    ui().ShowGameOver();
    run(4.3);
    if (!engine.log().contains("Is ready InterTrue")) {
      run(2.5);
      continue;
    }
    EXPECT_EQ(countOf(ads->calls(), "showInterstitial"), 1);
    EXPECT_TRUE(engine.log().contains("showin admob inter"));
    EXPECT_FALSE(object("Canvas/GameOverPanel/GameOverButtons").activeSelf());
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
  gm().UnPauseGame();
  int offers = 0;
  for (int i = 0; i < 24; ++i) {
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
  EXPECT_GT(offers, 3);
  EXPECT_LT(offers, 21);
}

TEST_F(UIManagerTest, InfoPanelShowsAndHidesItsText) {
  loadLevel();
  ui().ShowInfo("Find the crates");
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
  run(2.1);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/LevelUpPanel"), 0.f);
  EXPECT_TRUE(active("Canvas/LevelUpPanel"));
  run(0.35);
  EXPECT_FALSE(active("Canvas/LevelUpPanel"));
}

TEST_F(UIManagerTest, BestScoreLabelShowsTheStoredBestAtTheStart) {
  loadLevel();
  engine.prefs().setInt("score", 321);
  startGame();
  EXPECT_EQ(labelText("Canvas/HUD/BestLabel"), "Best : 321");
}

}  // namespace
}  // namespace hf::test
