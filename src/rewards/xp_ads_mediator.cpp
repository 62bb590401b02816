#include "rewards/xp_ads_mediator.h"

#include "platform/ads/ads_service.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"

namespace hf {

void XPAdsMediator::reflect(Reflector& r) { Base::reflect(r); }

void XPAdsMediator::ShowBanner(Engine& engine) {
  if (AdsService* ads = engine.system<AdsService>()) ads->showBanner();
}

void XPAdsMediator::HideBanner(Engine& engine) {
  if (AdsService* ads = engine.system<AdsService>()) ads->hideBanner();
}

bool XPAdsMediator::ShowInter(Engine& engine) {
  AdsService* ads = engine.system<AdsService>();
  if (!ads || !ads->interstitialReady()) return false;
  ads->showInterstitial();
  engine.log().info("showin admob inter");
  return true;
}

}  // namespace hf
