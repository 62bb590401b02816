// The simulated ad network: initialising takes a moment, readiness per placement comes and goes,
// shows open drawn overlays and end with Finished, Skipped or Failed, heard later on the main loop
// through the listeners; the answer setting chooses fill, no fill, failure or a skipping viewer.
// The full-screen adverts take the keyboard and the pad; an interstitial left open closes by itself.
#include <gtest/gtest.h>

#include "backends/ads_sim/simulated_ads.h"
#include "platform/core/engine.h"
#include "platform/input/standard_input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace hf::test {
namespace {

// Each callback becomes one line of text, so a test can compare what came and in which order with
// a single vector.
struct Heard : AdsListener {
  std::vector<std::string> lines;
  void onVideoReady(std::string_view p) override { lines.push_back("ready:" + std::string(p)); }
  void onVideoStarted(std::string_view p) override { lines.push_back("started:" + std::string(p)); }
  void onVideoFinished(std::string_view p, ShowResult r) override {
    lines.push_back("finished:" + std::string(p) + ":" + showResultName(r));
  }
  // The placement is dropped here, so counting "error" counts the failures of every placement
  // together.
  void onVideoError(std::string_view) override { lines.push_back("error"); }
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

// One network on an engine of its own, stepped by hand at 30 frames a second.
struct Net {
  // The listener and the callbacks from keep() point into this Net, so it has to stay where it was
  // built for as long as the engine steps.
  Engine engine;
  SimulatedAds* ads = nullptr;
  Heard heard;
  std::vector<ShowResult> results;

  StandardInput* input = nullptr;

  explicit Net(AdsFill answer) {
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    engine.addSystem(std::make_unique<UiSystem>(engine));
    SimulatedAdsSettings s;
    s.answer = answer;
    // Only one placement is named, yet "ready:video" is heard as well: the default placement
    // exists without being listed.
    s.placements = {"rewardedVideo"};
    ads = &engine.addSystem(std::make_unique<SimulatedAds>(engine, s));
    ads->addListener(&heard);
  }
  void startNetworks() {
    ads->initializeRuntime({"banner-unit", "inter-unit"});
    ads->initializeVideo("1234567", true);
  }
  // Results are gathered in the order they arrive, so comparing the whole vector also catches a
  // callback that came twice or not at all.
  std::function<void(ShowResult)> keep() {
    return [this](ShowResult r) { results.push_back(r); };
  }
  bool shown(const char* name) { return engine.find(name) != nullptr; }
  // A key or a pad button pressed and let go, a frame each.
  void tap(Key k, const char* padButton = nullptr) {
    using T = InputEvent::Type;
    // With a pad button given, the key is ignored. Press and release each get a frame of their
    // own, so the input never takes in both within one step.
    input->pushEvent(padButton ? InputEvent{T::ButtonDown, Key::Unknown, padButton, 0.f, Vec2(0.f), 0}
                               : InputEvent{T::KeyDown, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
    input->pushEvent(padButton ? InputEvent{T::ButtonUp, Key::Unknown, padButton, 0.f, Vec2(0.f), 0}
                               : InputEvent{T::KeyUp, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 30.0);
  }
  // Runs on the unscaled clock, which has to go on while an advert pauses the app, or the loop
  // would not end. The 1e-9 absorbs rounding: 0.9 s is 27 frames, and a sum a hair under 0.9 would
  // otherwise cost a 28th.
  void run(double seconds) {
    const double end = engine.time().unscaledTime() + seconds - 1e-9;
    while (engine.time().unscaledTime() < end) engine.step(1.0 / 30.0);
  }
};

TEST(SimulatedAds, StartingTakesAMomentAndEveryPlacementLoadsAfterIt) {
  Net n(AdsFill::Fill);
  n.startNetworks();
  EXPECT_TRUE(n.ads->runtimeInitialized());
  EXPECT_FALSE(n.ads->mediationInitialized());
  // The waits add up: at 0.9 s the network is still starting, at 1.1 s it is up with nothing
  // loaded, at 3.2 s everything has loaded. The other tests run 3.2 s first for that reason.
  n.run(0.9);
  EXPECT_FALSE(n.ads->mediationInitialized());
  EXPECT_FALSE(n.ads->videoInitialized());
  n.run(0.2);
  EXPECT_TRUE(n.ads->mediationInitialized());
  EXPECT_TRUE(n.ads->videoInitialized());
  EXPECT_FALSE(n.ads->isVideoReady("rewardedVideo"));
  EXPECT_FALSE(n.ads->interstitialReady());
  n.run(2.1);
  EXPECT_TRUE(n.ads->isVideoReady("rewardedVideo"));
  EXPECT_TRUE(n.ads->isVideoReady());  // the default placement
  EXPECT_TRUE(n.ads->interstitialReady());
  EXPECT_EQ(n.heard.lines, (std::vector<std::string>{"ready:video", "ready:rewardedVideo"}));
}

TEST(SimulatedAds, ALoadedVideoExpiresAndLoadsAgain) {
  Net n(AdsFill::Fill);
  n.startNetworks();
  n.run(3.2);
  ASSERT_TRUE(n.ads->isVideoReady("rewardedVideo"));
  // Stops half a second short because the video had already loaded a little before the 3.2 s mark,
  // so its time is partly used up; the next second carries it past the end.
  n.run(n.ads->settings().readySeconds - 0.5);
  EXPECT_TRUE(n.ads->isVideoReady("rewardedVideo"));
  n.run(1);
  EXPECT_FALSE(n.ads->isVideoReady("rewardedVideo"));
  n.run(2);
  EXPECT_TRUE(n.ads->isVideoReady("rewardedVideo"));
  // Two ready lines, one for the first load and one for the reload: expiring by itself must not
  // announce anything as ready.
  EXPECT_EQ(n.heard.count("ready:rewardedVideo"), 2);
}

TEST(SimulatedAds, EachAnswerEndsAVideoItsOwnWayAndTheResultComesLater) {
  struct Case {
    AdsFill answer;
    bool ready;
    bool overlay;
    // Seconds from the call to the result; 0 means it comes within the next few frames, so there
    // is no quiet stretch to check first.
    double endsAfter;
    ShowResult result;
  };
  const Case cases[] = {
      {AdsFill::Fill, true, true, 15, ShowResult::Finished},
      {AdsFill::Skip, true, true, 5, ShowResult::Skipped},
      {AdsFill::Fail, true, false, 0.5, ShowResult::Failed},
      {AdsFill::NoFill, false, false, 0, ShowResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    Net n(c.answer);  // each answer on a network of its own
    n.startNetworks();
    n.run(3.2);
    EXPECT_EQ(n.ads->isVideoReady("rewardedVideo"), c.ready);
    // Drops the ready lines from loading, so that the counts below belong to this show alone.
    n.heard.lines.clear();
    n.ads->showVideo("rewardedVideo", n.keep());
    EXPECT_TRUE(n.results.empty());  // never from inside the call
    EXPECT_EQ(n.shown("AdVideo"), c.overlay);
    if (c.endsAfter > 0) {
      // The result has to fall in a narrow window: for Fill nothing at 14.8 s and Finished by 15.1
      // s, for Fail nothing at 0.3 s and Failed by 0.6 s.
      n.run(c.endsAfter - 0.2);
      EXPECT_TRUE(n.results.empty());
    }
    n.run(0.3);
    EXPECT_EQ(n.results, (std::vector<ShowResult>{c.result}));
    EXPECT_EQ(n.heard.count(std::string("finished:rewardedVideo:") + showResultName(c.result)), 1);
    EXPECT_EQ(n.heard.count("started:rewardedVideo"), c.overlay ? 1 : 0);
    // A failed show is heard twice over, as an error and as a finished line with Failed; the other
    // results bring no error.
    EXPECT_EQ(n.heard.count("error"), c.result == ShowResult::Failed ? 1 : 0) << "one error per failed show";
    n.frames(1);
    EXPECT_FALSE(n.shown("AdVideo"));
    EXPECT_FALSE(n.engine.appPaused());
  }
}

TEST(SimulatedAds, TheVideoScreenCountsDownAndItsSkipButtonSkips) {
  Net n(AdsFill::Fill);
  n.startNetworks();
  n.run(3.2);
  // An empty name means the default placement, as the "finished:video" line further down shows.
  n.ads->showVideo({}, n.keep());
  n.run(0.1);
  EXPECT_TRUE(n.engine.appPaused());  // the advert has the screen, as on a phone
  SceneObject* countdown = n.engine.find("AdVideo/AdCountdown");
  ASSERT_NE(countdown, nullptr);
  // After 0.1 s there are 14.9 s left and the label says 15; after 4.1 s there are 10.9 left and
  // it says 11. Cutting off the fraction would give 14 and 10.
  EXPECT_EQ(countdown->getComponent<Label>()->text, "Video ends in 15 s");
  n.run(4);
  EXPECT_EQ(countdown->getComponent<Label>()->text, "Video ends in 11 s");
  EXPECT_TRUE(clickByName(n.engine, "AdSkipButton"));
  n.frames(1);
  EXPECT_EQ(n.results, (std::vector<ShowResult>{ShowResult::Skipped}));
  EXPECT_EQ(n.heard.count("finished:video:Skipped"), 1);
  EXPECT_FALSE(n.engine.appPaused());
  n.frames(1);
  EXPECT_FALSE(n.shown("AdVideo"));
  EXPECT_FALSE(n.ads->isVideoReady());  // the next one loads once this one is over
  // The reload is counted from the end of the show: not ready 1.93 s after the result, ready at
  // 2.13 s. Counted from the start, it would have been ready already, as the video ran for 4 s.
  n.run(1.9);
  EXPECT_FALSE(n.ads->isVideoReady());
  n.run(0.2);
  EXPECT_TRUE(n.ads->isVideoReady());
}

TEST(SimulatedAds, ShowsThatCannotPlayFailWithAReason) {
  Net n(AdsFill::Fill);
  n.ads->showVideo("rewardedVideo", n.keep());  // before the network is up
  n.frames(1);
  n.startNetworks();
  n.run(3.2);
  n.ads->showVideo("nowhere", n.keep());  // a placement the network does not have
  EXPECT_FALSE(n.ads->isVideoReady("nowhere"));
  // This one does play, and has to come first: "video" is loaded too, so only the open advert can
  // make the next call fail.
  n.ads->showVideo("rewardedVideo", n.keep());
  n.ads->showVideo("video", n.keep());  // while another advert shows
  n.frames(1);
  // Four shows were asked for and three failed; the fourth is still playing, so its callback has
  // not come.
  EXPECT_EQ(n.results, (std::vector<ShowResult>(3, ShowResult::Failed)));
  EXPECT_EQ(n.heard.count("error"), 3);
  EXPECT_TRUE(n.shown("AdVideo"));
}

TEST(SimulatedAds, TheInterstitialCoversTheScreenUntilItsCloseButtonIsClicked) {
  Net n(AdsFill::Fill);
  n.startNetworks();
  // Unlike a banner, an early request is not kept: the interstitial is still unused at 3.2 s.
  n.ads->showInterstitial();  // nothing loaded yet: nothing shown
  n.frames(1);
  EXPECT_FALSE(n.shown("AdInterstitial"));
  n.run(3.2);
  ASSERT_TRUE(n.ads->interstitialReady());
  n.ads->showInterstitial();
  // Showing uses up the loaded advert within the call itself, before any frame has run.
  EXPECT_FALSE(n.ads->interstitialReady());
  n.frames(1);
  EXPECT_TRUE(n.shown("AdInterstitial"));
  EXPECT_TRUE(n.engine.appPaused());
  EXPECT_FALSE(clickByName(n.engine, "AdCloseButton"));  // the close button comes after a moment
  n.run(1);
  EXPECT_TRUE(clickByName(n.engine, "AdCloseButton"));
  n.frames(2);
  EXPECT_FALSE(n.shown("AdInterstitial"));
  EXPECT_FALSE(n.engine.appPaused());
  // Interstitials tell the video listeners nothing.
  EXPECT_EQ(n.heard.lines, (std::vector<std::string>{"ready:video", "ready:rewardedVideo"}));
}

TEST(SimulatedAds, TheInterstitialClosesByEscapeThePadOrReturnOnceItsCloseButtonIsLive) {
  const struct {
    const char* how;
    // Pressed in order; an entry with a pad button leaves its key Unknown, since tap() then
    // ignores the key. Return and pad A need two presses, because the first only brings up the
    // focus frame and the second activates the button.
    std::vector<std::pair<Key, const char*>> presses;
  } kWays[] = {
      {"Escape", {{Key::Escape, nullptr}}},
      {"the back key", {{Key::AndroidBack, nullptr}}},
      {"pad B", {{Key::Unknown, "pad B"}}},
      {"Return, the first showing the frame", {{Key::Return, nullptr}, {Key::Return, nullptr}}},
      {"pad A, the first showing the frame", {{Key::Unknown, "pad A"}, {Key::Unknown, "pad A"}}},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.how);
    Net n(AdsFill::Fill);
    n.startNetworks();
    n.run(3.2);
    n.ads->showInterstitial();
    n.frames(1);
    n.tap(Key::Escape);  // before its close button works: it stays
    EXPECT_TRUE(n.shown("AdInterstitial"));
    n.run(1);
    for (const auto& [k, padButton] : way.presses) n.tap(k, padButton);
    n.frames(1);
    EXPECT_FALSE(n.shown("AdInterstitial"));
    EXPECT_FALSE(n.engine.appPaused());
  }
}

TEST(SimulatedAds, AnInterstitialLeftOpenClosesByItself) {
  Net n(AdsFill::Fill);
  n.startNetworks();
  n.run(3.2);
  n.ads->showInterstitial();
  n.run(n.ads->settings().interstitialSeconds - 0.5);
  EXPECT_TRUE(n.shown("AdInterstitial"));
  // Ends half a second past the limit with nothing pressed, so only the timer can have closed it.
  n.run(1);
  EXPECT_FALSE(n.shown("AdInterstitial"));
  EXPECT_FALSE(n.engine.appPaused());
}

TEST(SimulatedAds, EscapeOrPadBSkipsAVideoAndReturnOnItsFramedSkipButtonToo) {
  // The cast gives both entries one type; a bare nullptr beside a string would leave the list's
  // type undeducible. The null entry taps Escape, the other pad B.
  for (const char* padButton : {static_cast<const char*>(nullptr), "pad B"}) {
    Net n(AdsFill::Fill);
    n.startNetworks();
    n.run(3.2);
    n.ads->showVideo("rewardedVideo", n.keep());
    n.run(2);
    n.tap(Key::Escape, padButton);
    n.frames(2);
    EXPECT_EQ(n.results, (std::vector<ShowResult>{ShowResult::Skipped}));
    EXPECT_FALSE(n.shown("AdVideo"));
  }
  Net n(AdsFill::Fill);
  n.startNetworks();
  n.run(3.2);
  n.ads->showVideo("rewardedVideo", n.keep());
  n.run(2);
  n.tap(Key::Down);  // the frame shows on the skip button
  const UiNavigation& nav = n.engine.system<UiSystem>()->navigation();
  ASSERT_TRUE(nav.focusVisible());
  EXPECT_EQ(nav.focus()->object().name(), "AdSkipButton");
  // One Return is enough here, since Down has already brought up the frame.
  n.tap(Key::Return);
  n.frames(2);
  EXPECT_EQ(n.results, (std::vector<ShowResult>{ShowResult::Skipped}));
}

TEST(SimulatedAds, TheBannerIsAStripAtTheTopOnceLoadedAndNeverWithoutFill) {
  for (AdsFill answer : {AdsFill::Fill, AdsFill::NoFill}) {
    Net n(answer);
    n.startNetworks();
    n.ads->showBanner();  // asked before it loaded: it comes when it has
    EXPECT_FALSE(n.ads->bannerShown());
    n.run(3.2);
    EXPECT_EQ(n.ads->bannerShown(), answer == AdsFill::Fill);
    // Without fill there is no strip to find, and the lookup below would be dereferencing null.
    if (answer == AdsFill::NoFill) continue;
    Image* strip = n.engine.find("AdBanner/Strip")->getComponent<Image>();
    const Vec4 rect = strip->canvasRect();
    const Vec2 units = strip->canvas()->unitsFor(strip->canvas()->screenPixels());
    // The rect is x, y, width, height with y counted upwards, so y plus height is the strip's top
    // edge. The screen's pixels are turned into canvas units first, so both sides share a scale.
    EXPECT_FLOAT_EQ(rect.y + rect.w, units.y);  // flush with the top edge
    EXPECT_NEAR(rect.x + rect.z / 2, units.x / 2, 0.01f);
    n.ads->hideBanner();
    n.frames(1);
    EXPECT_FALSE(n.ads->bannerShown());
    EXPECT_FALSE(n.shown("AdBanner"));
  }
}

TEST(SimulatedAds, AnOverlaySurvivesASceneChange) {
  Net n(AdsFill::Fill);
  n.engine.scenes().addSceneText("A", R"({"objects": [{"name": "Thing"}]})");
  n.engine.scenes().addSceneText("B", R"({"objects": []})");
  ASSERT_TRUE(n.engine.scenes().loadNow("A"));
  n.startNetworks();
  n.run(3.2);
  n.ads->showVideo({}, n.keep());
  n.frames(1);
  // The change happens in the frames that follow, while the advert is open. The 16 s cover the
  // whole 15 s video: Finished shows that it played through, and the missing Thing that scene A
  // really went.
  ASSERT_TRUE(n.engine.scenes().load("B"));
  n.run(16);
  EXPECT_EQ(n.results, (std::vector<ShowResult>{ShowResult::Finished}));
  EXPECT_EQ(n.engine.find("Thing"), nullptr);
}

}  // namespace
}  // namespace hf::test
