// The ads SDK as the game calls it: a banner-and-interstitial network behind a mediation layer and a
// rewarded-video network with placements and listeners. The backend is a simulated network (no real
// one can be reached) whose fill and failure are settings; ids are deployment settings.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"

namespace hf {

enum class ShowResult { Finished, Skipped, Failed };
enum class AdsFill { Fill, NoFill, Fail, Skip };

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
  // Banner and interstitial network.
  virtual void initializeMediation(std::string_view appKey) = 0;
  virtual void setConsent(bool granted) = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual bool bannerShown() const = 0;
  virtual bool interstitialReady() const = 0;
  virtual void loadInterstitial() = 0;
  virtual void showInterstitial() = 0;

  // Rewarded-video network.
  virtual void initializeVideo(std::string_view gameId, bool testMode) = 0;
  virtual bool videoInitialized() const = 0;
  virtual bool isVideoReady(std::string_view placement = "") const = 0;
  // `done` runs when the video ends (Finished, Skipped) or cannot play (Failed).
  virtual void showVideo(std::string_view placement, std::function<void(ShowResult)> done) = 0;
  virtual void addListener(AdsListener* l) = 0;
  virtual void removeListener(AdsListener* l) = 0;

  void setFill(AdsFill f) { fill_ = f; }
  AdsFill fill() const { return fill_; }

  // Every call, in order, for tests ("showBanner", "hideBanner", "showInterstitial", "showVideo:rewardedVideo").
  const std::vector<std::string>& calls() const { return calls_; }

 protected:
  AdsFill fill_ = AdsFill::Fill;
  std::vector<std::string> calls_;
};

}  // namespace hf
