// The reminder clock: the stored time format, elapsed seconds and their rounding, the stamps of a
// first start and of every opening, and what a damaged stamp or a clock set back means.
#include <gtest/gtest.h>

#include "rewards/timestamp.h"
#include "rewards/xp_time_nagging.h"
#include "rewards/rewards_fixture.h"

namespace hf::test {
namespace {

using Nag = XPTimeNagging;

TEST(TimestampFormat, APresentDayMomentIsANegativeNineteenDigitNumber) {
  // 2026-01-01 00:00 UTC: 639028224000000000 ticks, with the local-time bit on top.
  const UtcTicks t = utcTicksOf({1'767'225'600, 3600});
  EXPECT_EQ(t, 639'028'224'000'000'000);
  EXPECT_EQ(formatTimestamp(t), "-8584343812854775808");
  EXPECT_EQ(parseTimestamp("-8584343812854775808"), t);
}

TEST(TimestampFormat, WhatReadsAsAMomentAndWhatDoesNot) {
  constexpr UtcTicks t = 639'028'224'000'000'000;
  struct Case {
    const char* text;
    int offsetNow;
    std::optional<UtcTicks> expected;
  };
  const Case cases[] = {
      {"-8584343812854775808", 7200, t},                      // local mark: UTC whatever the zone now
      {"5250714242427387904", 7200, t},                       // UTC mark (bit 62)
      {"639028224000000000", 3600, t - 3600 * kTicksPerSecond},  // no mark: wall-clock time read in today's zone
      {"", 0, std::nullopt},
      {"soon", 0, std::nullopt},
      {"-8584343812854775808x", 0, std::nullopt},
      {" -8584343812854775808", 0, std::nullopt},
      {"+639028224000000000", 0, std::nullopt},
      {"99999999999999999999", 0, std::nullopt},  // past 64 bits
      {"-1", 0, std::nullopt},                    // before year 1
      {"3155378976000000000", 0, std::nullopt},   // after year 9999
  };
  for (const Case& c : cases) EXPECT_EQ(parseTimestamp(c.text, c.offsetNow), c.expected) << '"' << c.text << '"';
}

TEST(TimestampFormat, CountDownTexts) {
  const std::pair<int, const char*> cases[] = {
      {0, "00:00:00"},  {307, "00:05:07"},   {59, "00:00:59"},      {3599, "00:59:59"}, {36000, "10:00:00"},
      {86399, "23:59:59"}, {90000, "01:00:00"}, {-65, "00:-1:-5"}, {-5, "00:00:-5"},   {-3600, "-1:00:00"},
      {299, "00:04:59"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(Nag::TimeInHoursMinsSeconds(seconds), text) << seconds;
}

class TimeNaggingTest : public RewardsTest {
 protected:
  void startApp() {
    engine.createObject("TimeNagging").addComponent<XPTimeNagging>();
    frames(1);
  }
};

TEST_F(TimeNaggingTest, ElapsedSecondsRoundToTheNearestAndHalvesToEven) {
  const std::pair<double, int> cases[] = {{90.5, 90}, {91.5, 92}, {90.4, 90}, {90.6, 91}, {0.5, 0}, {1.5, 2}, {0, 0}};
  for (const auto& [ago, expected] : cases) {
    stampSecondsAgo("K", ago);
    EXPECT_EQ(since("K"), expected) << ago;
  }
  EXPECT_EQ(since("absent"), -1);
}

TEST_F(TimeNaggingTest, TheFirstStartStampsThreeKeysWithOneMomentAndLaterStartsOnlyTheOpening) {
  startApp();
  EXPECT_TRUE(engine.log().contains("Set up Time Nagging this should only appear once"));
  EXPECT_TRUE(Nag::isFirstLoad);
  EXPECT_EQ(Nag::prizeCount, -10);
  const std::string first = prefs().getString(Nag::PLAYER_FIRST_LOADED_APP);
  EXPECT_TRUE(parseTimestamp(first).has_value()) << first;
  EXPECT_EQ(prefs().getString(Nag::PLAYER_LAST_OFFERED_PRIZE), first);
  EXPECT_EQ(prefs().getString(Nag::PLAYER_LAST_OPENED_APP), first);
  EXPECT_EQ(Nag::GetTimeTillNextRewardVid(engine), 0);

  // The next start of the app, an hour later.
  Nag::resetStatics();
  clock->advance(3600);
  startApp();
  EXPECT_FALSE(Nag::isFirstLoad);
  EXPECT_EQ(Nag::prizeCount, 0);
  EXPECT_EQ(prefs().getString(Nag::PLAYER_FIRST_LOADED_APP), first);
  EXPECT_EQ(prefs().getString(Nag::PLAYER_LAST_OFFERED_PRIZE), first);
  EXPECT_EQ(since(Nag::PLAYER_LAST_OPENED_APP), 0);
  EXPECT_EQ(since(Nag::PLAYER_FIRST_LOADED_APP), 3600);
}

TEST_F(TimeNaggingTest, PausingResumingAndQuittingStampTheOpening) {
  startApp();
  for (bool paused : {true, false}) {
    clock->advance(50);
    engine.setAppPaused(paused);
    EXPECT_EQ(since(Nag::PLAYER_LAST_OPENED_APP), 0) << paused;
  }
  clock->advance(50);
  engine.shutdown();
  EXPECT_EQ(since(Nag::PLAYER_LAST_OPENED_APP), 0);
  EXPECT_EQ(since(Nag::PLAYER_FIRST_LOADED_APP), 150);
}

TEST_F(TimeNaggingTest, TheTimedVideoWaitRunsFiveMinutesFromTheLastPaidVideo) {
  EXPECT_EQ(Nag::GetTimeTillNextRewardVid(engine), 0);
  Nag::SetNewTimeReset(engine, Nag::PLAYER_LAST_WATCHED_REWARD_VIDEO);
  const std::pair<int, int> cases[] = {{1, 299}, {99, 200}, {200, 0}, {100, -100}};
  for (const auto& [step, left] : cases) {
    clock->advance(step);
    EXPECT_EQ(Nag::GetTimeTillNextRewardVid(engine), left);
  }
}

TEST_F(TimeNaggingTest, ADaylightSavingChangeMovesNoWait) {
  clock->set({1'767'225'600, 3600});
  Nag::SetNewTimeReset(engine, "K");
  clock->set({1'767'225'600 + 100, 7200});  // an hour ahead on the wall, 100 s later in truth
  EXPECT_EQ(since("K"), 100);
  EXPECT_EQ(Nag::currentDate.utcOffsetSeconds, 7200);
}

TEST_F(TimeNaggingTest, AStampAheadOfAClockSetBackIsKeptAndNoTimePassesUntilTheClockPassesIt) {
  Nag::SetNewTimeReset(engine, Nag::PLAYER_LAST_OFFERED_PRIZE);
  const std::string stamp = prefs().getString(Nag::PLAYER_LAST_OFFERED_PRIZE);
  clock->advance(-1000);  // the player sets the device back
  for (int i = 0; i < 3; ++i) EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);
  EXPECT_EQ(prefs().getString(Nag::PLAYER_LAST_OFFERED_PRIZE), stamp) << "kept as it is";
  int warnings = 0;  // one, not one per query
  for (const auto& line : engine.log().lines()) warnings += line.find("ahead of the device clock") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  clock->advance(999);
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);
  clock->advance(2);  // past the stamp again: the time since it counts from it
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 1);
  clock->advance(-3);  // and back again: nothing runs backwards
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 0);
}

// The clock set back, something stamped meanwhile (a paid video, an interstitial, the opening of the
// app), the clock set right: no wait counts the set-back as time passed.
TEST_F(TimeNaggingTest, AStampTakenWhileTheClockIsSetBackCountsNoneOfTheSetBack) {
  struct Case {
    const char* stamped;  // while set back
    const char* read;     // once set right
  };
  const Case cases[] = {{Nag::PLAYER_LAST_OFFERED_PRIZE.c_str(), Nag::PLAYER_LAST_OFFERED_PRIZE.c_str()},
                        {Nag::PLAYER_LAST_WATCHED_REWARD_VIDEO.c_str(), Nag::PLAYER_LAST_WATCHED_REWARD_VIDEO.c_str()},
                        {Nag::PLAYER_LAST_WATCHED_INTERSTITIAL.c_str(), Nag::PLAYER_LAST_WATCHED_INTERSTITIAL.c_str()},
                        {"K", "K"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamped);
    prefs().deleteAll();
    Nag::SetNewTimeReset(engine, Nag::PLAYER_LAST_OPENED_APP);  // the game was open a moment ago
    clock->advance(-1000);
    Nag::SetNewTimeReset(engine, c.stamped);
    EXPECT_EQ(since(c.read), 0);
    clock->advance(1000 + 1);  // set right, a second later
    EXPECT_EQ(since(c.read), 1);
    EXPECT_EQ(Nag::GetTimeTillNextRewardVid(engine) <= 0, !prefs().hasKey(Nag::PLAYER_LAST_WATCHED_REWARD_VIDEO));
  }
}

// Set back by d for a while and then set right: a wait of 900 s is over after at most 900 + d s.
TEST_F(TimeNaggingTest, AWaitGrowsByNoMoreThanTheSetBack) {
  Nag::SetNewTimeReset(engine, Nag::PLAYER_LAST_OFFERED_PRIZE);
  clock->advance(300);
  clock->advance(-100);  // set back by 100 s, 300 s after the stamp
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 200);
  Nag::SetNewTimeReset(engine, Nag::PLAYER_LAST_OPENED_APP);  // the app opened meanwhile
  clock->advance(700);
  EXPECT_EQ(since(Nag::PLAYER_LAST_OFFERED_PRIZE), 900) << "900 + 100 s after the stamp, as the clock was 100 s back";
}

TEST_F(TimeNaggingTest, AStampThatCannotBeReadIsKeptAsideAndItsWaitStartsAgain) {
  prefs().setString("A", "yesterday");
  prefs().setInt("B", 12);
  for (const char* key : {"A", "B"}) {
    EXPECT_EQ(since(key), 0) << key;
    EXPECT_TRUE(prefs().hasKey(std::string(key) + ".unreadable")) << key;
    EXPECT_EQ(prefs().typeOf(key), PrefType::String) << key;
  }
  EXPECT_EQ(prefs().getString("A.unreadable"), "yesterday");
  clock->advance(30);
  EXPECT_EQ(since("A"), 30);
  int warnings = 0;  // one each, not one per query
  for (const auto& line : engine.log().lines()) warnings += line.find("holds no time") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace hf::test
