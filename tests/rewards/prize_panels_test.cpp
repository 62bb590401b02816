// The free prize: the menu panel's count-down, its button and popup, the prize cycle, collecting,
// closing and the doubled video; the loading screen's prize; and a prize paid exactly once, even
// when the process is killed right after the payment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/file_pref_store.h"
#include "platform/prefs/scratch_dir.h"
#include "platform/ui/text_effect.h"
#include "rewards/prize_panels.h"
#include "rewards/rewarded_ads_button.h"
#include "rewards/rewards_fixture.h"
#include "settings/xp_settings.h"

namespace hf::test {
namespace {

using Nag = XPTimeNagging;

// The panel finds its parts by path and the buttons call it by method name. Collect and Close
// share HideFreePrize, with true to collect and false only to close. The popup is a sibling of the
// panel, not its child, and both the popup and PrizeButton start inactive.
constexpr const char* kPrizeScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "PrizePanel",
     "components": [{"type": "XPPanelPrize", "prizes": [100, 200, 300], "countTimerLabel": "Canvas/PrizePanel/Timer",
                     "prizeAmountLabel": "Canvas/PrizePopup/Amount", "prizePopup": "Canvas/PrizePopup",
                     "rewardedAdsButton": "Canvas/PrizePopup/PrizeVideoButton", "prizeButton": "Canvas/PrizePanel/PrizeButton"}],
     "children": [
       {"name": "Timer", "components": [{"type": "Label"}]},
       {"name": "PrizeButton", "active": false,
        "components": [{"type": "Button", "onClick": [{"target": "Canvas/PrizePanel", "method": "ShowFreePrizePopUp", "arg": true}]}]}]},
    {"name": "PrizePopup", "active": false, "components": [{"type": "CanvasGroup"}],
     "children": [
       {"name": "Amount", "components": [{"type": "Label"}]},
       {"name": "PrizeCollectButton",
        "components": [{"type": "Button", "onClick": [{"target": "Canvas/PrizePanel", "method": "HideFreePrize", "arg": true}]}]},
       {"name": "PrizeCloseButton",
        "components": [{"type": "Button", "onClick": [{"target": "Canvas/PrizePanel", "method": "HideFreePrize", "arg": false}]}]},
       {"name": "PrizeVideoButton",
        "components": [{"type": "Button"}, {"type": "RewardedAdsButton", "videoType": 1, "parent": "Canvas/PrizePopup",
                                             "prizePanel": "Canvas/PrizePanel"}],
        "children": [{"name": "Text", "components": [{"type": "Label"}]}]}]}]}]})";

class PrizePanelTest : public RewardsTest {
 protected:
  // The flag is set between loading and the first frame, so the count-down finds it in place from
  // its first look. A failed ASSERT leaves only this helper, not the test that called it.
  void open(bool openWhenDue = false) {
    engine.scenes().addSceneText("Prize", kPrizeScene);
    std::string error;
    ASSERT_TRUE(engine.scenes().loadNow("Prize", &error)) << error;
    panel().openWhenDue = openWhenDue;
    frames(1);
  }
  // The lookup is not checked for null, so open() must have loaded the scene first.
  XPPanelPrize& panel() { return *engine.find("Canvas/PrizePanel")->getComponent<XPPanelPrize>(); }
  std::string timer() { return engine.find("Canvas/PrizePanel/Timer")->getComponent<Label>()->text; }
  // The engine's find passes over inactive objects, so a null result means the button is hidden.
  // popup() relies on the same.
  bool prizeButton() { return engine.find("Canvas/PrizePanel/PrizeButton") != nullptr; }
  bool popup() { return engine.find("Canvas/PrizePopup") != nullptr; }
  // Moves the clock and lets the panel's once-a-second count-down look.
  void after(int seconds) {
    // Running frames does not move this clock, so the wait is exactly the seconds given here. The
    // 1.05 seconds of frames are just over the count-down's one-second interval and guarantee it a
    // look at the new time.
    clock->advance(seconds);
    run(1.05);
  }
  // Counts the requests for a store review among all the calls the device recorded.
  int reviews() {
    int n = 0;
    for (const auto& c : device->calls()) n += c.what == "storeReview" ? 1 : 0;
    return n;
  }
};

TEST_F(PrizePanelTest, AFreshInstallCountsDownFifteenMinutesAndThePrizeButtonComesAtTheEnd) {
  // This object writes the first stamp the count-down starts from, and is kept across scenes so
  // that loading the menu does not remove it.
  SceneObject& app = engine.createObject("Clock");  // the first start of the app, before the menu
  app.addComponent<XPTimeNagging>();
  app.keepAcrossScenes();
  frames(1);
  open();
  EXPECT_EQ(timer(), "00:15:00");
  EXPECT_FALSE(prizeButton());
  // The wait is 900 seconds: after 899 one second is left, after 900 none, and only at 901 is the
  // prize due.
  after(899);
  EXPECT_EQ(timer(), "00:00:01");
  after(1);
  EXPECT_EQ(timer(), "00:00:00");  // exactly due is not yet due
  EXPECT_FALSE(prizeButton());
  after(1);
  EXPECT_EQ(timer(), "");
  EXPECT_TRUE(prizeButton());
}

TEST_F(PrizePanelTest, CollectingPaysThePrizeOfTheCycleOnceAndStartsTheWaitAgain) {
  stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, 901);
  // Index 2 is the last of the three prizes, so this pays 300, the video offers 2 x 300 = 600, and
  // the cycle wraps round to 0.
  prefs().setInt("PRIZE_INDEX", 2);
  open();
  ASSERT_TRUE(clickByName(engine, "PrizeButton"));
  EXPECT_TRUE(popup());
  EXPECT_EQ(engine.find("Canvas/PrizePopup/Amount")->getComponent<Label>()->text, "300");
  EXPECT_EQ(engine.find("PrizeVideoButton")->getComponent<RewardedAdsButton>()->currentPrize, 600);
  ASSERT_TRUE(clickByName(engine, "PrizeCollectButton"));
  EXPECT_EQ(money(), 300);
  EXPECT_FALSE(popup());
  EXPECT_EQ(alertsSaying("HEY!", "Prize collected!"), 1);
  EXPECT_EQ(reviews(), 1);
  EXPECT_EQ(prefs().getInt("PRIZE_INDEX"), 0);
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);
  EXPECT_FALSE(prefs().hasKey("PRIZE_INDEX.unreadable"));
  // The button follows the count-down's next look, so frames have to run before it is seen to be
  // gone.
  run(1.05);
  EXPECT_FALSE(prizeButton());
  EXPECT_EQ(timer(), "00:15:00");

  // Asked to open again (by a binding, a script) while nothing is due, the popup stays closed, and a
  // collect pays nothing.
  panel().ShowFreePrizePopUp(true);
  EXPECT_FALSE(popup());
  panel().HideFreePrize(true);
  EXPECT_EQ(money(), 300);
  // A collect that pays nothing still moves the cycle on, here from 0 to 1.
  EXPECT_EQ(prefs().getInt("PRIZE_INDEX"), 1);
  // Nor does setting the device clock back: no time passes until the clock is back where it was.
  clock->advance(-3600);
  // With the stamp an hour in the future, the count-down shows the full wait and not an hour and a
  // quarter.
  run(1.05);
  EXPECT_FALSE(prizeButton());
  EXPECT_EQ(timer(), "00:15:00");
  // 3600 seconds undo the step back and 900 more reach the exact end of the wait, which is not yet
  // due; the one second after that makes it 901.
  after(3600 + 900);
  EXPECT_FALSE(prizeButton());
  after(1);
  EXPECT_TRUE(prizeButton());
}

TEST_F(PrizePanelTest, ClosingWithoutCollectingMovesTheCycleAndKeepsThePrizeOnOffer) {
  stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, 2000);
  open();
  ASSERT_TRUE(clickByName(engine, "PrizeButton"));
  EXPECT_EQ(engine.find("Canvas/PrizePopup/Amount")->getComponent<Label>()->text, "100");
  ASSERT_TRUE(clickByName(engine, "PrizeCloseButton"));
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(prefs().getInt("PRIZE_INDEX"), 1);
  // Closing leaves the stamp alone, so the prize is still due and the button comes back, now with
  // the second prize of the cycle.
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 2000);
  run(1.05);
  EXPECT_TRUE(prizeButton());
  ASSERT_TRUE(clickByName(engine, "PrizeButton"));
  EXPECT_EQ(engine.find("Canvas/PrizePopup/Amount")->getComponent<Label>()->text, "200");
}

TEST_F(PrizePanelTest, ThePopupsVideoPaysTwiceThePrizeRestartsTheWaitAndKeepsTheCycle) {
  stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, 1000);
  prefs().setInt("PRIZE_INDEX", 1);
  open();
  ASSERT_TRUE(clickByName(engine, "PrizeButton"));
  // The video button needs a frame after the popup opens to set its label.
  frames(1);
  EXPECT_EQ(engine.find("PrizeVideoButton")->findChild("Text")->getComponent<Label>()->text, "Watch an ad to X2 Prize?");
  ASSERT_TRUE(clickByName(engine, "PrizeVideoButton"));
  frames(1);
  // Index 1 is the prize of 200, paid twice. The video leaves the index where it is, so the next
  // free prize is 200 again.
  EXPECT_EQ(money(), 400);
  EXPECT_FALSE(popup());
  EXPECT_EQ(reviews(), 1);
  EXPECT_EQ(prefs().getInt("PRIZE_INDEX"), 1);
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);
}

// The popup's video, collect and the popup opened again, all while the video plays: one due prize pays
// twice itself, once.
TEST_F(PrizePanelTest, WhileThePopupsVideoPlaysItHoldsThePrizeAndPaysItOnce) {
  stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, 1000);
  open();
  // Held results keep the video playing until finishHeld, which gives the test time to press the
  // other buttons in between.
  ads->holdResults(true);
  ASSERT_TRUE(clickByName(engine, "PrizeButton"));
  frames(1);
  ASSERT_TRUE(clickByName(engine, "PrizeVideoButton"));
  ASSERT_TRUE(clickByName(engine, "PrizeCollectButton"));  // in the same frame
  EXPECT_EQ(money(), 0) << "the video holds the prize";
  EXPECT_FALSE(popup());
  EXPECT_TRUE(prizeButton()) << "still due";
  ASSERT_TRUE(clickByName(engine, "PrizeButton"));
  frames(1);
  EXPECT_FALSE(engine.find("PrizeVideoButton")->getComponent<Button>()->interactable) << "its video is still on";
  // The click's result is left unchecked because the button is not interactable; the count of one
  // video below is what matters.
  clickByName(engine, "PrizeVideoButton");
  ASSERT_TRUE(clickByName(engine, "PrizeCollectButton"));
  EXPECT_EQ(countOf("showVideo:rewardedVideo"), 1);
  ASSERT_TRUE(ads->finishHeld(ShowResult::Finished));
  frames(1);
  // This is twice the 100 on offer when the video started, so neither of the two collect presses
  // added anything.
  EXPECT_EQ(money(), 200);
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);
  run(1.05);
  EXPECT_FALSE(prizeButton());
}

// A skipped video leaves the prize to collect; a prize paid meanwhile elsewhere (the loading screen,
// another panel) leaves the video nothing to double.
TEST_F(PrizePanelTest, ThePopupsVideoPaysOnlyWhileThePrizeIsStillDue) {
  stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, 1000);
  open();
  ads->holdResults(true);
  ASSERT_TRUE(clickByName(engine, "PrizeButton"));
  frames(1);
  ASSERT_TRUE(clickByName(engine, "PrizeVideoButton"));
  ASSERT_TRUE(ads->finishHeld(ShowResult::Skipped));
  frames(1);
  EXPECT_EQ(money(), 0);
  run(1.05);
  ASSERT_TRUE(clickByName(engine, "PrizeButton"));
  frames(1);
  ASSERT_TRUE(clickByName(engine, "PrizeVideoButton"));
  // Resetting the stamp is how any payment marks the prize as taken. Whether it is still due is
  // decided when the video's result arrives, not when the video starts.
  Nag::SetNewTimeReset(engine, Nag::PLAYER_LAST_OFFERED_PRIZE);  // paid elsewhere while the video plays
  ASSERT_TRUE(ads->finishHeld(ShowResult::Finished));
  frames(1);
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(alertsSaying("HEY!", RewardedAdsButton::kPrizeGone), 1);
  // These are the thanks a payment of 2 x 100 would have brought, so the player is not told of
  // coins that were not paid.
  EXPECT_EQ(alertsSaying("Thanks!", "Thanks!!! Heres 200"), 0);
}

TEST_F(PrizePanelTest, WithOpenWhenDueThePopupOpensByItselfOnceAVisit) {
  // 890 seconds plus the 11 below make 901, the first second at which the prize is due.
  stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, 890);
  open(true);
  EXPECT_FALSE(popup());
  after(11);
  EXPECT_TRUE(popup());
  ASSERT_TRUE(clickByName(engine, "PrizeCloseButton"));
  // Three seconds give the count-down several more looks at a prize that is still due, and none of
  // them opens the popup again.
  run(3);
  EXPECT_FALSE(popup());
  EXPECT_TRUE(prizeButton());
}

TEST_F(PrizePanelTest, AStoredCyclePositionOutsideTheCycleIsBroughtIntoIt) {
  stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, 1000);
  // The position is taken modulo the number of prizes: 7 % 3 = 1, the prize of 200.
  prefs().setInt("PRIZE_INDEX", 7);
  open();
  panel().ShowFreePrizePopUp(true);
  EXPECT_EQ(panel().currentPrizeIndex(), 1);
  EXPECT_EQ(engine.find("Canvas/PrizePopup/Amount")->getComponent<Label>()->text, "200");
  EXPECT_TRUE(engine.log().contains("outside the 3 prizes"));
}

// The player collects and the process dies at once, before any other save: on the next start the
// wallet holds the prize once and the prize is not offered again.
TEST_F(PrizePanelTest, APrizeIsPaidOnceWhenTheProcessIsKilledRightAfterThePayment) {
  ScratchDir dir;
  const std::string path = dir.file("prefs.json");
  {
    // The block ends the first store's life before the fork, so the child and the later start read
    // only what is in the file.
    Log log;
    FilePrefStore store(path, log);
    const UtcTicks dayBefore = utcTicksOf(clock->now()) - 86'400 * kTicksPerSecond;
    store.setString(Nag::PLAYER_LAST_OFFERED_PRIZE, formatTimestamp(dayBefore));
    store.setInt("Player.Money", 40);
    ASSERT_TRUE(store.save());
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child works on its own copy of the engine and reports by exit code, because a test
  // assertion failing there would not reach the parent. _exit runs no destructors or exit
  // handlers, so only what the collect itself saved is on disk.
  if (child == 0) {
    engine.setPrefs(std::make_unique<FilePrefStore>(path, engine.log()));
    // The director works through the pointer it was given, so it has to be bound again whenever
    // the store is replaced, here and in the parent below.
    ConfigurationDirector::bind(&engine.prefs(), &engine.log());
    engine.scenes().addSceneText("Prize", kPrizeScene);
    if (!engine.scenes().loadNow("Prize")) ::_exit(2);
    engine.step(1.0 / 30.0);
    if (!clickByName(engine, "PrizeButton") || !clickByName(engine, "PrizeCollectButton")) ::_exit(3);
    ::_exit(0);  // as if killed: no shutdown, no save of its own
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WIFEXITED also rules out a child ended by a signal, which would otherwise leave the checks
  // below working on an untouched file.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // The next start, on what the killed one left.
  engine.setPrefs(std::make_unique<FilePrefStore>(path, engine.log()));
  ConfigurationDirector::bind(&engine.prefs(), &engine.log());
  // The 40 in the wallet plus the first prize of 100, paid once.
  EXPECT_EQ(money(), 140);
  EXPECT_EQ(prefs().getInt("PRIZE_INDEX"), 1);
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);
  open();
  EXPECT_FALSE(prizeButton());
  panel().HideFreePrize(true);
  EXPECT_EQ(money(), 140);
}

// With a single amount in the list, the prize is 250 whichever entry is picked.
constexpr const char* kLoadingScene = R"({"objects": [
  {"name": "Loading", "components": [{"type": "LoadingCountDown", "prizePanel": "PrizeShow", "amountsForPrize": [250],
                                      "prizeText": "PrizeShow/Text", "shouldShowPrize": true}]},
  {"name": "PrizeShow", "active": false,
   "children": [{"name": "Text", "components": [{"type": "Label"}, {"type": "TextEffect"}]}]}]})";

class LoadingCountDownTest : public RewardsTest {
 protected:
  // The following level is named before the loading scene starts, and the flag replaces the
  // scene's own value before the first frame reads it.
  void open(bool shouldShowPrize = true) {
    engine.scenes().addSceneText("Loading", kLoadingScene);
    engine.scenes().addSceneText("Next", R"({"objects": []})");
    XPSettings::CurrentLevelToLoad = "Next";
    std::string error;
    ASSERT_TRUE(engine.scenes().loadNow("Loading", &error)) << error;
    engine.find("Loading")->getComponent<LoadingCountDown>()->shouldShowPrize = shouldShowPrize;
    frames(1);
  }
  std::string scene() { return engine.scenes().activeSceneName(); }
};

TEST_F(LoadingCountDownTest, NoPrizeDueOrNoneAllowedLoadsTheLevelAfterAFifthOfASecond) {
  struct Case {
    double ago;  // -1: no stamp
    bool allowed;
  };
  // No stamp and exactly 900 seconds both mean nothing is due; at 5000 seconds a prize is due but
  // not allowed.
  for (const Case& c : {Case{-1, true}, Case{900, true}, Case{5000, false}}) {
    if (c.ago < 0) prefs().deleteKey(Nag::PLAYER_LAST_OFFERED_PRIZE);
    else stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, c.ago);
    open(c.allowed);
    // The checks at 0.1 and 0.3 seconds lie on either side of the 0.2-second delay.
    run(0.1);
    EXPECT_EQ(scene(), "Loading") << c.ago;
    run(0.2);
    EXPECT_EQ(scene(), "Next") << c.ago;
    EXPECT_EQ(money(), 0);
  }
}

TEST_F(LoadingCountDownTest, ADuePrizeIsPaidAndTheSecondOneAsksForAReview) {
  for (int n = 1; n <= 3; ++n) {
    // Each payment restarts the wait, so the stamp is set back every round, while the wallet and
    // the prize count carry over.
    stampSecondsAgo(Nag::PLAYER_LAST_OFFERED_PRIZE, 901);
    engine.log().clear();
    open();
    run(1.1);
    EXPECT_TRUE(engine.find("PrizeShow")) << n;
    // After 1.1 seconds the prize is on screen but not yet paid; the payment has come by 2.15
    // seconds.
    EXPECT_EQ(money(), 250 * (n - 1));
    run(1.05);
    EXPECT_EQ(money(), 250 * n);
    EXPECT_EQ(engine.find("PrizeShow/Text")->getComponent<TextEffect>()->text(), "$250");
    EXPECT_EQ(prefs().getInt(Nag::PLAYER_TIMES_HAD_PRIZE), n);
    EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);
    EXPECT_FALSE(prefs().dirty());
    // The count decides this: the first prize asks for no review, the second and the third both
    // do.
    EXPECT_EQ(engine.log().contains("ASK FOR REVIEW"), n >= 2) << n;
    run(5);
    EXPECT_EQ(scene(), "Loading");  // the player's button loads the level
    engine.find("Loading")->getComponent<LoadingCountDown>()->ButtonPressedLoad();
    frames(1);
    EXPECT_EQ(scene(), "Next");
  }
}

}  // namespace
}  // namespace hf::test
