// The game's wall clock for everything that must not happen too often (automatic adverts,
// interstitials, timed videos, free prizes): it stores the moment of each such event under its key,
// tells how many seconds have passed since and how long until the next one, formats count-downs as
// hours:minutes:seconds, and holds the waiting times. The component only stamps the first start and
// every opening of the app; the other stamps are written by the ads, video buttons and prize panels.
//
// Elapsed times are taken between UTC moments, so a change of daylight-saving time moves no gate.
// A stamp that lies in the future (the device clock was set back) is kept and reads as "no time has
// passed" until the clock passes it again; a new stamp never lies before the latest one kept. So a
// clock set back opens no gate, neither then nor when it is set right, and a wait grows at most by the
// set-back. A stamp that cannot be read counts as stamped now: its wait starts again.
#pragma once
#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/core/wall_clock.h"

namespace hf {

class Engine;

class XPTimeNagging : public Component {
  HF_COMPONENT(XPTimeNagging, Component)
 public:
  static void reflect(Reflector& r);

  static inline int minRewardVideoTimeInMinutes = 5;
  static inline int minInterstitialTimeInSeconds = 600;
  static inline int minPrizeTimeInSeconds = 900;
  static inline int timeBeforeShowingAdsForFirstUserInSeconds = 600;
  static inline int timesHadPrizeBeforeAskReview = 2;
  static inline bool isFirstLoad = false;  // this start is the app's very first
  static inline int prizeCount = 0;
  static inline int rewardVidCount = 1;
  static inline int timeTillNextReward = 0;
  static inline LocalTime currentDate{};  // the time taken by the latest elapsed-time query
  static inline LocalTime oldDate{};

  static inline const std::string PLAYER_FIRST_LOADED_APP = "PLAYER_FIRST_LOADED_APP";
  static inline const std::string PLAYER_LAST_OPENED_APP = "PLAYER_LAST_OPENED_APP";
  static inline const std::string PLAYER_LAST_WATCHED_REWARD_VIDEO = "PLAYER_LAST_WATCHED_REWARD_VIDEO";
  static inline const std::string PLAYER_LAST_WATCHED_INTERSTITIAL = "PLAYER_LAST_WATCHED_INTERSTITIAL";
  static inline const std::string PLAYER_LAST_OFFERED_PRIZE = "PLAYER_LAST_OFFERED_PRIZE";
  static inline const std::string PLAYER_TIMES_HAD_PRIZE = "PLAYER_TIMES_HAD_PRIZE";
  static inline const std::string PLAYER_LAST_WATCHED_VIDEO = "PLAYER_LAST_WATCHED_VIDEO";
  static inline const std::string PLAYER_LAST_NAGGED_SOCIAL = "PLAYER_LAST_NAGGED_SOCIAL";
  static inline const std::string PLAYER_LAST_NAGGED_REVIEW = "PLAYER_LAST_NAGGED_REVIEW";
  static inline const std::string PLAYER_TIME_NEXT_PRIZE = "PLAYER_TIME_NEXT_PRIZE";

  // Stores the current time under `prefToCheck`, or the latest moment the clock's keys hold when the
  // clock reads earlier (set back).
  static void SetNewTimeReset(Engine& engine, const std::string& prefToCheck);
  // Whole seconds since the moment under `prefToCheck` (nearest; a half to the even neighbour);
  // -1 when the key is absent. Never negative otherwise (see the top of this file).
  static int GetTimeSinceLastAction(Engine& engine, const std::string& prefToCheck);
  // 0 when no rewarded video was paid yet; else 5 minutes minus the seconds since the last one
  // (negative once the wait is over).
  static int GetTimeTillNextRewardVid(Engine& engine);
  // "00:05:07" for 307; whole days are dropped; parts of a negative span keep their minus sign
  // (-65 gives "00:-1:-5").
  static std::string TimeInHoursMinsSeconds(int seconds);

  static void resetStatics();
  void start() override;
  void onAppPause(bool paused) override;
  void onAppQuit() override;

 private:
  // Keys whose stamp was found ahead of the clock this run: warned of once each.
  static constexpr std::size_t kMaxAheadWarnings = 16;
  static inline std::set<std::string> aheadWarned_;
};

}  // namespace hf
