// The ads SDK as the game calls it: a banner-and-interstitial network behind a mediation layer and a
// video network with placements and listeners. Kept narrow on purpose, so that a phone's own SDK can
// stand behind these calls in place of the simulated network (see backends/ads_sim).
//
// Contract: every result and listener call arrives later on the main loop (at the ads system's place
// in the frame), never from inside the call that caused it. A placement's readiness may come and go
// at any time.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine_system.h"

namespace hf {

enum class ShowResult { Failed, Skipped, Finished };
// "Failed", "Skipped", "Finished".
const char* showResultName(ShowResult r);

// How a stand-in network answers (the simulation, the recorder for tests): everything shows and
// plays to the end; nothing is ever filled; everything fails to show; the viewer skips every video.
enum class AdsFill { Fill, NoFill, Fail, Skip };

// The banner-and-interstitial network's ad units of this build (deployment settings).
struct AdUnits {
  std::string banner;
  std::string interstitial;
};

class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void onVideoReady(std::string_view /*placement*/) {}
  virtual void onVideoStarted(std::string_view /*placement*/) {}
  virtual void onVideoFinished(std::string_view /*placement*/, ShowResult) {}
  virtual void onVideoError(std::string_view /*message*/) {}
};

class AdsService : public EngineSystem {
 public:
  // Banner and interstitial network, through the SDK's mediation layer. Initialising the runtime
  // starts the network's client, which reports itself initialised a moment later.
  virtual bool runtimeInitialized() const = 0;
  virtual void initializeRuntime(const AdUnits& units) = 0;
  virtual bool mediationInitialized() const = 0;
  // The player's answer to the data-privacy question; may change at any time.
  virtual void setConsent(bool granted) = 0;
  virtual void showBanner() = 0;  // at the top of the screen, once one has loaded
  virtual void hideBanner() = 0;
  virtual bool bannerShown() const = 0;
  virtual bool interstitialReady() const = 0;
  virtual void showInterstitial() = 0;

  // Video network. An empty placement is the network's default placement.
  virtual void initializeVideo(std::string_view gameId, bool testMode) = 0;
  virtual bool videoInitialized() const = 0;
  virtual bool isVideoReady(std::string_view placement = {}) const = 0;
  // `done` (may be empty) hears the result after the listeners: Finished, Skipped, or Failed when
  // the video could not play (not ready, another advert showing, an error).
  virtual void showVideo(std::string_view placement = {}, std::function<void(ShowResult)> done = {}) = 0;
  // A listener stays registered until removed; removing it inside one of its calls is allowed.
  virtual void addListener(AdsListener* l) = 0;
  virtual void removeListener(AdsListener* l) = 0;
};

}  // namespace hf
