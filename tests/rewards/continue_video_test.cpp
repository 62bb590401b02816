// The level's continue video: from the game-over screen's video offer, a finished video brings the
// creature back with full health and the game goes on at double score for the wallet; nothing else
// is paid and no wait restarts. The coins video beside it pays only when it is the one pressed, and
// of the two pressed in one frame only the first plays.
#include <gtest/gtest.h>

#include "gameflow/level_fixture.h"
#include "rewards/rewarded_ads_button.h"
#include "rewards/xp_time_nagging.h"
#include "settings/configuration_director.h"

namespace hf::test {
namespace {

class ContinueVideoTest : public LevelTest {
 protected:
  // Ends the game and waits for the game-over screen; then shows its video offer as the screen does
  // when its draw takes the video turn.
  void reachTheVideoOffer() {
    playerHealth().currentHealth = 0.f;
    run(3.2 + 6.5);
    object("Canvas/GameOverPanel").getComponent<CanvasGroup>()->alpha = 1.f;
    object("Canvas/GameOverPanel/VideoButtons").setActive(true);
    object("Canvas/GameOverPanel/ButsVid").setActive(true);
    frames(1);
  }
};

TEST_F(ContinueVideoTest, AFinishedContinueVideoRevivesTheCreatureAndDoublesTheNextCredit) {
  engine.prefs().setInt("AdsConsent", 1);
  loadLevel();
  startGame();
  scoreHolder().PlusScore(40);
  reachTheVideoOffer();
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 40);
  ASSERT_FALSE(engine.find("Player"));
  EXPECT_EQ(object("Canvas/GameOverPanel/VideoButtons/ContinueVideoButton/Text").getComponent<Label>()->text, RewardedAdsButton::kContinueLabel);
  ASSERT_TRUE(click("ContinueVideoButton"));
  frames(1);
  EXPECT_TRUE(GameManager::hasGameStarted);
  EXPECT_EQ(GameManager::scoreMultiplier, 2);
  ASSERT_TRUE(engine.find("Player"));
  EXPECT_FLOAT_EQ(playerHealth().currentHealth, 1.f);
  EXPECT_FALSE(object("Canvas/GameOverPanel/VideoButtons").activeSelf());
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 40);  // a continue pays no coins
  EXPECT_FALSE(engine.prefs().hasKey(XPTimeNagging::PLAYER_LAST_WATCHED_REWARD_VIDEO));
  EXPECT_EQ(device->calls().size(), 0u);  // and says nothing

  // The next game over credits the whole score, doubled.
  playerHealth().currentHealth = 0.f;
  run(3.2 + 3.2);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), 40 + 80);
  EXPECT_EQ(gm().GetBestScore(), 80);
}

TEST_F(ContinueVideoTest, TheCoinsVideoBesideItPaysWhenPressedAndTheGameStaysOver) {
  engine.prefs().setInt("AdsConsent", 1);
  loadLevel();
  startGame();
  reachTheVideoOffer();
  RewardedAdsButton& coins = *object("CoinsVideoButton").getComponent<RewardedAdsButton>();
  const int prize = coins.currentPrize;
  EXPECT_TRUE(prize == 50 || prize == 100 || prize == 150) << prize;
  ASSERT_TRUE(click("CoinsVideoButton"));
  frames(1);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), prize);
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_EQ(GameManager::scoreMultiplier, 1);
  EXPECT_TRUE(object("Canvas/GameOverPanel/VideoButtons").activeSelf());  // the continue is still on offer
}

TEST_F(ContinueVideoTest, TheCoinsAndContinueVideosPressedInOneFramePlayOnlyTheFirst) {
  engine.prefs().setInt("AdsConsent", 1);
  loadLevel();
  startGame();
  reachTheVideoOffer();
  const int prize = object("CoinsVideoButton").getComponent<RewardedAdsButton>()->currentPrize;
  ads->holdResults(true);
  ASSERT_TRUE(click("CoinsVideoButton"));
  click("ContinueVideoButton");  // in the same frame: it still looks pressable
  EXPECT_EQ(ads->heldShows(), 1u) << "one video at a time";
  ASSERT_TRUE(ads->finishHeld(ShowResult::Finished));
  frames(1);
  EXPECT_EQ(ConfigurationDirector::Player::Money(), prize);
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_EQ(device->calls().size(), 1u);  // the coins' thanks, and no "Sorry"
  EXPECT_TRUE(object("Canvas/GameOverPanel/VideoButtons").activeSelf());  // the continue is still on offer
}

}  // namespace
}  // namespace hf::test
