/*
 * Each rewarded call checks for a ready video, then hands the ads service a callback that does the
 * paying once the result is known. ShowAdvert needs no callback and keeps its count in the
 * preferences.
 */
#include "rewards/video_ad_rewards.h"

#include "platform/ads/ads_service.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "settings/stored_values.h"
#include "settings/wallet.h"

namespace hf {

void VideoAdRewards::ShowWatchAdvertForCoins(Engine& engine, int coins) {
  AdsService* ads = engine.system<AdsService>();
  if (!ads || !ads->isVideoReady()) return;
  // The callback runs after this method may have returned: it holds `coins` by value, but the
  // engine by reference, so the engine must outlive the video.
  ads->showVideo({}, [&engine, coins](ShowResult result) {
    if (result == ShowResult::Finished) {
      Wallet::credit(coins);
      engine.prefs().save();
    }
    engine.log().info(showResultName(result));
  });
}

void VideoAdRewards::ShowWatchAdvertForUnlock(Engine& engine, const std::string& prefName) {
  AdsService* ads = engine.system<AdsService>();
  if (!ads || !ads->isVideoReady()) return;
  ads->showVideo({}, [&engine, prefName](ShowResult result) {
    if (result == ShowResult::Finished) {
      UnlockPref(engine, prefName);
      engine.prefs().setInt("JustUnlocked", 1);
      engine.prefs().save();
    }
    engine.log().info(showResultName(result));
  });
}

// Does not save; the unlock callback saves once, after "JustUnlocked" is set too.
void VideoAdRewards::UnlockPref(Engine& engine, const std::string& pref) {
  engine.log().info("unlocling " + pref);
  engine.prefs().setInt(pref, 1);
}

bool VideoAdRewards::ShowAdvert(Engine& engine) {
  PrefStore& prefs = engine.prefs();
  const Stored<std::int32_t> stored = readStoredInt(prefs, "Ads");
  const int n = stored.usable() ? stored.value : 0;
  AdsService* ads = engine.system<AdsService>();
  // With a limit of 4, counts 0 to 3 only add one and the fifth call shows. If no video is ready
  // then, the count keeps growing and the next call that finds one shows it.
  if (!ads || !ads->isVideoReady() || n < numberBeforeAds) {
    prefs.setInt("Ads", addClamped(n, 1));
    return false;
  }
  ads->showVideo();
  prefs.setInt("Ads", 0);
  return true;
}

}  // namespace hf
