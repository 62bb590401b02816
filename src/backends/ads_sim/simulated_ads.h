// The ads SDK of desktop and headless runs: a simulated network that behaves as a real one does.
// Initialising takes a moment; adverts load per placement, stay ready a while, expire and load again;
// a show opens a drawn overlay (see ad_overlays.h) and its result (Finished, Skipped, Failed) reaches
// the listeners on the main loop when the overlay closes. A full-screen advert sends the app to the
// background while it shows, as the SDK's own screen does on a phone. How it answers (fill, no fill,
// failure, a viewer who skips) is a setting. It serves any game: placements are settings too.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backends/ads_sim/ad_overlays.h"
#include "platform/ads/ads_events.h"
#include "platform/ads/ads_service.h"

namespace hf {

class Engine;

struct SimulatedAdsSettings {
  AdsFill answer = AdsFill::Fill;
  float startSeconds = 1.f;     // until each network reports itself initialised
  float loadSeconds = 2.f;      // an advert loads this long
  float readySeconds = 300.f;   // a loaded advert expires after this long and loads again
  float retrySeconds = 30.f;    // after a load found no advert, the next attempt
  float videoSeconds = 15.f;    // length of a video
  float skipAfterSeconds = 5.f; // with the answer Skip, the viewer skips this far in
  float failAfterSeconds = 0.5f;
  float closeAfterSeconds = 1.f;  // an interstitial's close button works after this long
  float interstitialSeconds = 15.f;  // an interstitial left open closes by itself after this long
  std::string defaultPlacement = "video";
  std::vector<std::string> placements;  // the video placements besides the default
};

class SimulatedAds : public AdsService {
 public:
  explicit SimulatedAds(Engine& engine, SimulatedAdsSettings settings = {});

  bool runtimeInitialized() const override { return runtimeInitialized_; }
  void initializeRuntime(const AdUnits& units) override;
  bool mediationInitialized() const override { return mediationUp_; }
  void setConsent(bool granted) override;
  void showBanner() override;
  void hideBanner() override;
  bool bannerShown() const override { return static_cast<bool>(banner_.root); }
  bool interstitialReady() const override;
  void showInterstitial() override;

  void initializeVideo(std::string_view gameId, bool testMode) override;
  bool videoInitialized() const override { return videoUp_; }
  bool isVideoReady(std::string_view placement = {}) const override;
  void showVideo(std::string_view placement = {}, std::function<void(ShowResult)> done = {}) override;
  void addListener(AdsListener* l) override { events_.addListener(l); }
  void removeListener(AdsListener* l) override { events_.removeListener(l); }

  // Advances the networks by the frame's real time, runs the overlays and delivers what happened.
  void afterRoutines() override;

  const SimulatedAdsSettings& settings() const { return settings_; }
  bool consentGranted() const { return consent_; }
  bool showingFullScreen() const { return showing_.has_value(); }

 private:
  // One advert slot: a video placement, the interstitial or the banner.
  struct Slot {
    std::string name;
    enum class State { Off, Loading, Ready, Empty } state = State::Off;
    double left = 0;  // seconds until the state changes by itself
  };
  struct FullScreen {
    bool video = false;
    std::string placement;
    std::function<void(ShowResult)> done;
    double elapsed = 0;
    bool failing = false;
    bool skipRequested = false;
    bool closeRequested = false;
    VideoOverlay videoOverlay;
    InterstitialOverlay interOverlay;
  };

  void tick(Slot& slot, double dt, bool tellListeners);
  void load(Slot& slot);
  void consume(Slot& slot);
  const Slot* videoSlot(std::string_view placement) const;
  Slot* videoSlot(std::string_view placement);
  void runFullScreen(double dt);
  void closeFullScreen(std::optional<ShowResult> result);
  void failShow(std::string_view placement, const std::string& why, std::function<void(ShowResult)> done);
  void syncBanner();
  void setBackground(bool on);

  Engine& engine_;
  SimulatedAdsSettings settings_;
  AdsEvents events_;
  AdUnits units_;
  std::string gameId_;
  bool runtimeInitialized_ = false;
  bool mediationUp_ = false;
  double mediationStartLeft_ = -1;
  bool videoInitialized_ = false;
  bool videoUp_ = false;
  double videoStartLeft_ = -1;
  bool testMode_ = false;
  bool consent_ = false;
  bool bannerWanted_ = false;
  Slot bannerSlot_{"banner"};
  Slot interstitial_{"interstitial"};
  std::vector<Slot> videos_;
  BannerOverlay banner_;
  std::optional<FullScreen> showing_;
  bool sentAppToBackground_ = false;
  bool backgroundWanted_ = false;  // a full-screen advert opened; the app goes to the background in afterRoutines
  mutable std::set<std::string, std::less<>> unknownPlacementsNamed_;
};

}  // namespace hf
