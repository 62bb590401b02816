#include "rewards/xp_ads_mediator.h"

#include "platform/ads/ads_service.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "rewards/ads_consent.h"
#include "rewards/xp_time_nagging.h"
#include "settings/deployment_settings.h"

namespace hf {

namespace {
bool onIOS(Engine& engine) {
  const InputSystem* input = engine.system<InputSystem>();
  // False also when there is no input system, so the Android ids are the fallback.
  return input && input->platform() == Platform::IOS;
}
}  // namespace

void XPAdsMediator::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("showBanner", &XPAdsMediator::showBanner)
      .field("showAdmobInter", &XPAdsMediator::showAdmobInter)
      .field("showNonRewardVideo", &XPAdsMediator::showNonRewardVideo)
      .field("adMobNowIntialized", &XPAdsMediator::adMobNowIntialized)
      .field("isShowingAd", &XPAdsMediator::isShowingAd);
  r.method("StartAds", &XPAdsMediator::StartAds);
}

void XPAdsMediator::resetStatics() {
  testMode = false;
  videoAdIdIOS.clear();
  videoAdIdAndroid.clear();
}

void XPAdsMediator::ShowBanner(Engine& engine) {
  if (AdsService* ads = engine.system<AdsService>()) ads->showBanner();
}

void XPAdsMediator::HideBanner(Engine& engine) {
  if (AdsService* ads = engine.system<AdsService>()) ads->hideBanner();
}

// Tests readiness alone; the minimum gap between interstitials and its stamp belong to iStartAds.
bool XPAdsMediator::ShowInter(Engine& engine) {
  AdsService* ads = engine.system<AdsService>();
  if (!ads || !ads->interstitialReady()) return false;
  ads->showInterstitial();
  engine.log().info("showin admob inter");
  return true;
}

void XPAdsMediator::StartAds() { AdsConsent::ApplyOrAsk(engine()); }

void XPAdsMediator::awake() {
  Engine& e = engine();
  if (videoAdIdAndroid.empty()) videoAdIdAndroid = DeploymentSettings::Get(e, "videoAds.gameIdAndroid");
  if (videoAdIdIOS.empty()) videoAdIdIOS = DeploymentSettings::Get(e, "videoAds.gameIdIOS");
  // The ids and this flag are static and outlast the scene: a test mode once on stays on until
  // resetStatics.
  testMode = testMode || DeploymentSettings::GetBool(e, "videoAds.testMode", false);
  // Each store's build talks to the network under its own game id.
  gameId = onIOS(e) ? videoAdIdIOS : videoAdIdAndroid;
  StartAds();
  AdsService* ads = e.system<AdsService>();
  if (!ads) return;
  // The runtime outlives this component, so a later scene finds it running and skips this step.
  // The setting names are built from a prefix, as in "bannerAds.ios" + "Banner".
  if (!ads->runtimeInitialized()) {
    const char* os = onIOS(e) ? "bannerAds.ios" : "bannerAds.android";
    ads->initializeRuntime({DeploymentSettings::Get(e, std::string(os) + "Banner"),
                            DeploymentSettings::Get(e, std::string(os) + "Interstitial")});
  }
  ads->initializeVideo(gameId, testMode);
}

void XPAdsMediator::start() { startRoutine(iStartAds()); }

Routine XPAdsMediator::iStartAds() {
  const bool canShowAd = XPTimeNagging::GetTimeSinceLastAction(engine(), XPTimeNagging::PLAYER_FIRST_LOADED_APP) >
                         XPTimeNagging::timeBeforeShowingAdsForFirstUserInSeconds;
  co_await WaitForSeconds{0.2f};
  if (!canShowAd) co_return;
  float waited = 0.2f;  // scaled seconds since the scene began
  for (;;) {
    AdsService* ads = engine().system<AdsService>();
    const bool up = ads && ads->mediationInitialized();
    // A full-screen advert comes as the scene opens or not at all: later it would land in the middle
    // of what the player is doing. A banner strip may come whenever the network is up.
    const bool fullScreen = !showBanner && (showAdmobInter || showNonRewardVideo);
    if (!isShowingAd && fullScreen && waited > kFullScreenWindowSeconds) {
      isShowingAd = true;
      engine().log().info("XPAdsMediator: nothing to show within " + std::to_string(static_cast<int>(kFullScreenWindowSeconds)) +
                          " s of the scene's start; no automatic advert this visit");
    }
    if (up && !isShowingAd) {
      bool waitForInterstitial = false;
      if (showBanner) {
        ads->showBanner();
      } else if (showAdmobInter) {
        const int since = XPTimeNagging::GetTimeSinceLastAction(engine(), XPTimeNagging::PLAYER_LAST_WATCHED_INTERSTITIAL);
        if (since == -1 || since > XPTimeNagging::minInterstitialTimeInSeconds) {
          // An interstitial loads a moment after the network is up: the scene's one attempt waits
          // for it, within the first few seconds, rather than being spent before there is anything.
          waitForInterstitial = !ads->interstitialReady();
          if (!waitForInterstitial) {
            ads->hideBanner();
            ads->showInterstitial();
            XPTimeNagging::SetNewTimeReset(engine(), XPTimeNagging::PLAYER_LAST_WATCHED_INTERSTITIAL);
          }
        }
      } else if (showNonRewardVideo) {
        ads->hideBanner();
        ads->showVideo();
      }
      if (!waitForInterstitial) isShowingAd = true;
    }
    if (up) adMobNowIntialized = true;
    co_await WaitForSeconds{1.f};
    waited += 1.f;
  }
}

}  // namespace hf
