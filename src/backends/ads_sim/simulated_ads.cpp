/*
 * Runs two separate simulated networks, one for the banner and interstitial and one for videos,
 * each advert being a slot with a countdown. A slot goes from Off to Loading, then to Ready or
 * Empty, and a full-screen show puts it back to Off until it ends. Both networks share showing_,
 * so one full-screen advert at most is open. Overlay buttons only leave a request there.
 * afterRoutines does the timed work: start delays, slots, the banner strip, the open advert, the
 * background state and, last, the events.
 */
#include "backends/ads_sim/simulated_ads.h"

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace hf {

SimulatedAds::SimulatedAds(Engine& engine, SimulatedAdsSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
  videos_.push_back({settings_.defaultPlacement});
  // videoSlot finds names already added, so a repeated placement gets no second slot; an empty
  // name resolves to the default and is dropped too.
  for (const std::string& p : settings_.placements)
    if (!videoSlot(p)) videos_.push_back({p});
}

// ---- banner and interstitial network ---------------------------------------------------------

void SimulatedAds::initializeRuntime(const AdUnits& units) {
  if (runtimeInitialized_) return;
  runtimeInitialized_ = true;
  units_ = units;
  // Arms the countdown in afterRoutines; a negative value means it is not running.
  mediationStartLeft_ = settings_.startSeconds;
  engine_.log().info("Ads: starting the banner and interstitial network (banner unit \"" + units.banner + "\")");
}

void SimulatedAds::setConsent(bool granted) {
  const bool changed = consent_ != granted;
  consent_ = granted;
  engine_.log().info(granted ? "Ads: data-privacy consent granted" : "Ads: no data-privacy consent; adverts are not personalised");
  // syncBanner builds a strip only when banner_.root is empty, so the old one has to go first.
  if (changed && banner_.root) {  // the strip on screen says which kind of advert it is
    removeOverlay(engine_, banner_.root);
    syncBanner();
  }
}

void SimulatedAds::showBanner() {
  // The wish is kept, so a call made before the network is up or the banner has loaded takes
  // effect later, through the sync in afterRoutines.
  bannerWanted_ = true;
  syncBanner();
}

void SimulatedAds::hideBanner() {
  bannerWanted_ = false;
  syncBanner();
}

bool SimulatedAds::interstitialReady() const {
  return mediationUp_ && interstitial_.state == Slot::State::Ready && !showing_;
}

void SimulatedAds::showInterstitial() {
  if (!interstitialReady()) {
    engine_.log().info("Ads: no interstitial is ready; nothing shown");
    return;
  }
  consume(interstitial_);
  if (settings_.answer == AdsFill::Fail) {
    engine_.log().warning("Ads: the interstitial failed to show");
    // No overlay opens here, so closeFullScreen will not run for this show and the slot must be
    // reloaded now.
    load(interstitial_);
    return;
  }
  FullScreen f;
  // The overlay's tree lives until the end of the frame, so a press can come after the show has
  // ended; the checks keep it from touching an empty showing_ or a video. runFullScreen does the
  // closing.
  f.interOverlay = buildInterstitialOverlay(engine_, testMode_, [this] {
    if (showing_ && !showing_->video) showing_->closeRequested = true;
  });
  if (Button* close = f.interOverlay.close.get()) close->interactable = settings_.closeAfterSeconds <= 0.f;
  showing_ = std::move(f);
  backgroundWanted_ = true;
  engine_.log().info("Ads: interstitial shown");
}

// ---- video network ---------------------------------------------------------------------------

void SimulatedAds::initializeVideo(std::string_view gameId, bool testMode) {
  // Returns before videoInitialized_ is set, so a later call with a game id can still start the
  // network.
  if (gameId.empty()) {
    engine_.log().error("Ads: the video network needs a game id (see the deployment settings); no videos this run");
    return;
  }
  if (videoInitialized_) {
    if (gameId != gameId_) engine_.log().warning("Ads: the video network runs already, with another game id");
    return;
  }
  videoInitialized_ = true;
  gameId_ = std::string(gameId);
  // The banner and interstitial overlays read this flag as well; it stays false until the video
  // network is started.
  testMode_ = testMode;
  videoStartLeft_ = settings_.startSeconds;
  engine_.log().info("Ads: starting the video network for game " + gameId_ + (testMode ? " (test adverts)" : ""));
}

const SimulatedAds::Slot* SimulatedAds::videoSlot(std::string_view placement) const {
  const std::string_view name = placement.empty() ? std::string_view(settings_.defaultPlacement) : placement;
  for (const Slot& s : videos_)
    if (s.name == name) return &s;
  return nullptr;
}

SimulatedAds::Slot* SimulatedAds::videoSlot(std::string_view placement) {
  return const_cast<Slot*>(static_cast<const SimulatedAds*>(this)->videoSlot(placement));
}

bool SimulatedAds::isVideoReady(std::string_view placement) const {
  const Slot* slot = videoSlot(placement);
  // insert reports true only for a new name, so a game that asks every frame gets one warning per
  // unknown placement.
  if (!slot && unknownPlacementsNamed_.insert(std::string(placement)).second)
    engine_.log().warning("Ads: the video network has no placement \"" + std::string(placement) + "\"");
  return videoUp_ && slot && slot->state == Slot::State::Ready;
}

// A refused show still ends like a real one: listeners get an error and a Failed result, and done
// is passed along, but started is not sent.
void SimulatedAds::failShow(std::string_view placement, const std::string& why, std::function<void(ShowResult)> done) {
  engine_.log().info("Ads: video for \"" + std::string(placement) + "\" not shown: " + why);
  events_.error(why);
  events_.finished(placement, ShowResult::Failed, std::move(done));
}

void SimulatedAds::showVideo(std::string_view placement, std::function<void(ShowResult)> done) {
  const std::string name = placement.empty() ? settings_.defaultPlacement : std::string(placement);
  Slot* slot = videoSlot(name);
  // The order of the checks picks the reason given. While a video shows, asking for its own
  // placement says "no video is ready", as its slot is Off; another placement that is ready says
  // "another advert is showing".
  if (!videoUp_) return failShow(name, "the video network is not initialised", std::move(done));
  if (!slot) return failShow(name, "there is no placement \"" + name + "\"", std::move(done));
  if (slot->state != Slot::State::Ready) return failShow(name, "no video is ready", std::move(done));
  if (showing_) return failShow(name, "another advert is showing", std::move(done));
  consume(*slot);

  FullScreen f;
  f.video = true;
  f.placement = name;
  f.done = std::move(done);
  // A failing show still occupies showing_, which blocks other shows until runFullScreen ends it,
  // but it sends no started event and leaves the app in the foreground.
  if (settings_.answer == AdsFill::Fail) {
    f.failing = true;  // it never gets to the screen
    showing_ = std::move(f);
    return;
  }
  f.videoOverlay = buildVideoOverlay(engine_, testMode_, [this] {
    if (showing_ && showing_->video) showing_->skipRequested = true;
  });
  showVideoProgress(f.videoOverlay, 0.f, settings_.videoSeconds);
  showing_ = std::move(f);
  backgroundWanted_ = true;
  events_.started(name);
  engine_.log().info("Ads: video shown for \"" + name + "\"");
}

// ---- the frame -------------------------------------------------------------------------------

void SimulatedAds::load(Slot& slot) {
  slot.state = Slot::State::Loading;
  slot.left = settings_.loadSeconds;
}

// A shown advert is used up; the next one loads once the show is over (see closeFullScreen).
void SimulatedAds::consume(Slot& slot) { slot.state = Slot::State::Off; }

// Counts a slot down and moves it on at zero. With the default settings a filled slot loads for 2
// s, stays ready for 300 s and loads again; without fill it loads for 2 s and waits 30 s, so it
// tries about every 32 s.
void SimulatedAds::tick(Slot& slot, double dt, bool tellListeners) {
  if (slot.state == Slot::State::Off) return;
  slot.left -= dt;
  if (slot.left > 0) return;
  switch (slot.state) {
    case Slot::State::Loading: {
      const bool banner = &slot == &bannerSlot_;
      // With the answer Fail only the banner stays empty; the interstitial and videos still load,
      // and fail when shown.
      if (settings_.answer == AdsFill::NoFill || (banner && settings_.answer == AdsFill::Fail)) {
        slot.state = Slot::State::Empty;
        slot.left = settings_.retrySeconds;
        engine_.log().info("Ads: no advert to fill \"" + slot.name + "\"; trying again later");
        if (tellListeners) events_.error("no fill for \"" + slot.name + "\"");
      } else {
        slot.state = Slot::State::Ready;
        slot.left = settings_.readySeconds;
        if (tellListeners) events_.ready(slot.name);
      }
      break;
    }
    case Slot::State::Ready:
      if (&slot == &bannerSlot_) {
        slot.left = settings_.readySeconds;  // a banner refreshes in place
        break;
      }
      engine_.log().info("Ads: the advert for \"" + slot.name + "\" expired; loading another");
      load(slot);
      break;
    case Slot::State::Empty: load(slot); break;
    case Slot::State::Off: break;
  }
}

void SimulatedAds::syncBanner() {
  const bool visible = bannerWanted_ && mediationUp_ && bannerSlot_.state == Slot::State::Ready;
  if (visible && !banner_.root) banner_ = buildBannerOverlay(engine_, testMode_, consent_);
  if (!visible && banner_.root) removeOverlay(engine_, banner_.root);
}

// sentAppToBackground_ records that the pause was made here, so closing an advert does not resume
// an app that was already paused when it opened.
void SimulatedAds::setBackground(bool on) {
  if (on && !engine_.appPaused()) {
    engine_.setAppPaused(true);
    sentAppToBackground_ = true;
  } else if (!on && sentAppToBackground_) {
    sentAppToBackground_ = false;
    if (engine_.appPaused()) engine_.setAppPaused(false);
  }
}

void SimulatedAds::closeFullScreen(std::optional<ShowResult> result) {
  // Needs an open advert. The state is moved out and showing_ cleared first, so the slot is
  // reloaded and the result reported with no show open.
  FullScreen f = std::move(*showing_);
  showing_.reset();
  removeOverlay(engine_, f.videoOverlay.root);
  removeOverlay(engine_, f.interOverlay.root);
  setBackground(false);
  if (Slot* used = f.video ? videoSlot(f.placement) : &interstitial_) load(*used);
  if (!result) {
    engine_.log().info("Ads: interstitial closed");
    return;
  }
  engine_.log().info("Ads: video for \"" + f.placement + "\" ended: " + showResultName(*result));
  events_.finished(f.placement, *result, std::move(f.done));
}

void SimulatedAds::runFullScreen(double dt) {
  if (!showing_) return;
  // f refers into showing_, which closeFullScreen empties, so nothing may use f after that call.
  FullScreen& f = *showing_;
  f.elapsed += dt;
  if (!f.video) {
    if (Button* close = f.interOverlay.close.get(); close && f.elapsed >= settings_.closeAfterSeconds)
      close->interactable = true;
    if (!f.closeRequested && f.interOverlay.root && f.elapsed >= settings_.interstitialSeconds) {
      engine_.log().info("Ads: the interstitial closes by itself");
      f.closeRequested = true;
    }
    // A missing overlay also counts as closed; otherwise showing_ would stay set and block later
    // shows.
    if (f.closeRequested || !f.interOverlay.root) closeFullScreen(std::nullopt);
    return;
  }
  if (f.failing) {
    if (f.elapsed < settings_.failAfterSeconds) return;
    events_.error("the video failed to play");
    closeFullScreen(ShowResult::Failed);
    return;
  }
  showVideoProgress(f.videoOverlay, static_cast<float>(f.elapsed), settings_.videoSeconds);
  // The first match wins: a lost screen, then a pressed skip, then the simulated viewer's skip,
  // then the end. With the answer Skip and default times, a 15 s video ends as Skipped at 5 s.
  if (!f.videoOverlay.root) closeFullScreen(ShowResult::Failed);  // its screen was torn down under it
  else if (f.skipRequested) closeFullScreen(ShowResult::Skipped);
  else if (settings_.answer == AdsFill::Skip && f.elapsed >= settings_.skipAfterSeconds) closeFullScreen(ShowResult::Skipped);
  else if (f.elapsed >= settings_.videoSeconds) closeFullScreen(ShowResult::Finished);
}

void SimulatedAds::afterRoutines() {
  const double dt = engine_.time().unscaledDeltaTime();  // adverts run on real time, also while paused
  // The first test stops the subtraction once the value is -1, so the network comes up once.
  if (mediationStartLeft_ >= 0 && (mediationStartLeft_ -= dt) <= 0) {
    mediationStartLeft_ = -1;
    mediationUp_ = true;
    load(bannerSlot_);
    load(interstitial_);
    engine_.log().info("Ads: the banner and interstitial network is initialised");
  }
  if (videoStartLeft_ >= 0 && (videoStartLeft_ -= dt) <= 0) {
    videoStartLeft_ = -1;
    videoUp_ = true;
    for (Slot& s : videos_) load(s);
    engine_.log().info("Ads: the video network is initialised");
  }
  // Slots loaded just above already lose this frame's time. With 0.5 s frames and default
  // settings, the network is up in frame 2, its slots drop from 2 to 1.5 s at once, and they are
  // ready in frame 5.
  tick(bannerSlot_, dt, false);
  tick(interstitial_, dt, false);
  for (Slot& s : videos_) tick(s, dt, true);
  syncBanner();
  runFullScreen(dt);
  // Tested after runFullScreen: if the advert has already closed, pausing now would leave no close
  // to resume the app.
  if (backgroundWanted_ && showing_) setBackground(true);
  backgroundWanted_ = false;
  // Comes last, so slots, overlays and the pause state are settled for this frame before listeners
  // are told.
  events_.deliver();
}

}  // namespace hf
