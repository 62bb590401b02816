// Holders the ad setup of the scenes carries: XPAds (one per run; later copies remove themselves),
// XPBannerAds (the banner network's ad units of this build, kept across scene loads, and the resets of
// two counters) and XPVideoAds (a marker without behaviour). The ad units come from the deployment
// settings unless a scene sets them.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class XPAds : public Component {
  HF_COMPONENT(XPAds, Component)
 public:
  static void reflect(Reflector& r);
  static inline Ref<XPAds> instance;
  static void resetStatics() { instance = nullptr; }
  void awake() override;
};

class XPBannerAds : public Component {
  HF_COMPONENT(XPBannerAds, Component)
 public:
  static void reflect(Reflector& r);
  static inline Ref<XPBannerAds> Instance;

  std::string admobAndroidIdBanner;
  std::string admobAndroidIdInter;
  std::string admobIOSIdBanner;
  std::string admobIOSIdInter;
  std::string revmobIOS;
  std::string revmobAndroid;
  int numberOfTimesBeforeFullScreen = 3;
  int numberOfTimesBeforeVideo = 3;
  std::string zoneIdKey = "Ad Zone #1.";

  bool CheckIfVideoIsAvailble() const { return false; }
  bool PlayVideoNow() const { return false; }
  // Store 0 under "NumOfTimesFullscreenCalled" and "NumOfTimesVideoCalled".
  void ResetNumberOfTimesOpenedFullScreen();
  void ResetNumberOfTimesOpenedVideo();

  static void resetStatics();
  void awake() override;
};

class XPVideoAds : public Component {
  HF_COMPONENT(XPVideoAds, Component)
 public:
  static void reflect(Reflector& r) { Base::reflect(r); }
};

}  // namespace hf
