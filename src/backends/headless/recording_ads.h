// The ads SDK for tests and headless runs: records every call (AdsService::calls), answers readiness
// from the fill setting and ends each video at once with the result the setting gives. It shows
// nothing; the simulated network with its overlays is a separate backend.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads_service.h"

namespace hf {

class RecordingAds : public AdsService {
 public:
  void initializeMediation(std::string_view appKey) override;
  void setConsent(bool granted) override;
  void showBanner() override;
  void hideBanner() override;
  bool bannerShown() const override { return bannerShown_; }
  // Fill and Skip have an advert ready; Fail has one that then fails to play; NoFill has none.
  bool interstitialReady() const override;
  void loadInterstitial() override;
  void showInterstitial() override;

  void initializeVideo(std::string_view gameId, bool testMode) override;
  bool videoInitialized() const override { return videoInitialized_; }
  bool isVideoReady(std::string_view placement = "") const override;
  // Fill: Finished; Skip: Skipped; Fail and NoFill: Failed. `done` runs before this returns.
  void showVideo(std::string_view placement, std::function<void(ShowResult)> done) override;
  void addListener(AdsListener* l) override;
  void removeListener(AdsListener* l) override;

  bool mediationInitialized() const { return mediationInitialized_; }
  bool consentGranted() const { return consent_; }
  int interstitialsShown() const { return interstitialsShown_; }
  void clearCalls() { calls_.clear(); }

 private:
  std::vector<AdsListener*> listeners_;
  bool bannerShown_ = false;
  bool mediationInitialized_ = false;
  bool videoInitialized_ = false;
  bool consent_ = false;
  int interstitialsShown_ = 0;
};

}  // namespace hf
