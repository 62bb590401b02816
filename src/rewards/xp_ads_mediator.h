// The game's thin layer over the ads SDK: the three calls the game flow makes (show and hide the
// banner, show an interstitial when one is ready). They go to the engine's ads service and do nothing
// when the run has none.
#pragma once
#include "platform/core/component.h"

namespace hf {

class Engine;

class XPAdsMediator : public Component {
  HF_COMPONENT(XPAdsMediator, Component)
 public:
  static void reflect(Reflector& r);

  // Asks the SDK to show the banner at the top of the screen.
  static void ShowBanner(Engine& engine);
  static void HideBanner(Engine& engine);
  // Shows an interstitial if one is ready (logs "showin admob inter"); false and nothing shown otherwise.
  static bool ShowInter(Engine& engine);
};

}  // namespace hf
