// The ads SDK for tests and benchmarks: records every call (calls()), answers readiness from the fill
// setting (or per placement, as a test sets it) and ends each video in the next frame with the result
// the setting gives. It shows nothing; the players' runs use the simulated network (backends/ads_sim).
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads_events.h"
#include "platform/ads/ads_service.h"

namespace hf {

class RecordingAds : public AdsService {
 public:
  bool runtimeInitialized() const override { return runtimeInitialized_; }
  void initializeRuntime(const AdUnits& units) override;
  // Up as soon as the runtime is, unless a test holds it back.
  bool mediationInitialized() const override { return runtimeInitialized_ && !holdMediation_; }
  void setConsent(bool granted) override;
  void showBanner() override;
  void hideBanner() override;
  bool bannerShown() const override { return bannerShown_; }
  // Fill and Skip have an advert ready; Fail has one that then fails to play; NoFill has none.
  bool interstitialReady() const override;
  void showInterstitial() override;

  void initializeVideo(std::string_view gameId, bool testMode) override;
  bool videoInitialized() const override { return videoInitialized_; }
  bool isVideoReady(std::string_view placement = {}) const override;
  // Fill: Finished; Skip: Skipped; Fail, NoFill or not ready: Failed; heard in the next frame.
  void showVideo(std::string_view placement = {}, std::function<void(ShowResult)> done = {}) override;
  void addListener(AdsListener* l) override { events_.addListener(l); }
  void removeListener(AdsListener* l) override { events_.removeListener(l); }
  void afterRoutines() override { events_.deliver(); }

  // For tests.
  void setFill(AdsFill f) { fill_ = f; }
  AdsFill fill() const { return fill_; }
  // Readiness of one placement, whatever the fill says; becoming ready tells the listeners.
  void setVideoReady(const std::string& placement, bool ready);
  void holdMediation(bool hold) { holdMediation_ = hold; }
  // Held: shows are recorded but end only when a test ends them (finishHeld) or sends a result.
  void holdResults(bool hold) { holdResults_ = hold; }
  // Ends the oldest held show with `result`, heard in the next frame; `times` > 1 answers it again,
  // as a network that reports one result twice. False when no show is held.
  bool finishHeld(ShowResult result, int times = 1);
  std::size_t heldShows() const { return held_.size(); }
  // A result nobody asked for here (another placement's, a late one), heard in the next frame.
  void sendResult(std::string_view placement, ShowResult result) { events_.finished(placement, result, {}); }
  // Every call, in order ("showBanner", "hideBanner", "showInterstitial", "showVideo:rewardedVideo").
  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  bool consentGranted() const { return consent_; }
  int interstitialsShown() const { return interstitialsShown_; }
  std::size_t listenerCount() const { return events_.listenerCount(); }

 private:
  AdsFill fill_ = AdsFill::Fill;
  AdsEvents events_;
  std::vector<std::string> calls_;
  std::map<std::string, bool, std::less<>> readiness_;
  bool runtimeInitialized_ = false;
  bool holdMediation_ = false;
  bool holdResults_ = false;
  struct Held {
    std::string placement;
    std::function<void(ShowResult)> done;
  };
  std::vector<Held> held_;
  bool bannerShown_ = false;
  bool videoInitialized_ = false;
  bool consent_ = false;
  int interstitialsShown_ = 0;
};

}  // namespace hf
