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
    b->interactable = videoReady();
    // The handler stays; it answers only while the button is enabled (see onDisable).
    Ref<RewardedAdsButton> self = this;
    b->onClick.addListener([self](const Value&) {
      if (RewardedAdsButton* me = self.get(); me && me->listening_) me->ShowRewardedVideo();
    });
  }
  GetPrizesIfArray();
  started_ = true;
}

// A panel hidden and shown again (the prize popup, the game-over screen) brings its buttons back to
// life: they hear the network again and answer clicks again.
void RewardedAdsButton::onEnable() {
  waiting_ = false;  // a result that came while it was hidden went unheard
  if (started_) listen(true);
}

void RewardedAdsButton::onDisable() { listen(false); }

void RewardedAdsButton::onDestroy() { listen(false); }

void RewardedAdsButton::GetPrizesIfArray() {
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
  if (waiting_ && currentAdButtonPressed.get() != &object()) waiting_ = false;  // another button took over
  if (waiting_) interactable = false;
  if (Button* b = myButton.get()) b->interactable = interactable;
}

void RewardedAdsButton::ShowRewardedVideo() {
  if (waiting_) return;
  engine().log().info("SHOW VIDEO");
  currentAdButtonPressed = &object();
  AdsService* ads = engine().system<AdsService>();
  if (!ads) return;
  waiting_ = true;
  ads->showVideo(myPlacementId);
}

void RewardedAdsButton::OnVideoAdReady(std::string_view placementId) {
  if (placementId != myPlacementId) return;
  if (Button* b = myButton.get()) b->interactable = true;
}

void RewardedAdsButton::OnVideoAdFinished(std::string_view placementId, ShowResult result) {
  if (currentAdButtonPressed.get() != &object() || placementId != myPlacementId) return;
  waiting_ = false;
  // One result rewards once: a later result of this placement (not started here) finds no pressed button.
  currentAdButtonPressed = nullptr;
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
      ShowPopUpVideoWatched("Thanks!!! Heres " + std::to_string(currentPrize));
      Wallet::credit(currentPrize);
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
