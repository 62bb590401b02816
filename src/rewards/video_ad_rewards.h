// Rewarded videos of the video network's default placement that pay coins into the wallet or unlock a
// preference flag when watched to the end; nothing happens when no video is ready, and a skipped or
// failed video pays and unlocks nothing (its result's name is logged). Every payment is saved at once.
#pragma once
#include <string>

namespace hf {

class Engine;

class VideoAdRewards {
 public:
  VideoAdRewards() = delete;

  static void ShowWatchAdvertForCoins(Engine& engine, int coins);
  // On a finished video: UnlockPref(prefName), then "JustUnlocked" = 1 (the menu's locked entries read it).
  static void ShowWatchAdvertForUnlock(Engine& engine, const std::string& prefName);
  // Logs "unlocling " + pref and stores 1 under pref.
  static void UnlockPref(Engine& engine, const std::string& pref);
  // A non-rewarded video on every fifth call (counted under "Ads"); true when it showed one.
  static bool ShowAdvert(Engine& engine);

  static void resetStatics() { numberBeforeAds = 4; }

 private:
  static inline int numberBeforeAds = 4;
};

}  // namespace hf
