#include "rewards/xp_time_nagging.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "rewards/timestamp.h"

namespace hf {

void XPTimeNagging::reflect(Reflector& r) { Base::reflect(r); }

void XPTimeNagging::resetStatics() {
  minRewardVideoTimeInMinutes = 5;
  minInterstitialTimeInSeconds = 600;
  minPrizeTimeInSeconds = 900;
  timeBeforeShowingAdsForFirstUserInSeconds = 600;
  timesHadPrizeBeforeAskReview = 2;
  isFirstLoad = false;
  prizeCount = 0;
  rewardVidCount = 1;
  timeTillNextReward = 0;
  currentDate = {};
  oldDate = {};
  aheadWarned_.clear();
}

namespace {
// The moment stored under `key`, when it holds one.
std::optional<UtcTicks> storedMoment(PrefStore& prefs, const std::string& key, int utcOffsetNow) {
  if (!prefs.hasKey(key) || prefs.typeOf(key) != PrefType::String) return std::nullopt;
  return parseTimestamp(prefs.getString(key), utcOffsetNow);
}
}  // namespace

void XPTimeNagging::SetNewTimeReset(Engine& engine, const std::string& prefToCheck) {
  const LocalTime clockNow = engine.clock().now();
  UtcTicks moment = utcTicksOf(clockNow);
  // With the clock set back, time stands still for the waits: a new stamp never lies before the latest
  // one kept, or setting the clock right would count the whole set-back as waited.
  const std::string* keys[] = {&PLAYER_FIRST_LOADED_APP,         &PLAYER_LAST_OPENED_APP,
                               &PLAYER_LAST_WATCHED_REWARD_VIDEO, &PLAYER_LAST_WATCHED_INTERSTITIAL,
                               &PLAYER_LAST_OFFERED_PRIZE,        &PLAYER_LAST_WATCHED_VIDEO,
                               &PLAYER_LAST_NAGGED_SOCIAL,        &PLAYER_LAST_NAGGED_REVIEW,
                               &PLAYER_TIME_NEXT_PRIZE,           &prefToCheck};
  for (const std::string* key : keys)
    if (const std::optional<UtcTicks> kept = storedMoment(engine.prefs(), *key, clockNow.utcOffsetSeconds))
      moment = std::max(moment, kept.value_or(moment));
  engine.prefs().setString(prefToCheck, formatTimestamp(moment));
}

int XPTimeNagging::GetTimeSinceLastAction(Engine& engine, const std::string& prefToCheck) {
  currentDate = engine.clock().now();
  PrefStore& prefs = engine.prefs();
  if (!prefs.hasKey(prefToCheck)) return -1;

  const bool isText = prefs.typeOf(prefToCheck) == PrefType::String;
  const std::string raw = isText ? prefs.getString(prefToCheck) : std::string();
  const std::optional<UtcTicks> parsed = isText ? parseTimestamp(raw, currentDate.utcOffsetSeconds) : std::nullopt;
  const UtcTicks now = utcTicksOf(currentDate);
  if (!parsed) {
    // Kept beside the key rather than lost, and the wait starts again: a damaged stamp pays no prize.
    const std::string aside = prefToCheck + ".unreadable";
    prefs.setString(aside, isText ? raw : "(stored as a number)");
    SetNewTimeReset(engine, prefToCheck);
    engine.log().warning("XPTimeNagging: \"" + prefToCheck + "\" holds no time (\"" + raw + "\"); it was kept as \"" +
                         aside + "\" and its wait starts again now");
    return 0;
  }
  const UtcTicks then = parsed.value_or(now);  // value_or: GCC 12 at -O3 sees *parsed as maybe unset
  if (then > now) {
    // Kept as it is: until the clock passes it again no time has passed since it.
    if (aheadWarned_.size() < kMaxAheadWarnings && aheadWarned_.insert(prefToCheck).second)
      engine.log().warning("XPTimeNagging: \"" + prefToCheck + "\" lies " +
                           std::to_string(roundedSeconds(then - now)) +
                           " s ahead of the device clock (set back?); its wait stands still until the clock passes it");
    return 0;
  }
  return roundedSeconds(now - then);
}

int XPTimeNagging::GetTimeTillNextRewardVid(Engine& engine) {
  const int since = GetTimeSinceLastAction(engine, PLAYER_LAST_WATCHED_REWARD_VIDEO);
  if (since == -1) return 0;
  // With the default 5 minutes, 120 s since the last video leaves 180. After 400 s the result is
  // -100, so zero or less means the wait is over.
  return minRewardVideoTimeInMinutes * 60 - since;
}

// 3725 gives "01:02:05". Whole days drop out of the hours, so 90000 (25 h) gives "01:00:00".
std::string XPTimeNagging::TimeInHoursMinsSeconds(int seconds) {
  // The parts of a time span: truncated toward zero, so a negative span has negative parts.
  const int hours = (seconds / 3600) % 24;
  const int minutes = (seconds / 60) % 60;
  const int secs = seconds % 60;
  auto part = [](int v) {
    std::string s = std::to_string(v);
    return s.size() == 1 ? "0" + s : s;
  };
  return part(hours) + ":" + part(minutes) + ":" + part(secs);
}

void XPTimeNagging::start() {
  engine().log().info("Set up Time Nagging this should only appear once");
  // The key must be tested before it is written, since its absence is what marks a first launch.
  // It is never renewed here, so the wait before adverts counts from that launch.
  if (engine().prefs().hasKey(PLAYER_FIRST_LOADED_APP)) {
    isFirstLoad = false;
  } else {
    SetNewTimeReset(engine(), PLAYER_FIRST_LOADED_APP);
    isFirstLoad = true;
    SetNewTimeReset(engine(), PLAYER_LAST_OFFERED_PRIZE);  // the first free prize comes a full wait later
    prizeCount = -10;
  }
  SetNewTimeReset(engine(), PLAYER_LAST_OPENED_APP);
}

// The argument is ignored: whichever value arrives, the stamp moves to now.
void XPTimeNagging::onAppPause(bool) { SetNewTimeReset(engine(), PLAYER_LAST_OPENED_APP); }

void XPTimeNagging::onAppQuit() { SetNewTimeReset(engine(), PLAYER_LAST_OPENED_APP); }

}  // namespace hf
