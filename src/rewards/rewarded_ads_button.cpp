#include "rewards/rewarded_ads_button.h"

#include "gameflow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/device/device_services.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widgets.h"
#include "rewards/prize_panels.h"
#include "rewards/xp_time_nagging.h"
#include "settings/stored_values.h"
#include "settings/wallet.h"

namespace hf {

void RewardedAdsButton::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("buttonText", &RewardedAdsButton::buttonText)
      .field("myPlacementId", &RewardedAdsButton::myPlacementId)
      .field("videoType", &RewardedAdsButton::videoType)
      .field("currentPrize", &RewardedAdsButton::currentPrize)
      .field("parent", &RewardedAdsButton::parent)
      .field("prizePanel", &RewardedAdsButton::prizePanel)
      .field("continueGameOnReward", &RewardedAdsButton::continueGameOnReward)
      .field("prizes", &RewardedAdsButton::prizes)
      .field("fontSizeA", &RewardedAdsButton::fontSizeA)
      .field("fontSizeB", &RewardedAdsButton::fontSizeB);
  r.method("ShowRewardedVideo", &RewardedAdsButton::ShowRewardedVideo)
      .method("GetPrizesIfArray", &RewardedAdsButton::GetPrizesIfArray);
}

void RewardedAdsButton::listen(bool on) {
  // Repeated calls are harmless, which lets onDisable and onDestroy both sign off. Without an ad
  // service the flag stays false, so a later enable tries again and clicks go unanswered.
  if (on == listening_) return;
  AdsService* ads = engine().system<AdsService>();
  if (!ads) return;
  listening_ = on;
  if (on) ads->addListener(this);
  else ads->removeListener(this);
}

bool RewardedAdsButton::videoReady() const {
  AdsService* ads = engine().system<AdsService>();
  return ads && ads->isVideoReady(myPlacementId);
}

void RewardedAdsButton::start() {
  listen(true);
  myButton = getComponent<Button>();
  if (Label* l = object().getComponentInChildren<Label>()) buttonText = l;
  if (Button* b = myButton.get()) {
    b->interactable = videoReady() && !videoOn();
    // The handler stays; it answers only while the button is enabled (see onDisable).
    Ref<RewardedAdsButton> self = this;
    b->onClick.addListener([self](const Value&) {
      if (RewardedAdsButton* me = self.get(); me && me->listening_) me->ShowRewardedVideo();
    });
  }
  GetPrizesIfArray();
}

// A panel hidden and shown again (the prize popup, the game-over screen) brings its buttons back to
// life: they hear the network again and answer clicks again. A video started before it was hidden is
// still on: its answer comes to this button all the same, and until then the button stays off.
void RewardedAdsButton::onEnable() {
  if (hasStarted()) listen(true);
}

void RewardedAdsButton::onDisable() { listen(false); }

void RewardedAdsButton::onDestroy() { listen(false); }

void RewardedAdsButton::GetPrizesIfArray() {
  // With an empty list currentPrize keeps its value, such as the doubled prize set by
  // XPPanelPrize.
  if (prizes.empty()) return;
  currentPrize = prizes[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(prizes.size())))];
}

void RewardedAdsButton::setLabel(const std::string& text, int size) {
  if (Label* l = buttonText.get()) {
    l->text = text;
    l->fontSize = static_cast<float>(size);
  }
}

void RewardedAdsButton::update() {
  bool interactable = videoReady();
  if (continueGameOnReward) {
    // A continue pays no coins: its label says what it does.
    setLabel(interactable ? kContinueLabel : kNoVideo, interactable ? fontSizeA : fontSizeB);
  } else if (videoType == VideoType::NOW) {
    setLabel(interactable ? std::to_string(currentPrize) + " Coins" : kNoVideo, interactable ? fontSizeA : fontSizeB);
  } else if (videoType == VideoType::PRIZE) {
    setLabel(interactable ? "Watch an ad to X2 Prize?" : "", interactable ? fontSizeA : fontSizeB);
  } else {
    const int s = XPTimeNagging::GetTimeTillNextRewardVid(engine());
    interactable = s <= 0 && interactable;
    if (interactable) setLabel(std::to_string(currentPrize) + " Coins", fontSizeA);
    else if (s > 0) setLabel("REWARD AVAILABLE IN " + XPTimeNagging::TimeInHoursMinsSeconds(s), fontSizeB);
    else setLabel(kNoVideo, fontSizeB);  // the wait is over but the network has nothing to show
  }
  if (videoOn()) interactable = false;
  if (Button* b = myButton.get()) b->interactable = interactable;
}

bool RewardedAdsButton::videoOn() const {
  // The network shows one video at a time; the button that started it may have gone with its scene.
  return request_ != 0 || currentAdButtonPressed.get() != nullptr;
}

void RewardedAdsButton::ShowRewardedVideo() {
  // One video at a time, this button's or another's: a second press (in the same frame, say) would
  // only fail or, answered, pay for a video the player did not see.
  if (videoOn()) return;
  engine().log().info("SHOW VIDEO");
  AdsService* ads = engine().system<AdsService>();
  if (!ads) return;
  currentAdButtonPressed = &object();
  request_ = ++lastRequest;
  requestPrize_ = currentPrize;  // what the button offered when pressed (the prize popup may change it)
  // The show's own answer, and only the first one, comes back to this button: the network's result
  // for all listeners cannot say which button asked.
  Ref<RewardedAdsButton> self = this;
  const std::uint64_t request = request_;
  ads->showVideo(myPlacementId, [self, request](ShowResult result) {
    if (RewardedAdsButton* me = self.get()) me->answer(request, result);
  });
}

void RewardedAdsButton::answer(std::uint64_t request, ShowResult result) {
  if (request == 0 || request != request_) return;  // a repeated or stale answer
  request_ = 0;
  if (currentAdButtonPressed.get() == &object()) currentAdButtonPressed = nullptr;
  OnVideoAdFinished(myPlacementId, result);
}

void RewardedAdsButton::OnVideoAdReady(std::string_view placementId) {
  if (placementId != myPlacementId) return;
  if (Button* b = myButton.get()) b->interactable = !videoOn();
}

void RewardedAdsButton::OnVideoAdFinished(std::string_view placementId, ShowResult result) {
  if (placementId != myPlacementId) return;
  switch (result) {
    case ShowResult::Failed:
      ShowPopUp("Sorry Video Not Available please try again later");
      engine().log().warning("The ad did not finish due to an error.");
      break;
    case ShowResult::Skipped: ShowPopUp("You must watch the whole video to gain reward"); break;
    case ShowResult::Finished:
      if (continueGameOnReward) {
        if (GameManager* gm = GameManager::Instance.get()) gm->ContinueGame();
        break;
      }
      if (videoType == VideoType::PRIZE && !XPPanelPrize::PrizeDue(engine())) {
        // Paid meanwhile (collected, or on another screen): twice a prize that is gone pays nothing.
        ShowPopUp(kPrizeGone);
        engine().log().info("RewardedAdsButton: the free prize was paid already; the video pays nothing");
        break;
      }
      ShowPopUpVideoWatched("Thanks!!! Heres " + std::to_string(requestPrize_));
      Wallet::credit(requestPrize_);
      XPTimeNagging::SetNewTimeReset(engine(), XPTimeNagging::PLAYER_LAST_WATCHED_REWARD_VIDEO);
      XPTimeNagging::SetNewTimeReset(engine(), XPTimeNagging::PLAYER_LAST_OFFERED_PRIZE);
      engine().prefs().save();  // the coins and the waits they start, together, at once
      if (XPPanelPrize* panel = prizePanel.get()) panel->CallReview();
      break;
  }
  if (SceneObject* p = parent.get()) p->setActive(false);
}

void RewardedAdsButton::ShowPopUp(const std::string& message) {
  if (DeviceServices* device = engine().system<DeviceServices>()) device->showAlert("HEY!", message);
}

void RewardedAdsButton::ShowPopUpVideoWatched(const std::string& message) {
  if (DeviceServices* device = engine().system<DeviceServices>()) device->showAlert("Thanks!", message);
}

}  // namespace hf
