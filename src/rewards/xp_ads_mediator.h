// The game's thin layer over the ads SDK. Created in a scene, it sets the SDK up (data-privacy
// consent, the banner network's runtime, the video network with this build's game id) and makes at
// most one automatic advert per scene load, by its flags: a banner, else an interstitial, else a
// non-rewarded video; none until 600 s after the app's very first start, and an interstitial only
// 600 s after the last. A full-screen one comes within the scene's first few seconds or not at all. Its static calls (banner, interstitial) serve the game flow; they do nothing
// when the run has no ads service.
#pragma once
#include <string>

#include "platform/core/component.h"

namespace hf {

class Engine;

class XPAdsMediator : public Component {
  HF_COMPONENT(XPAdsMediator, Component)
 public:
  static void reflect(Reflector& r);

  // Read from the deployment settings when first needed (empty until then).
  static inline bool testMode = false;
  static inline std::string videoAdIdIOS;
  static inline std::string videoAdIdAndroid;

  bool showBanner = false;
  bool showAdmobInter = false;
  bool showNonRewardVideo = false;
  bool adMobNowIntialized = false;  // the banner network reported itself initialised
  bool isShowingAd = false;         // the one automatic attempt of this scene was made
  // How long after the scene's start (scaled seconds) an interstitial or video may still come.
  static constexpr float kFullScreenWindowSeconds = 5.f;

  // Asks the SDK to show the banner at the top of the screen.
  static void ShowBanner(Engine& engine);
  static void HideBanner(Engine& engine);
  // Shows an interstitial if one is ready (logs "showin admob inter"); false and nothing shown otherwise.
  static bool ShowInter(Engine& engine);
  // Hands the ad network the player's data-privacy answer, asking for it the first time.
  void StartAds();

  static void resetStatics();
  void awake() override;
  void start() override;

 private:
  Routine iStartAds();
  std::string gameId;
};

}  // namespace hf
