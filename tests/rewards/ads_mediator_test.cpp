// The ad service's layer: what a scene's XPAdsMediator sets up, the one automatic advert it makes and
// the gates before it (new player, last interstitial, the network being up, a paused scene), the
// data-privacy question, and the rewarded videos that pay coins or unlock.
#include <gtest/gtest.h>

#include "platform/device/alert_dialog.h"
#include "platform/input/standard_input.h"
#include "rewards/ads_consent.h"
#include "rewards/rewards_fixture.h"
#include "rewards/video_ad_rewards.h"
#include "rewards/xp_ads_mediator.h"

namespace hf::test {
namespace {

using Nag = XPTimeNagging;

// Each call to mediator() makes a new object, so the loops that count adverts destroy it and step
// a frame after each round. Otherwise an earlier mediator would still be there to make its own
// attempt in the next round.
class AdsMediatorTest : public RewardsTest {
 protected:
  // A scene's mediator with its flags; its start routine begins with the next frame.
  XPAdsMediator& mediator(bool banner, bool inter, bool video = false) {
    // The flags can be set after the component is added because the start routine reads them no
    // earlier than the next frame. Consent and network set-up already happen while it is added,
    // which is why the creation test can check the calls without stepping a frame.
    XPAdsMediator* m = engine.createObject("Ads").addComponent<XPAdsMediator>();
    m->showBanner = banner;
    m->showAdmobInter = inter;
    m->showNonRewardVideo = video;
    return *m;
  }
  // A stored 1 is the yes answer, so a mediator created afterwards opens no question over the
  // scene.
  void answerConsent() { prefs().setInt(AdsConsent::kKey, 1); }
};

TEST_F(AdsMediatorTest, CreationSetsTheNetworksUpWithTheBuildsIds) {
  answerConsent();
  mediator(false, false);
  // Comparing the whole list also checks the order, with consent handed over before either network
  // starts, and that nothing else was called.
  EXPECT_EQ(ads->calls(), (std::vector<std::string>{"setConsent:true",
                                                    "initializeRuntime:ca-app-pub-3940256099942544/6300978111",
                                                    "initializeVideo:1000001:test"}));
  EXPECT_TRUE(XPAdsMediator::testMode);
  // A second scene's mediator starts nothing twice; an iOS build uses its own game id.
  ads->clearCalls();
  StandardInput& input = engine.addSystem(std::make_unique<StandardInput>(engine));
  input.setPlatform(Platform::IOS);
  mediator(false, false);
  // The second mediator hands consent over again but leaves the runtime alone. The video network
  // is set up here only with the other platform's id, 1000002 in place of 1000001.
  EXPECT_EQ(ads->calls(), (std::vector<std::string>{"setConsent:true", "initializeVideo:1000002:test"}));
}

TEST_F(AdsMediatorTest, TheFirstStartAsksForConsentOnceAndTheAnswerIsKept) {
  mediator(false, false);
  mediator(false, false);  // a second scene before the player answered: still one question
  // Both creations report consent as not granted while no answer is stored, which makes two calls
  // although only one dialog is open.
  EXPECT_EQ(countOf("setConsent:false"), 2);
  ASSERT_NE(engine.find("AlertDialog"), nullptr);
  EXPECT_EQ(engine.findObjectsOfType<AlertDialog>().size(), 1u);
  EXPECT_EQ(engine.findObjectOfType<AlertDialog>()->title, AdsConsent::kTitle);
  ASSERT_TRUE(clickByName(engine, "ConsentYesButton"));
  frames(1);
  EXPECT_EQ(engine.find("AlertDialog"), nullptr);
  EXPECT_EQ(prefs().getInt(AdsConsent::kKey), 1);
  EXPECT_FALSE(prefs().dirty());  // saved at once
  EXPECT_TRUE(ads->consentGranted());

  // The next start of the app asks nothing and hands the stored answer over.
  AdsConsent::resetStatics();
  // The reset of the statics stands in for a new process, while the stored answer survives in the
  // prefs. Clearing the calls leaves only the restart's own hand-over to be counted.
  ads->clearCalls();
  mediator(false, false);
  frames(1);
  EXPECT_EQ(engine.find("AlertDialog"), nullptr);
  EXPECT_EQ(countOf("setConsent:true"), 1);
}

TEST_F(AdsMediatorTest, TheQuestionTakesTheKeysAndThePadAndEscapeSaysNo) {
  StandardInput& input = engine.addSystem(std::make_unique<StandardInput>(engine));
  // A press is a down event and its matching release, each given a frame of its own, so that the
  // same key twice in a row counts as two presses. The event is taken by value, so changing its
  // type leaves the case table as it was.
  auto press = [&](InputEvent e) {
    input.pushEvent(e);
    frames(1);
    e.type = e.type == InputEvent::Type::KeyDown ? InputEvent::Type::KeyUp : InputEvent::Type::ButtonUp;
    input.pushEvent(e);
    frames(1);
  };
  auto key = [](Key k) { return InputEvent{InputEvent::Type::KeyDown, k, {}, 0.f, Vec2(0.f), 0}; };
  auto pad = [](const char* b) { return InputEvent{InputEvent::Type::ButtonDown, Key::Unknown, b, 0.f, Vec2(0.f), 0}; };
  const struct {
    const char* how;
    std::vector<InputEvent> presses;
    int answer;
  } kCases[] = {
      {"Escape", {key(Key::Escape)}, 0},
      {"the back key", {key(Key::AndroidBack)}, 0},
      {"pad B", {pad("pad B")}, 0},
      {"Return shows the frame on YES, then presses it", {key(Key::Return), key(Key::Return)}, 1},
      {"pad A twice", {pad("pad A"), pad("pad A")}, 1},
      {"the arrows to NO, then Return", {key(Key::Down), key(Key::Right), key(Key::Return)}, 0},
      {"the d-pad to NO, then pad A", {pad("pad Down"), pad("pad Right"), pad("pad A")}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    // Both the state in memory and the stored answer have to go, or the previous case's answer
    // would keep the next question from opening.
    AdsConsent::resetStatics();
    prefs().deleteKey(AdsConsent::kKey);
    mediator(false, false);
    frames(1);
    ASSERT_NE(engine.find("AlertDialog"), nullptr);
    for (const InputEvent& e : c.presses) press(e);
    frames(1);
    EXPECT_EQ(engine.find("AlertDialog"), nullptr);
    // The default of -1 tells a stored no, which is 0, from no stored answer at all.
    EXPECT_EQ(prefs().getInt(AdsConsent::kKey, -1), c.answer);
  }
}

TEST_F(AdsMediatorTest, NoAutomaticAdvertUntilSixHundredSecondsAfterTheFirstStart) {
  answerConsent();
  // Here -1 stands for no first-start stamp, which counts as a new player. The limit is strict: at
  // 600 seconds nothing shows, at 601 the banner does.
  const std::pair<double, bool> cases[] = {{-1, false}, {0, false}, {600, false}, {601, true}};
  for (const auto& [ago, shows] : cases) {
    ads->clearCalls();
    if (ago < 0) prefs().deleteKey(Nag::PLAYER_FIRST_LOADED_APP);
    else stampSecondsAgo(Nag::PLAYER_FIRST_LOADED_APP, ago);
    XPAdsMediator& m = mediator(true, false);
    run(1.5);
    EXPECT_EQ(countOf("showBanner"), shows ? 1 : 0) << ago;
    // A new player's mediator leaves isShowingAd false, unlike the interstitial gate in the next
    // test, which uses the attempt up.
    EXPECT_EQ(m.isShowingAd, shows) << ago;
    engine.destroy(m.object());
    frames(1);
  }
}

TEST_F(AdsMediatorTest, AnInterstitialOnlySixHundredSecondsAfterTheLastAndOneAttemptPerScene) {
  answerConsent();
  // A first start 5000 seconds ago opens the new-player gate, so only the time since the last
  // interstitial decides the cases below.
  stampSecondsAgo(Nag::PLAYER_FIRST_LOADED_APP, 5000);
  // No stamp (-1) means no interstitial was watched yet and lets one show, the opposite of a
  // missing first-start stamp.
  const std::pair<double, bool> cases[] = {{300, false}, {600, false}, {601, true}, {-1, true}};
  for (const auto& [ago, shows] : cases) {
    ads->clearCalls();
    if (ago < 0) prefs().deleteKey(Nag::PLAYER_LAST_WATCHED_INTERSTITIAL);
    else stampSecondsAgo(Nag::PLAYER_LAST_WATCHED_INTERSTITIAL, ago);
    XPAdsMediator& m = mediator(false, true);
    run(5);
    EXPECT_EQ(countOf("showInterstitial"), shows ? 1 : 0) << ago;
    EXPECT_EQ(countOf("hideBanner"), shows ? 1 : 0) << ago;
    EXPECT_TRUE(m.isShowingAd) << ago;  // also when the gate kept it from showing
    // Showing one stamps the current time, so the age becomes 0. When it is held back the old
    // stamp stays, and 300 is still 300 after five seconds of frames because running frames does
    // not move the test's clock.
    EXPECT_EQ(since(Nag::PLAYER_LAST_WATCHED_INTERSTITIAL), shows ? 0 : static_cast<int>(ago)) << ago;
    engine.destroy(m.object());
    frames(1);
  }
}

TEST_F(AdsMediatorTest, TheFirstFlagWinsAndTheAttemptWaitsForTheNetworkAndAnInterstitialAFewSeconds) {
  answerConsent();
  stampSecondsAgo(Nag::PLAYER_FIRST_LOADED_APP, 5000);
  XPAdsMediator& both = mediator(true, true);
  run(1);
  EXPECT_EQ(countOf("showBanner"), 1);
  EXPECT_EQ(countOf("showInterstitial"), 0);
  engine.destroy(both.object());
  frames(1);

  // The network up after 2 s, an interstitial loaded 2 s later: shown, once.
  ads->clearCalls();
  // Both conditions are withheld at first and then granted one by one, to show that the attempt
  // waits for each in turn.
  ads->holdMediation(true);
  ads->setFill(AdsFill::NoFill);
  XPAdsMediator& m = mediator(false, true);
  run(2);
  EXPECT_FALSE(m.adMobNowIntialized);
  ads->holdMediation(false);
  run(1.1);
  EXPECT_TRUE(m.adMobNowIntialized);
  EXPECT_FALSE(m.isShowingAd);  // up, but no interstitial to show yet
  ads->setFill(AdsFill::Fill);
  // This brings the visit to 2 + 1.1 + 1.1 = 4.2 seconds, still inside the five-second limit that
  // the next test checks.
  run(1.1);
  EXPECT_EQ(countOf("showInterstitial"), 1);
  EXPECT_TRUE(m.isShowingAd);
  run(5);
  EXPECT_EQ(countOf("showInterstitial"), 1);
}

// Later than a few seconds after the scene opened, an interstitial (or the video) would come in the
// middle of the player's navigation: the scene gives its one attempt up.
TEST_F(AdsMediatorTest, AFullScreenAdvertNotReadyWithinFiveSecondsIsGivenUpForTheVisit) {
  answerConsent();
  stampSecondsAgo(Nag::PLAYER_FIRST_LOADED_APP, 5000);
  struct Case {
    const char* what;
    bool holdNetwork;  // else the network is up and nothing is ready
    bool video;
  };
  for (const Case& c : {Case{"no interstitial", false, false}, Case{"no network", true, false},
                        Case{"no network for the video", true, true}}) {
    SCOPED_TRACE(c.what);
    ads->clearCalls();
    ads->holdMediation(c.holdNetwork);
    // Each case lacks just one thing: with the network held there is an advert to fill, and with
    // the network up there is none.
    ads->setFill(c.holdNetwork ? AdsFill::Fill : AdsFill::NoFill);
    XPAdsMediator& m = mediator(false, !c.video, c.video);
    run(5.5);
    // The flag is set although nothing was shown; it marks the visit's one attempt as used, so the
    // ten seconds below, with everything available, bring no advert.
    EXPECT_TRUE(m.isShowingAd);
    ads->holdMediation(false);
    ads->setFill(AdsFill::Fill);
    run(10);
    EXPECT_EQ(countOf("showInterstitial"), 0);
    EXPECT_EQ(countOf("showVideo:"), 0);
    EXPECT_TRUE(engine.log().contains("no automatic advert this visit"));
    engine.destroy(m.object());
    frames(1);
  }
  // A banner strip still comes once the network is up.
  ads->holdMediation(true);
  // With both flags set the banner is chosen, and it has no time limit: after eight seconds
  // without a network it still comes.
  mediator(true, true);
  run(8);
  ads->holdMediation(false);
  run(1.1);
  EXPECT_EQ(countOf("showBanner"), 1);
}

TEST_F(AdsMediatorTest, InAPausedSceneTheAttemptWaitsForPlay) {
  answerConsent();
  stampSecondsAgo(Nag::PLAYER_FIRST_LOADED_APP, 5000);
  engine.time().setTimeScale(Time::kPausedScale);
  mediator(true, false);
  run(10);
  EXPECT_EQ(countOf("showBanner"), 0);
  engine.time().setTimeScale(1.f);
  // Ten paused seconds did not use the attempt up, and it follows within 0.3 seconds of play.
  run(0.3);
  EXPECT_EQ(countOf("showBanner"), 1);
}

TEST_F(AdsMediatorTest, TheNonRewardedVideoFlagShowsTheDefaultPlacement) {
  answerConsent();
  stampSecondsAgo(Nag::PLAYER_FIRST_LOADED_APP, 5000);
  mediator(false, false, true);
  run(1);
  // As with an interstitial, the banner is hidden for a full-screen video.
  EXPECT_EQ(countOf("hideBanner"), 1);
  EXPECT_EQ(countOf("showVideo:"), 1);
}

TEST_F(AdsMediatorTest, ShowInterOnlyWhenOneIsReady) {
  ads->setFill(AdsFill::NoFill);
  EXPECT_FALSE(XPAdsMediator::ShowInter(engine));
  ads->setFill(AdsFill::Fill);
  EXPECT_TRUE(XPAdsMediator::ShowInter(engine));
  // The count covers both calls, so the refused one asked the network for nothing.
  EXPECT_EQ(countOf("showInterstitial"), 1);
  EXPECT_TRUE(engine.log().contains("showin admob inter"));
}

class VideoAdRewardsTest : public RewardsTest {};

TEST_F(VideoAdRewardsTest, OnlyAFinishedVideoPaysItsCoinsAndThePaymentIsSaved) {
  // Each pair is the video's outcome and the wallet afterwards, starting from 100: a finished
  // video gives 100 + 50 = 150.
  const std::pair<AdsFill, int> cases[] = {
      {AdsFill::Fill, 150}, {AdsFill::Skip, 100}, {AdsFill::Fail, 100}, {AdsFill::NoFill, 100}};
  for (const auto& [fill, after] : cases) {
    ConfigurationDirector::Player::setMoney(100);
    // Saving the starting balance first means that a dirty store after the video could only come
    // from the reward code.
    prefs().save();
    ads->clearCalls();
    engine.log().clear();
    ads->setFill(fill);
    VideoAdRewards::ShowWatchAdvertForCoins(engine, 50);
    EXPECT_EQ(money(), 100);  // not before the result comes
    frames(1);
    EXPECT_EQ(money(), after) << static_cast<int>(fill);
    EXPECT_FALSE(prefs().dirty());
    EXPECT_EQ(countOf("showVideo:"), fill == AdsFill::NoFill ? 0 : 1);  // no video ready: nothing asked
    if (fill == AdsFill::Skip) {
      EXPECT_TRUE(engine.log().contains("Skipped"));
    }
    if (fill == AdsFill::Fail) {
      EXPECT_TRUE(engine.log().contains("Failed"));
    }
  }
}

TEST_F(VideoAdRewardsTest, AFinishedUnlockVideoSetsTheEntryAndJustUnlockedAndASkippedOneNothing) {
  ads->setFill(AdsFill::Skip);
  VideoAdRewards::ShowWatchAdvertForUnlock(engine, "CourseTwo");
  frames(1);
  EXPECT_FALSE(prefs().hasKey("CourseTwo"));
  EXPECT_FALSE(prefs().hasKey("JustUnlocked"));
  ads->setFill(AdsFill::Fill);
  VideoAdRewards::ShowWatchAdvertForUnlock(engine, "CourseTwo");
  frames(1);
  EXPECT_EQ(prefs().getInt("CourseTwo"), 1);
  EXPECT_EQ(prefs().getInt("JustUnlocked"), 1);
  EXPECT_TRUE(engine.log().contains("unlocling CourseTwo"));
  // The unlock is the whole reward, so the wallet stays empty.
  EXPECT_EQ(money(), 0);
}

TEST_F(VideoAdRewardsTest, ANonRewardedVideoOnEveryFifthCall) {
  for (int call = 1; call <= 5; ++call) {
    EXPECT_EQ(VideoAdRewards::ShowAdvert(engine), call == 5) << call;
    // The stored counter runs 1, 2, 3, 4 and goes back to 0 on the fifth call, the one that shows
    // a video.
    EXPECT_EQ(prefs().getInt("Ads"), call == 5 ? 0 : call) << call;
  }
  EXPECT_EQ(countOf("showVideo:"), 1);
  ads->setFill(AdsFill::NoFill);
  for (int call = 1; call <= 6; ++call) EXPECT_FALSE(VideoAdRewards::ShowAdvert(engine));
  // Without a video ready the counter is not reset, so it climbs past five to 6 and the fifth and
  // sixth calls return false too.
  EXPECT_EQ(prefs().getInt("Ads"), 6);
}

}  // namespace
}  // namespace hf::test
