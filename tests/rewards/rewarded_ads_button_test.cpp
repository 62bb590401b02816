// The rewarded video button: which button of several pays, which results it hears, what it pays and
// says, its labels for each kind of offer, and the five-minute wait of the timed kind.
#include <gtest/gtest.h>

#include <set>

#include "rewards/rewarded_ads_button.h"
#include "rewards/rewards_fixture.h"

namespace hf::test {
namespace {

using Nag = XPTimeNagging;

// Two panels, each with a video button of its own prize.
constexpr const char* kTwoButtons = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "PanelA", "children": [
      {"name": "ButtonA", "components": [{"type": "Button"},
         {"type": "RewardedAdsButton", "videoType": 2, "currentPrize": 10, "parent": "Canvas/PanelA", "fontSizeA": 30, "fontSizeB": 12}],
       "children": [{"name": "Text", "components": [{"type": "Label"}]}]}]},
    {"name": "PanelB", "children": [
      {"name": "ButtonB", "components": [{"type": "Button"},
         {"type": "RewardedAdsButton", "videoType": 2, "currentPrize": 20, "parent": "Canvas/PanelB"}],
       "children": [{"name": "Text", "components": [{"type": "Label"}]}]}]}]}]})";

class RewardedAdsButtonTest : public RewardsTest {
 protected:
  // The base SetUp comes first: it registers the component types and adds the ads, device and UI
  // systems that the scene's buttons work with. The frame at the end lets the buttons start before
  // a test presses one.
  void SetUp() override {
    RewardsTest::SetUp();
    engine.scenes().addSceneText("Buttons", kTwoButtons);
    std::string error;
    ASSERT_TRUE(engine.scenes().loadNow("Buttons", &error)) << error;
    frames(1);
  }
  RewardedAdsButton& button(const char* name) { return *engine.find(name)->getComponent<RewardedAdsButton>(); }
  Label& label(const char* name) { return *engine.find(name)->findChild("Text")->getComponent<Label>(); }
  // A hidden panel is not found, so null means hidden.
  bool panelShown(const char* name) { return engine.find(std::string("Canvas/") + name) != nullptr; }
};

TEST_F(RewardedAdsButtonTest, OfTwoButtonsOnlyThePressedOnePaysAndHidesItsPanel) {
  ASSERT_TRUE(clickByName(engine, "ButtonB"));
  EXPECT_TRUE(engine.log().contains("SHOW VIDEO"));
  EXPECT_EQ(RewardedAdsButton::currentAdButtonPressed.get(), engine.find("ButtonB"));
  frames(1);
  EXPECT_EQ(RewardedAdsButton::currentAdButtonPressed.get(), nullptr) << "answered, it holds no button";
  EXPECT_EQ(money(), 20);
  EXPECT_FALSE(panelShown("PanelB"));
  EXPECT_TRUE(panelShown("PanelA"));
  EXPECT_EQ(alertsSaying("Thanks!", "Thanks!!! Heres 20"), 1);
  EXPECT_EQ(alerts(), 1);
  EXPECT_EQ(since(Nag::PLAYER_LAST_WATCHED_REWARD_VIDEO), 0);
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);  // a paid video restarts the free prize's wait
  EXPECT_FALSE(prefs().dirty());                         // the coins are saved with their waits
}

// One video at a time, and its answer goes to the button that asked, once: a second press of it or of
// another button starts nothing, results the network tells every listener reward nobody, and a
// repeated answer pays nothing more. Then the buttons are free again.
TEST_F(RewardedAdsButtonTest, OneVideoAtATimeAndItsAnswerPaysTheButtonThatAskedOnce) {
  ads->holdResults(true);
  ASSERT_TRUE(clickByName(engine, "ButtonA"));
  clickByName(engine, "ButtonA");  // in the same frame: the buttons still look pressable
  clickByName(engine, "ButtonB");
  EXPECT_EQ(countOf("showVideo:rewardedVideo"), 1) << "no second video while one is on, its own or another's";
  frames(1);
  EXPECT_FALSE(engine.find("ButtonA")->getComponent<Button>()->interactable);
  EXPECT_FALSE(engine.find("ButtonB")->getComponent<Button>()->interactable);

  // Results for every listener (another placement's, one nobody here asked for) reach no button.
  ads->sendResult("somewhereElse", ShowResult::Finished);
  ads->sendResult("rewardedVideo", ShowResult::Failed);
  ads->sendResult("rewardedVideo", ShowResult::Finished);
  frames(1);
  EXPECT_EQ(money(), 0);
  EXPECT_EQ(alerts(), 0);
  EXPECT_TRUE(panelShown("PanelA"));

  ASSERT_TRUE(ads->finishHeld(ShowResult::Finished, 2));  // the network answers the show twice
  frames(1);
  EXPECT_EQ(money(), 10);
  EXPECT_EQ(alertsSaying("Thanks!", "Thanks!!! Heres 10"), 1);
  EXPECT_FALSE(panelShown("PanelA"));

  // Answered, it lets the other button show its own video.
  frames(1);
  ASSERT_TRUE(clickByName(engine, "ButtonB")) << "the answered video no longer holds the buttons";
  ASSERT_TRUE(ads->finishHeld(ShowResult::Finished));
  frames(1);
  EXPECT_EQ(money(), 30);
}

// A button without a panel to hide it stays on screen after its answer: a repeated answer, or one for
// a show it did not ask for, pays nothing more, and it can be pressed again.
TEST_F(RewardedAdsButtonTest, AButtonThatStaysOnScreenPaysOnceForARepeatedAnswer) {
  button("ButtonA").parent = nullptr;
  ads->holdResults(true);
  ASSERT_TRUE(clickByName(engine, "ButtonA"));
  ASSERT_TRUE(ads->finishHeld(ShowResult::Finished, 3));
  frames(1);
  ads->sendResult("rewardedVideo", ShowResult::Finished);
  frames(2);
  EXPECT_EQ(money(), 10);
  EXPECT_TRUE(panelShown("PanelA"));
  ASSERT_TRUE(clickByName(engine, "ButtonA"));
  frames(1);
  ASSERT_TRUE(ads->finishHeld(ShowResult::Skipped));
  frames(1);
  EXPECT_EQ(money(), 10);
  EXPECT_EQ(alertsSaying("HEY!", "You must watch the whole video to gain reward"), 1);
  frames(1);
  ASSERT_TRUE(clickByName(engine, "ButtonA"));
  EXPECT_EQ(countOf("showVideo:rewardedVideo"), 3);
}

// A panel hidden while its button's video plays: the answer still comes to the button, which stays
// off until then, shown again or not.
TEST_F(RewardedAdsButtonTest, AButtonHiddenAndShownAgainWhileItsVideoPlaysStaysOffAndIsStillAnswered) {
  ads->holdResults(true);
  ASSERT_TRUE(clickByName(engine, "ButtonA"));
  SceneObject& panelA = *engine.find("Canvas/PanelA");
  panelA.setActive(false);
  frames(1);
  panelA.setActive(true);
  frames(1);
  EXPECT_FALSE(engine.find("ButtonA")->getComponent<Button>()->interactable);
  EXPECT_FALSE(clickByName(engine, "ButtonA"));
  panelA.setActive(false);
  ASSERT_TRUE(ads->finishHeld(ShowResult::Finished));
  frames(1);
  EXPECT_EQ(money(), 10);
  EXPECT_EQ(countOf("showVideo:rewardedVideo"), 1);
}

// Both outcomes hide the panel and explain themselves, but write no watched stamp, so a video that
// paid nothing starts no wait.
TEST_F(RewardedAdsButtonTest, ASkippedOrFailedVideoPaysNothingAndSaysWhy) {
  struct Case {
    AdsFill fill;
    const char* message;
  };
  const Case cases[] = {{AdsFill::Skip, "You must watch the whole video to gain reward"},
                        {AdsFill::Fail, "Sorry Video Not Available please try again later"}};
  for (const Case& c : cases) {
    ads->setFill(c.fill);
    // The first case hides the panel, and a hidden object cannot be found by path; it is reached
    // through its active parent and shown again for the second case.
    engine.find("Canvas")->findChild("PanelA")->setActive(true);
    frames(1);
    ASSERT_TRUE(clickByName(engine, "ButtonA"));
    frames(1);
    EXPECT_EQ(money(), 0) << c.message;
    EXPECT_EQ(alertsSaying("HEY!", c.message), 1);
    EXPECT_FALSE(panelShown("PanelA")) << c.message;
    EXPECT_FALSE(prefs().hasKey(Nag::PLAYER_LAST_WATCHED_REWARD_VIDEO)) << c.message;
  }
  EXPECT_TRUE(engine.log().contains("The ad did not finish due to an error."));
}

TEST_F(RewardedAdsButtonTest, AButtonShownAgainHearsTheNetworkAgain) {
  ASSERT_TRUE(clickByName(engine, "ButtonA"));
  frames(1);
  ASSERT_FALSE(panelShown("PanelA"));
  // The one listener left is ButtonB, whose panel is still shown.
  EXPECT_EQ(ads->listenerCount(), 1u);  // the hidden one has let go
  engine.find("Canvas")->findChild("PanelA")->setActive(true);
  frames(1);
  ASSERT_TRUE(clickByName(engine, "ButtonA"));
  frames(1);
  // Two videos at 10 each. A button that had not started listening again would leave 10, and one
  // listening twice could pay too much.
  EXPECT_EQ(money(), 20);
}

// The label is worked out again each frame from the kind of offer and whether a video is ready, so
// each change needs one frame to show. Offers use fontSizeA (30), and the texts without an offer
// use fontSizeB (12). With no video, PRIZE goes blank while NOW says so and disables the button.
TEST_F(RewardedAdsButtonTest, NowAndPrizeLabels) {
  RewardedAdsButton& b = button("ButtonA");
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "10 Coins");
  EXPECT_EQ(label("ButtonA").fontSize, 30.f);
  EXPECT_TRUE(engine.find("ButtonA")->getComponent<Button>()->interactable);
  b.videoType = VideoType::PRIZE;
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "Watch an ad to X2 Prize?");
  ads->setFill(AdsFill::NoFill);
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "");
  EXPECT_EQ(label("ButtonA").fontSize, 12.f);
  b.videoType = VideoType::NOW;
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "No Video Sorry!");
  EXPECT_FALSE(engine.find("ButtonA")->getComponent<Button>()->interactable);
  EXPECT_FALSE(clickByName(engine, "ButtonA"));
}

// The wait is 300 seconds from the last paid video, whichever button paid it. Unlike the free
// prize, the offer returns at exactly 300 seconds, not one second later.
TEST_F(RewardedAdsButtonTest, ATimedButtonWaitsFiveMinutesAfterAnyPaidVideo) {
  RewardedAdsButton& a = button("ButtonA");
  a.videoType = VideoType::TIMED;
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "10 Coins");
  ASSERT_TRUE(clickByName(engine, "ButtonB"));  // the other button's paid video starts the wait too
  // The payment is stamped in this frame, before the clock moves; the following second then leaves
  // 4:59.
  frames(1);
  clock->advance(1);
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "REWARD AVAILABLE IN 00:04:59");
  EXPECT_EQ(label("ButtonA").fontSize, 12.f);
  EXPECT_FALSE(clickByName(engine, "ButtonA"));
  // 1 + 298 = 299 seconds, so one remains.
  clock->advance(298);
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "REWARD AVAILABLE IN 00:00:01");
  clock->advance(1);
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "10 Coins");
  ads->setFill(AdsFill::NoFill);  // the wait is over but nothing to show
  frames(1);
  EXPECT_EQ(label("ButtonA").text, "No Video Sorry!");
}

TEST_F(RewardedAdsButtonTest, APrizeIsDrawnFromItsListAndKeptWithoutOne) {
  RewardedAdsButton& a = button("ButtonA");
  // The list is still empty, so the draw keeps the 10 set in the scene.
  a.GetPrizesIfArray();
  EXPECT_EQ(a.currentPrize, 10);
  a.prizes = {50, 100, 150};
  std::set<int> seen;
  // With equally likely prizes, the chance that 60 draws miss one of the three is below one in a
  // billion. Comparing whole sets also catches an amount that is not in the list.
  for (int i = 0; i < 60; ++i) {
    a.GetPrizesIfArray();
    seen.insert(a.currentPrize);
  }
  EXPECT_EQ(seen, (std::set<int>{50, 100, 150}));
}

}  // namespace
}  // namespace hf::test
