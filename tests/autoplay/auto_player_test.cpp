// The built-in player on the screens a player meets: the privacy question and the start panel, the
// pause panel, adverts over the play, the game-over screen (the continue video, then again or back
// to the menu), and from the loader the menu's panels, passing a locked creature or course, and
// collecting the free prize that opens by itself on the home screen.
#include <gtest/gtest.h>

#include "autoplay/autoplay_fixture.h"
#include "platform/ads/ads_service.h"
#include "platform/core/wall_clock.h"
#include "rewards/timestamp.h"
#include "rewards/xp_time_nagging.h"

namespace hf::test {
namespace {

// Whether `want` appears in `seen` in its order (other clicks may come between).
bool inOrder(const std::vector<std::string>& seen, const std::vector<std::string>& want) {
  std::size_t i = 0;
  for (const std::string& s : seen)
    if (i < want.size() && s == want[i]) ++i;
  return i == want.size();
}

class AutoPlayScreensTest : public AutoPlayTest {
 protected:
  // Ends the game being played: the creature starves. When the game-over screen plays the continue
  // video and the game goes on, it starves again. True once `after` holds (within `seconds`).
  template <class After>
  bool starveUntil(double seconds, After after) {
    return runUntil(seconds, [&] {
      if (playing())
        if (Health* h = GameManager::Instance->playerHealth.get()) h->currentHealth = 0.f;
      return after();
    });
  }
  const std::string& scene() { return engine.scenes().activeSceneName(); }
};

TEST_F(AutoPlayScreensTest, InTheLevelItAnswersEveryScreenAndPlaysAgainAfterAGameOver) {
  load("BuildLevel1");
  ASSERT_TRUE(runUntil(10, [&] { return playing(); }));
  EXPECT_TRUE(inOrder(player->clicked(), {"ConsentNoButton", "StartButton"}));
  EXPECT_EQ(engine.prefs().getInt("AdsConsent", -1), 0);

  // Paused (the app went to the background, or the pause key): it resumes from the pause panel.
  GameManager::Instance->PauseGame();
  ASSERT_TRUE(runUntil(3, [&] { return playing(); }));
  EXPECT_EQ(player->clicked().back(), "ResumeButton");

  // A game over: the screen leads on, and it plays again in a new level.
  const Ref<GameManager> first = GameManager::Instance;
  ASSERT_TRUE(starveUntil(60, [&] { return GameManager::Instance.get() != first.get() && playing(); }));
  EXPECT_TRUE(clicked("RestartButton") || clicked("VideoOfferRestartButton"));
  EXPECT_FALSE(clicked("BackToMenuButton") || clicked("VideoOfferMenuButton"));
  EXPECT_EQ(engine.log().count("loaded scene \"BuildLevel1\""), 2);
  EXPECT_EQ(engine.log().problems(), std::vector<std::string>{});
}

TEST_F(AutoPlayScreensTest, AContinueVideoItChoseRunsToItsEndAndRevivesTheCreature) {
  load("BuildLevel1");
  ASSERT_TRUE(runUntil(10, [&] { return playing(); }));
  // Game overs until one offers the video (about half do while one is ready).
  const Ref<GameManager> gm = GameManager::Instance;
  ASSERT_TRUE(starveUntil(240, [&] { return clicked("ContinueVideoButton"); })) << "never offered the video";
  ASSERT_TRUE(runUntil(25, [&] { return GameManager::scoreMultiplier == 2 && playing(); }));
  EXPECT_TRUE(engine.log().contains("Ads: video for \"rewardedVideo\" ended: Finished"));
  EXPECT_FALSE(clicked("AdSkipButton"));
  // Once a game: the next game over of this game goes on without the video.
  ASSERT_TRUE(gm.get());
  const std::size_t before = std::count(player->clicked().begin(), player->clicked().end(), "ContinueVideoButton");
  ASSERT_TRUE(starveUntil(30, [&] { return GameManager::Instance.get() != gm.get(); }));
  EXPECT_EQ(std::count(player->clicked().begin(), player->clicked().end(), "ContinueVideoButton"),
            static_cast<std::ptrdiff_t>(before));
}

TEST_F(AutoPlayScreensTest, AnAdvertItDidNotAskForIsClosedOrSkippedAndTheGamePlaysOn) {
  load("BuildLevel1");
  AdsService& ads = *engine.system<AdsService>();
  ASSERT_TRUE(runUntil(10, [&] { return playing() && ads.interstitialReady() && ads.isVideoReady("rewardedVideo"); }));

  ads.showInterstitial();  // the full-screen advert sends the app to the background: the game pauses
  ASSERT_TRUE(runUntil(1, [&] { return !playing(); }));
  ASSERT_TRUE(runUntil(6, [&] { return playing(); }));
  EXPECT_TRUE(inOrder(player->clicked(), {"AdCloseButton", "ResumeButton"}));

  ShowResult result = ShowResult::Failed;
  bool heard = false;
  ads.showVideo("rewardedVideo", [&](ShowResult r) {
    result = r;
    heard = true;
  });
  ASSERT_TRUE(runUntil(10, [&] { return heard && playing(); }));
  EXPECT_EQ(result, ShowResult::Skipped);
  EXPECT_EQ(player->clicked().back(), "ResumeButton");
  EXPECT_TRUE(clicked("AdSkipButton"));
}

TEST_F(AutoPlayScreensTest, FromTheLoaderItWalksTheMenuIntoTheLevelAndGoesBackThereAfterAGameOver) {
  load("Loader");
  ASSERT_TRUE(runUntil(30, [&] { return scene() == "BuildLevel1" && playing(); })) << "in " << scene();
  EXPECT_TRUE(inOrder(player->clicked(),
                      {"MenuStartButton", "PlayerMenuButton", "ChooseItemOKButton", "CourseMenuButton", "StartButton"}));
  ASSERT_TRUE(starveUntil(60, [&] { return scene() == "XPMenu"; }));
  EXPECT_TRUE(clicked("BackToMenuButton") || clicked("VideoOfferMenuButton"));
  EXPECT_FALSE(clicked("RestartButton") || clicked("VideoOfferRestartButton"));
  // And into a new game from there.
  ASSERT_TRUE(runUntil(30, [&] { return scene() == "BuildLevel1" && playing(); }));
}

TEST_F(AutoPlayScreensTest, ALockedCreatureOrCourseOnShowIsPassedForAnOpenOne) {
  // The carousels were left on entries that are locked, with no money to buy them.
  engine.prefs().setInt("PlayerIndexInMenu", 3);
  engine.prefs().setInt("CourseIndexInMenu", 1);
  load("Loader");
  ASSERT_TRUE(runUntil(60, [&] { return scene() == "BuildLevel1" && playing(); })) << "in " << scene();
  EXPECT_TRUE(clicked("PlayerPreviousButton"));
  EXPECT_TRUE(clicked("CoursePreviousButton"));
  for (const char* chosen : {"PlayerSelected", "CourseSelected"}) {
    const std::string entry = engine.prefs().getString(chosen);
    EXPECT_EQ(engine.prefs().getInt(entry, 0), 1) << chosen << " \"" << entry << "\" is not unlocked";
  }
  EXPECT_EQ(engine.prefs().getInt("Player.Money", 0), 0) << "it bought nothing";
}

TEST_F(AutoPlayScreensTest, TheFreePrizeThatOpensOnTheHomeScreenIsCollectedOnTheWayToTheLevel) {
  auto clock = std::make_unique<ManualClock>();
  const UtcTicks now = utcTicksOf(clock->now());
  engine.setClock(std::move(clock));
  // An install first started long ago, whose prize is due.
  engine.prefs().setString(XPTimeNagging::PLAYER_FIRST_LOADED_APP, formatTimestamp(now - 2000 * kTicksPerSecond));
  engine.prefs().setString(XPTimeNagging::PLAYER_LAST_OFFERED_PRIZE, formatTimestamp(now - 1000 * kTicksPerSecond));
  load("Loader");
  ASSERT_TRUE(runUntil(60, [&] { return scene() == "BuildLevel1" && playing(); })) << "in " << scene();
  EXPECT_TRUE(inOrder(player->clicked(), {"PrizeCollectButton", "MenuStartButton"}));
  EXPECT_GT(engine.prefs().getInt("Player.Money", 0), 0) << "the prize was not paid";
}

}  // namespace
}  // namespace hf::test
