/*
 * Registers the scenes' ad holders and fills in their ad unit ids. Both classes keep the first
 * instance in a static reference, but treat later ones differently: XPAds destroys the newcomer's
 * object, while XPBannerAds lets it live unregistered. The counter resets write straight to the
 * preferences and need no particular instance.
 */
#include "rewards/xp_ads.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "settings/deployment_settings.h"

namespace hf {

void XPAds::reflect(Reflector& r) { Base::reflect(r); }

void XPAds::awake() {
  // An instance that is already registered falls through both tests and is left alone.
  if (!instance) instance = this;
  else if (instance.get() != this) engine().destroy(object());
}

void XPBannerAds::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("admobAndroidIdBanner", &XPBannerAds::admobAndroidIdBanner)
      .field("admobAndroidIdInter", &XPBannerAds::admobAndroidIdInter)
      .field("admobIOSIdBanner", &XPBannerAds::admobIOSIdBanner)
      .field("admobIOSIdInter", &XPBannerAds::admobIOSIdInter)
      .field("revmobIOS", &XPBannerAds::revmobIOS)
      .field("revmobAndroid", &XPBannerAds::revmobAndroid)
      .field("numberOfTimesBeforeFullScreen", &XPBannerAds::numberOfTimesBeforeFullScreen)
      .field("numberOfTimesBeforeVideo", &XPBannerAds::numberOfTimesBeforeVideo)
      .field("zoneIdKey", &XPBannerAds::zoneIdKey);
  r.method("ResetNumberOfTimesOpenedFullScreen", &XPBannerAds::ResetNumberOfTimesOpenedFullScreen)
      .method("ResetNumberOfTimesOpenedVideo", &XPBannerAds::ResetNumberOfTimesOpenedVideo);
}

void XPBannerAds::resetStatics() { Instance = nullptr; }

void XPBannerAds::awake() {
  Engine& e = engine();
  // Ids set in the scene win, since only empty ones are looked up. This comes before the Instance
  // test, so holders that are not registered get their ids as well.
  if (admobAndroidIdBanner.empty()) admobAndroidIdBanner = DeploymentSettings::Get(e, "bannerAds.androidBanner");
  if (admobAndroidIdInter.empty()) admobAndroidIdInter = DeploymentSettings::Get(e, "bannerAds.androidInterstitial");
  if (admobIOSIdBanner.empty()) admobIOSIdBanner = DeploymentSettings::Get(e, "bannerAds.iosBanner");
  if (admobIOSIdInter.empty()) admobIOSIdInter = DeploymentSettings::Get(e, "bannerAds.iosInterstitial");
  if (Instance) return;  // later holders are left as they are
  Instance = this;
  // Reached by the registered holder alone; the others go with their scene as usual.
  object().keepAcrossScenes();
}

void XPBannerAds::ResetNumberOfTimesOpenedFullScreen() { engine().prefs().setInt("NumOfTimesFullscreenCalled", 0); }

void XPBannerAds::ResetNumberOfTimesOpenedVideo() { engine().prefs().setInt("NumOfTimesVideoCalled", 0); }

}  // namespace hf
