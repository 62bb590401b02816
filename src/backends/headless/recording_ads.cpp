#include "backends/headless/recording_ads.h"

#include <algorithm>

namespace hf {

void RecordingAds::initializeMediation(std::string_view appKey) {
  calls_.push_back("initializeMediation:" + std::string(appKey));
  mediationInitialized_ = true;
}

void RecordingAds::setConsent(bool granted) {
  calls_.push_back(granted ? "setConsent:true" : "setConsent:false");
  consent_ = granted;
}

void RecordingAds::showBanner() {
  calls_.push_back("showBanner");
  bannerShown_ = true;
}

void RecordingAds::hideBanner() {
  calls_.push_back("hideBanner");
  bannerShown_ = false;
}

bool RecordingAds::interstitialReady() const { return fill_ != AdsFill::NoFill; }

void RecordingAds::loadInterstitial() { calls_.push_back("loadInterstitial"); }

void RecordingAds::showInterstitial() {
  calls_.push_back("showInterstitial");
  if (interstitialReady() && fill_ != AdsFill::Fail) ++interstitialsShown_;
}

void RecordingAds::initializeVideo(std::string_view gameId, bool testMode) {
  calls_.push_back("initializeVideo:" + std::string(gameId) + (testMode ? ":test" : ""));
  videoInitialized_ = true;
}

bool RecordingAds::isVideoReady(std::string_view) const { return fill_ != AdsFill::NoFill; }

void RecordingAds::showVideo(std::string_view placement, std::function<void(ShowResult)> done) {
  calls_.push_back("showVideo:" + std::string(placement));
  ShowResult result = ShowResult::Failed;
  if (fill_ == AdsFill::Fill) result = ShowResult::Finished;
  if (fill_ == AdsFill::Skip) result = ShowResult::Skipped;
  // Listeners may remove themselves while being told; walk a copy.
  const auto listeners = listeners_;
  if (result == ShowResult::Failed) {
    for (AdsListener* l : listeners) l->onVideoError(fill_ == AdsFill::NoFill ? "no fill" : "the video failed to play");
  } else {
    for (AdsListener* l : listeners) l->onVideoStarted(placement);
  }
  for (AdsListener* l : listeners) l->onVideoFinished(placement, result);
  if (done) done(result);
}

void RecordingAds::addListener(AdsListener* l) {
  if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void RecordingAds::removeListener(AdsListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

}  // namespace hf
