/*
 * Writes each command to a call log and lets the fill setting decide how adverts end. Video
 * outcomes go through events_, which afterRoutines delivers, so a result is not heard inside
 * showVideo itself. Held shows wait in a queue until finishHeld reports them.
 */
#include "backends/headless/recording_ads.h"

namespace hf {

void RecordingAds::initializeRuntime(const AdUnits& units) {
  calls_.push_back("initializeRuntime:" + units.banner);
  runtimeInitialized_ = true;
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

void RecordingAds::showInterstitial() {
  calls_.push_back("showInterstitial");
  // Skip counts as shown here; NoFill and Fail leave only the log entry.
  if (interstitialReady() && fill_ != AdsFill::Fail) ++interstitialsShown_;
}

void RecordingAds::initializeVideo(std::string_view gameId, bool testMode) {
  calls_.push_back("initializeVideo:" + std::string(gameId) + (testMode ? ":test" : ""));
  videoInitialized_ = true;
}

bool RecordingAds::isVideoReady(std::string_view placement) const {
  // A placement set by setVideoReady keeps its own answer, even when the fill changes later.
  if (auto it = readiness_.find(placement); it != readiness_.end()) return it->second;
  return fill_ != AdsFill::NoFill;
}

void RecordingAds::setVideoReady(const std::string& placement, bool ready) {
  // Read before the write, which changes the answer. Under Fill an unset placement is already
  // ready, so setting it to true tells nobody; under NoFill it does.
  const bool was = isVideoReady(placement);
  readiness_[placement] = ready;
  if (ready && !was) events_.ready(placement);
}

void RecordingAds::showVideo(std::string_view placement, std::function<void(ShowResult)> done) {
  calls_.push_back("showVideo:" + std::string(placement));
  // Holding comes before the readiness and fill checks, so a held show reports neither a start nor
  // an error.
  if (holdResults_) {
    held_.push_back({std::string(placement), std::move(done)});
    return;
  }
  // Stays Failed in both error branches; every path then reports finished, so `done` goes along
  // even when nothing played.
  ShowResult result = ShowResult::Failed;
  if (!isVideoReady(placement)) {
    events_.error("the placement \"" + std::string(placement) + "\" has no video ready");
  } else if (fill_ == AdsFill::Fail) {
    events_.error("the video failed to play");
  } else {
    result = fill_ == AdsFill::Skip ? ShowResult::Skipped : ShowResult::Finished;
    events_.started(placement);
  }
  events_.finished(placement, result, std::move(done));
}

bool RecordingAds::finishHeld(ShowResult result, int times) {
  if (held_.empty()) return false;
  Held h = std::move(held_.front());
  held_.erase(held_.begin());
  // `done` is not moved here, since a repeated result needs it again.
  for (int i = 0; i < times; ++i) events_.finished(h.placement, result, h.done);
  return true;
}

}  // namespace hf
