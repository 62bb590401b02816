// The rewards as a player meets them, played by the built game from scripts with a moved wall clock
// and the simulated ad network's answers: no automatic advert for a new player's first 600 s nor
// within 600 s of the last; the free prize every 900 s, paid once, also with the clock set back and
// right again, and with its video, collect and reopen clicked at once; the share popup's one reward;
// the continue video that brings the creature back; the coins video that pays only when watched to
// the end, says why otherwise, then waits five minutes, and pays when clicked with the continue; and
// every video button pressed twice (in one frame, a frame apart, 90 ms apart) plays one video and
// pays once.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "support/run_game.h"

namespace hf::test {
namespace {

struct Play {
  GameRun game;
  nlohmann::json values;  // the store after the run
  bool logged(const std::string& line) const { return game.err.find(line) != std::string::npos; }
  int timesLogged(std::string_view line) const {
    int n = 0;
    for (std::size_t at = game.err.find(line); at != std::string::npos; at = game.err.find(line, at + 1)) ++n;
    return n;
  }
};

// One run on the install in `dir`, from the loader or from `scene`; the scene as it stood at the end
// is in dir/scene.json.
Play play(const std::string& dir, const std::string& scene, const std::vector<std::string>& script, double seconds,
          long long clockOffset = 0, const std::string& ads = "fill") {
  const std::string file = dir + "/rewards.script";
  {
    std::ofstream s(file);
    for (const std::string& line : script) s << line << "\n";
  }
  std::vector<std::string> args = {"--headless", "--script", file, "--data-dir", dir, "--seconds", std::to_string(seconds),
                                   "--clock-offset", std::to_string(clockOffset), "--ads", ads, "--seed", "2",
                                   "--dump-scene", dir + "/scene.json", "-v"};
  if (!scene.empty()) args.insert(args.begin() + 1, {"--scene", scene});
  Play p;
  p.game = runGame(args);
  EXPECT_EQ(p.game.status, 0) << p.game.err;
  const GameRun dump = runGame({"--prefs", "--data-dir", dir});
  const nlohmann::json all = nlohmann::json::parse(dump.out, nullptr, false);
  if (all.is_object()) p.values = all.contains("values") ? all["values"] : all;
  return p;
}

Play playLevel(const std::string& dir, const std::vector<std::string>& script, double seconds, long long clockOffset = 0,
               const std::string& ads = "fill") {
  return play(dir, "BuildLevel1", script, seconds, clockOffset, ads);
}

// The text of a label in the scene the last run of `dir` ended with.
std::string labelAtTheEnd(const std::string& dir, const std::string& path) {
  std::ifstream in(dir + "/scene.json");
  const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
  if (!dump.is_object()) return "<no dump>";
  for (const auto& o : dump["objects"])
    if (o["path"] == path)
      for (const auto& c : o["components"])
        if (c["type"] == "Label") return c["fields"]["text"].get<std::string>();
  return "<no label at " + path + ">";
}

int intValue(const Play& p, const char* key) {
  return p.values.contains(key) ? p.values[key]["value"].get<int>() : -1;
}

const std::vector<std::string> kStart = {R"({"t":0.3,"click":"ConsentYesButton"})", R"({"t":0.5,"click":"StartButton"})"};

// The game starts in the loader, which sets the ads up; the menu's automatic advert is an interstitial.
TEST(RewardsE2E, NoAutomaticAdvertInTheFirstSixHundredSecondsNorWithinSixHundredOfTheLast) {
  const std::string dir = makeTempDir("hf-rewards-");
  // The first start asks the privacy question, stores the answer and the moment of the first start.
  Play first = play(dir, "", {R"({"t":0.5,"click":"ConsentYesButton"})"}, 8);
  if (first.values.is_null()) return;
  EXPECT_EQ(intValue(first, "AdsConsent"), 1);
  EXPECT_TRUE(first.logged("Ads: data-privacy consent granted"));
  EXPECT_TRUE(first.logged("loaded scene \"XPMenu\""));
  EXPECT_FALSE(first.logged("Ads: interstitial shown"));

  struct Step {
    long long offset;
    bool shows;
  };
  // Short of 600 s none; past it one; 300 s after that advert none; past 600 s after it the next.
  // (The boundaries to the second are the unit tests'; the wall clock runs on between these runs.)
  for (const Step& s : {Step{590, false}, Step{605, true}, Step{905, false}, Step{1215, true}}) {
    SCOPED_TRACE("clock moved by " + std::to_string(s.offset));
    Play p = play(dir, "", {R"({"t":6,"click":"AdCloseButton"})"}, 7, s.offset);
    EXPECT_EQ(p.logged("Ads: interstitial shown"), s.shows);
    EXPECT_EQ(p.logged("Ads: interstitial closed"), s.shows);
    EXPECT_FALSE(p.logged("no data-privacy consent")) << "the stored answer goes to the network at once";
  }
}

// The home screen's free prize: 900 s after the first start its popup opens by itself; collected once;
// due again 900 s after it was paid. (Each run closes the menu's interstitial first, as a player does.)
TEST(RewardsE2E, TheFreePrizeComesNineHundredSecondsAfterTheFirstStartIsPaidOnceAndComesAgain) {
  const std::string dir = makeTempDir("hf-rewards-");
  Play first = play(dir, "", {R"({"t":0.5,"click":"ConsentYesButton"})"}, 6);
  if (first.values.is_null()) return;
  const std::vector<std::string> collect = {R"({"t":4.5,"click":"AdCloseButton"})",
                                            R"({"t":5,"click":"PrizeCollectButton"})"};
  struct Step {
    long long offset;
    int money;  // after the run
    int index;  // the next prize of the cycle
  };
  // Not yet at 890 s; at 905 s the first prize of the cycle; nothing more at once; the next at 1810 s.
  for (const Step& s : {Step{890, 0, -1}, Step{905, 100, 1}, Step{910, 100, 1}, Step{1810, 350, 2}}) {
    SCOPED_TRACE("clock moved by " + std::to_string(s.offset));
    Play p = play(dir, "", collect, 6, s.offset);
    EXPECT_EQ(intValue(p, "Player.Money"), s.money);
    EXPECT_EQ(intValue(p, "PRIZE_INDEX"), s.index);
    EXPECT_EQ(p.logged("no active object named \"PrizeCollectButton\""), s.money == 0 || s.offset == 910)
        << "the popup opened only when a prize was due";
  }
}

// The device clock set back after a prize and set right again: the prize and the interstitial come
// 900 s and 600 s after they were last paid and shown, not at once (the set-back is no time waited).
TEST(RewardsE2E, AClockSetBackAndSetRightAgainPaysNoPrizeTwiceAndShowsNoInterstitialEarly) {
  const std::string dir = makeTempDir("hf-rewards-");
  Play first = play(dir, "", {R"({"t":0.5,"click":"ConsentYesButton"})"}, 6);
  if (first.values.is_null()) return;
  const std::vector<std::string> collect = {R"({"t":4.5,"click":"AdCloseButton"})",
                                            R"({"t":5,"click":"PrizeCollectButton"})"};
  Play paid = play(dir, "", collect, 6, 905);
  ASSERT_EQ(intValue(paid, "Player.Money"), 100);
  ASSERT_TRUE(paid.logged("Ads: interstitial shown"));
  struct Step {
    long long offset;
    int money;
    bool interstitial;
  };
  // Set back 1,000 s, then right again (twice over), then 900 s on: one prize more, not three.
  for (const Step& s : {Step{-95, 100, false}, Step{910, 100, false}, Step{-90, 100, false}, Step{915, 100, false},
                        Step{1810, 350, true}}) {
    SCOPED_TRACE("clock moved by " + std::to_string(s.offset));
    Play p = play(dir, "", collect, 6, s.offset);
    EXPECT_EQ(intValue(p, "Player.Money"), s.money);
    EXPECT_EQ(p.logged("Ads: interstitial shown"), s.interstitial);
  }
}

// The prize popup's video, its collect and the popup opened again in one frame, and the same over the
// next second, while the video plays (the next prize of the cycle is 250): one due prize of 100 pays
// twice itself, once.
TEST(RewardsE2E, ThePrizeVideoCollectAndReopenInOneSecondPayOneDuePrizeOnce) {
  const std::vector<std::string> once = {R"({"t":5,"click":"PrizeVideoButton"})", R"({"t":5,"click":"PrizeCollectButton"})",
                                         R"({"t":5,"click":"PrizeButton"})"};
  std::vector<std::string> twice = once;  // and the video and collect again, over the next second
  for (const char* line : {R"({"t":5.3,"click":"PrizeVideoButton"})", R"({"t":5.6,"click":"PrizeCollectButton"})",
                           R"({"t":5.9,"click":"PrizeButton"})", R"({"t":5.9,"click":"PrizeVideoButton"})",
                           R"({"t":5.9,"click":"PrizeCollectButton"})"})
    twice.push_back(line);
  for (std::vector<std::string> clicks : {once, twice}) {
    SCOPED_TRACE(std::to_string(clicks.size()) + " clicks");
    const std::string dir = makeTempDir("hf-rewards-");
    Play first = play(dir, "", {R"({"t":0.5,"click":"ConsentYesButton"})"}, 6);
    if (first.values.is_null()) return;
    clicks.insert(clicks.begin(), R"({"t":4.5,"click":"AdCloseButton"})");
    Play p = play(dir, "", clicks, 24, 905);
    EXPECT_TRUE(p.logged("Ads: video for \"rewardedVideo\" ended: Finished"));
    EXPECT_EQ(intValue(p, "Player.Money"), 200);
    EXPECT_TRUE(p.logged("the prize's video is on; it pays the prize"));
  }
}

// The social panel's share offer: the share page through the device, 500 five seconds later, once.
TEST(RewardsE2E, SharingOpensTheSharePageAndPaysItsRewardOnce) {
  const std::string dir = makeTempDir("hf-rewards-");
  const std::vector<std::string> share = {R"({"t":0.5,"click":"ConsentNoButton"})",
                                          R"({"t":3.5,"click":"SocialMediaButton"})",
                                          R"({"t":4.5,"click":"ShareButton"})",
                                          R"({"t":5,"click":"ShareYesButton"})"};
  Play p = play(dir, "", share, 11);
  if (p.values.is_null()) return;
  EXPECT_TRUE(p.logged("Device: opened https://www.facebook.com/sharer/sharer.php?u="
                       "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.quarrelbrook.hornfield"));
  EXPECT_EQ(intValue(p, "Facebook"), 1);
  EXPECT_EQ(intValue(p, "Player.Money"), 500);
  EXPECT_EQ(intValue(p, "AdsConsent"), 0);
  // The offer is gone for good: the same presses open nothing and pay nothing.
  Play again = play(dir, "", {share.begin() + 1, share.end()}, 11);
  EXPECT_TRUE(again.logged("no active object named \"ShareButton\""));
  EXPECT_FALSE(again.logged("Device: opened"));
  EXPECT_EQ(intValue(again, "Player.Money"), 500);
}

TEST(RewardsE2E, AFinishedContinueVideoBringsTheCreatureBackAndDoublesTheNextCredit) {
  const std::string dir = makeTempDir("hf-rewards-");
  std::vector<std::string> script = kStart;
  // A few bites at what stands in reach score points; the kills' health holds the game over off a while.
  for (double t = 2.3; t < 7; t += 1) {
    script.push_back(R"({"t":)" + std::to_string(t) + R"(,"press":"Bite"})");
    script.push_back(R"({"t":)" + std::to_string(t + 0.2) + R"(,"release":"Bite"})");
  }
  script.push_back(R"({"t":36,"click":"ContinueVideoButton"})");
  Play p = playLevel(dir, script, 90);
  if (p.values.is_null()) return;
  ASSERT_TRUE(p.logged("Is ready video True")) << "seed 2 offers the video at the first game over";
  EXPECT_TRUE(p.logged("Ads: video for \"rewardedVideo\" ended: Finished"));
  EXPECT_LT(p.game.err.find("ended: Finished"), p.game.err.find("Continue game"));
  EXPECT_EQ(intValue(p, "TimesPlayedGameBefore"), 2);  // two game-over screens in one game
  // The first game over credited the score; the second the same score doubled, and so the best.
  const int best = intValue(p, "score");
  EXPECT_GT(best, 0);
  EXPECT_EQ(intValue(p, "Player.Money") * 2, best * 3);
  EXPECT_FALSE(p.values.contains("PLAYER_LAST_WATCHED_REWARD_VIDEO"));  // a continue starts no wait
}

// The game-over screen's coins video and continue video clicked in one frame: the coins video plays and
// pays when watched; the continue starts nothing (one video at a time) and says nothing.
TEST(RewardsE2E, TheCoinsAndContinueVideosClickedInOneFramePayTheCoinsVideo) {
  const std::string dir = makeTempDir("hf-rewards-");
  std::vector<std::string> script = kStart;
  script.push_back(R"({"t":36,"click":"CoinsVideoButton"})");
  script.push_back(R"({"t":36,"click":"ContinueVideoButton"})");
  Play p = playLevel(dir, script, 56);
  if (p.values.is_null()) return;
  ASSERT_TRUE(p.logged("Is ready video True")) << "seed 2 offers the video at the first game over";
  EXPECT_TRUE(p.logged("Ads: video for \"rewardedVideo\" ended: Finished"));
  EXPECT_FALSE(p.logged("The ad did not finish due to an error."));
  EXPECT_FALSE(p.logged("Continue game"));
  const int best = intValue(p, "score");
  const int coins = intValue(p, "Player.Money") - best;
  EXPECT_TRUE(coins == 50 || coins == 100 || coins == 150) << coins;
  EXPECT_TRUE(p.values.contains("PLAYER_LAST_WATCHED_REWARD_VIDEO"));
}

TEST(RewardsE2E, TheCoinsVideoPaysOnlyWhenWatchedToTheEndAndSaysWhyNot) {
  struct Case {
    const char* ads;
    bool pays;
    const char* said;  // a line of the log when it paid nothing
  };
  for (const Case& c : {Case{"fill", true, ""}, Case{"skip", false, "ended: Skipped"},
                        Case{"fail", false, "The ad did not finish due to an error."}}) {
    SCOPED_TRACE(c.ads);
    const std::string dir = makeTempDir("hf-rewards-");
    std::vector<std::string> script = kStart;
    script.push_back(R"({"t":29,"click":"CoinsVideoButton"})");
    Play p = playLevel(dir, script, 48, 0, c.ads);
    if (p.values.is_null()) return;
    EXPECT_TRUE(p.logged("SHOW VIDEO"));
    const int money = intValue(p, "Player.Money");
    if (c.pays) {
      EXPECT_TRUE(money == 50 || money == 100 || money == 150) << money;
      EXPECT_TRUE(p.values.contains("PLAYER_LAST_WATCHED_REWARD_VIDEO"));
    } else {
      EXPECT_EQ(money, 0);
      EXPECT_TRUE(p.logged(c.said));
      EXPECT_FALSE(p.values.contains("PLAYER_LAST_WATCHED_REWARD_VIDEO"));
    }
  }
}

TEST(RewardsE2E, AfterAPaidVideoTheTimedButtonCountsDownFiveMinutes) {
  const std::string dir = makeTempDir("hf-rewards-");
  const std::string label = "Canvas/GameOverPanel/RewardButton/CoinsVideoButton/Text";
  std::vector<std::string> script = kStart;
  script.push_back(R"({"t":29,"click":"CoinsVideoButton"})");
  Play paid = playLevel(dir, script, 46);
  if (paid.values.is_null()) return;
  const int money = intValue(paid, "Player.Money");
  ASSERT_TRUE(money == 50 || money == 100 || money == 150) << money;
  // This run's minutes went by in a moment of the wall clock; the next game over comes a second later.
  const std::string waiting = labelAtTheEnd(dir, label);
  // (Under a loaded machine the runs' wall-clock seconds add up: a minute of slack.)
  EXPECT_TRUE(waiting == "REWARD AVAILABLE IN 00:05:00" || waiting.rfind("REWARD AVAILABLE IN 00:04:", 0) == 0) << waiting;

  const std::vector<std::string> start = {R"({"t":0.5,"click":"StartButton"})"};
  playLevel(dir, start, 31, 1);
  const std::string second = labelAtTheEnd(dir, label);
  EXPECT_EQ(second.rfind("REWARD AVAILABLE IN 00:04:", 0), 0u) << second;  // 00:04:59, or a moment less
  Play later = playLevel(dir, start, 31, 301);
  const std::string over = labelAtTheEnd(dir, label);
  EXPECT_TRUE(over == "50 Coins" || over == "100 Coins" || over == "150 Coins") << "the wait is over: " << over;
  EXPECT_EQ(intValue(later, "Player.Money"), money);  // and nothing was paid without a video
}

// A quick double press on each video button: the second press finds the video on and does nothing,
// so the one video plays to its end and pays once, and no "Sorry Video Not Available" comes up over it
// (a second show would fail with another advert showing, and that answer reached the same button).
TEST(RewardsE2E, EveryVideoButtonPressedTwiceQuicklyPlaysOneVideoAndPaysOnce) {
  struct Case {
    const char* button;
    std::vector<std::string> before;  // the clicks up to the button's screen
    double at;                        // when the button is pressed
    double seconds;
    bool level;
    bool installedBefore;  // the prize needs an install started 905 s earlier
  };
  const std::vector<std::string> toTheShopsNoCash = {
      R"({"t":0.5,"click":"ConsentYesButton"})", R"({"t":3.0,"click":"MenuStartButton"})",
      R"({"t":3.6,"click":"PlayerMenuButton"})", R"({"t":4.3,"click":"Item_Poison"})",
      R"({"t":4.5,"click":"Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"})", R"({"t":5.0,"click":"BuyConfirmButton"})"};
  const Case cases[] = {{"CoinsVideoButton", kStart, 36, 56, true, false},
                        {"ContinueVideoButton", kStart, 36, 56, true, false},
                        {"MenuCoinsVideoButton", toTheShopsNoCash, 6, 26, false, false},
                        {"PrizeVideoButton", {R"({"t":4.5,"click":"AdCloseButton"})"}, 5, 24, false, true}};
  for (const Case& c : cases)
    // In one frame (a slow frame of a windowed game takes both), the next frame, 90 ms later.
    for (double apart : {0.0, 1.0 / 30.0, 0.09}) {
      SCOPED_TRACE(std::string(c.button) + ", " + std::to_string(apart) + " s apart");
      const std::string dir = makeTempDir("hf-rewards-");
      if (c.installedBefore && play(dir, "", {R"({"t":0.5,"click":"ConsentYesButton"})"}, 6).values.is_null()) return;
      std::vector<std::string> script = c.before;
      const std::string press = std::string(R"(,"click":")") + c.button + "\"}";
      script.push_back(R"({"t":)" + std::to_string(c.at) + press);
      script.push_back(R"({"t":)" + std::to_string(c.at + apart) + press);
      Play p = play(dir, c.level ? "BuildLevel1" : "", script, c.seconds, c.installedBefore ? 905 : 0);
      if (p.values.is_null()) return;
      EXPECT_EQ(p.timesLogged("SHOW VIDEO"), 1);
      EXPECT_EQ(p.timesLogged("Ads: video shown for"), 1);
      EXPECT_FALSE(p.logged("another advert is showing"));
      EXPECT_FALSE(p.logged("The ad did not finish due to an error."));
      EXPECT_EQ(p.timesLogged("Ads: video for \"rewardedVideo\" ended: Finished"), 1);
      const int money = intValue(p, "Player.Money");
      if (std::string_view(c.button) == "ContinueVideoButton") {
        EXPECT_EQ(p.timesLogged("Continue game"), 1);
        EXPECT_FALSE(p.values.contains("PLAYER_LAST_WATCHED_REWARD_VIDEO"));
      } else if (std::string_view(c.button) == "CoinsVideoButton") {
        const int coins = money - intValue(p, "score");
        EXPECT_TRUE(coins == 50 || coins == 100 || coins == 150) << coins;
      } else {
        EXPECT_EQ(money, 200) << "the shop's video pays 200, the prize's twice the first prize of 100";
      }
    }
}

}  // namespace
}  // namespace hf::test
