#include "rewards/prize_panels.h"

#include "menus/xp_menu_world_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/device/device_services.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text_effect.h"
#include "platform/ui/widgets.h"
#include "rewards/rewarded_ads_button.h"
#include "rewards/xp_time_nagging.h"
#include "settings/stored_values.h"
#include "settings/wallet.h"
#include "settings/xp_settings.h"

namespace hf {

namespace {
constexpr const char* kPrizeIndex = "PRIZE_INDEX";

// Seconds until the next free prize; -1 when the stamp is absent (the prize is due then too).
int prizeRemaining(Engine& engine) {
  // With a wait of 900 s, a prize 300 s ago gives 600. At exactly 900 s the result is 0, which is
  // not due yet; at 901 s it is -1. Callers therefore have to test for below zero, not for zero.
  const int t = XPTimeNagging::GetTimeSinceLastAction(engine, XPTimeNagging::PLAYER_LAST_OFFERED_PRIZE);
  return t >= 0 ? XPTimeNagging::minPrizeTimeInSeconds - t : -1;
}

// The stored cycle position, brought into the cycle when the cycle got shorter or the value is damaged.
int storedPrizeIndex(Engine& engine, int current, std::size_t cycle) {
  const Stored<std::int32_t> stored = readStoredInt(engine.prefs(), kPrizeIndex);
  // Without a usable value the caller's own position stands, and an empty cycle leaves here before
  // the modulo below could divide by zero.
  if (!stored.usable() || cycle == 0) return current;
  const int n = static_cast<int>(cycle);
  // The remainder of a negative number is negative in C++, hence the second step: with 4 prizes,
  // -1 becomes -1 + 4 = 3, while 6 becomes 2.
  const int index = ((stored.value % n) + n) % n;
  if (index != stored.value)
    engine.log().warning("\"" + std::string(kPrizeIndex) + "\" is " + std::to_string(stored.value) + ", outside the " +
                         std::to_string(n) + " prizes; prize " + std::to_string(index) + " is next");
  return index;
}

void addToWallet(int amount) {
  Wallet::credit(amount);
}
}  // namespace

// ---- XPPanelPrize -----------------------------------------------------------------------------

void XPPanelPrize::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("prizes", &XPPanelPrize::prizes)
      .field("countTimerLabel", &XPPanelPrize::countTimerLabel)
      .field("prizeAmountLabel", &XPPanelPrize::prizeAmountLabel)
      .field("prizePopup", &XPPanelPrize::prizePopup)
      .field("rewardedAdsButton", &XPPanelPrize::rewardedAdsButton)
      .field("prizeButton", &XPPanelPrize::prizeButton)
      .field("openWhenDue", &XPPanelPrize::openWhenDue);
  r.method("ShowFreePrizePopUp", &XPPanelPrize::ShowFreePrizePopUp)
      .method("HideFreePrize", &XPPanelPrize::HideFreePrize)
      .method("CallReview", &XPPanelPrize::CallReview);
}

void XPPanelPrize::start() {
  if (prizes.empty()) engine().log().warning("XPPanelPrize on \"" + object().name() + "\" has no prizes; it pays nothing");
  startRoutine(iCountDown());
}

// The first count waits for start (after every object of the scene woke, the reminder clock's first
// start among them); a panel shown again later counts on at once.
void XPPanelPrize::onEnable() {
  if (hasStarted()) startRoutine(iCountDown());
}

// The main menu's navigator, found by its fixed name, says which screen shows; elsewhere (a scene
// without that menu) the panel counts as shown.
bool XPPanelPrize::onHomeScreen() {
  SceneObject* o = engine().find("XPMenuWorldManager");
  const XPMenuWorldManager* menu = o ? o->getComponent<XPMenuWorldManager>() : nullptr;
  return !menu || menu->currentMenu == Menus::HOME;
}

int XPPanelPrize::remainingSeconds() { return prizeRemaining(engine()); }

bool XPPanelPrize::PrizeDue(Engine& engine) { return prizeRemaining(engine) < 0; }

Routine XPPanelPrize::iCountDown() {
  for (;;) {
    // Computed afresh from the stamp each round rather than counted down, so a payment made by
    // another panel or a video shows here at the next round.
    const int remaining = remainingSeconds();
    if (remaining < 0) {
      if (SceneObject* b = prizeButton.get()) b->setActive(true);
      if (Label* l = countTimerLabel.get()) l->text.clear();
      // Tested every second, so a prize that falls due on another screen opens the popup once the
      // player is back on the home screen.
      if (openWhenDue && !openedByItself_ && onHomeScreen()) {
        // Nothing here clears this flag again, so a popup the player has closed does not reopen by
        // itself a second later.
        openedByItself_ = true;
        ShowFreePrizePopUp(true);
      }
    } else {
      if (SceneObject* b = prizeButton.get()) b->setActive(false);
      if (Label* l = countTimerLabel.get()) l->text = XPTimeNagging::TimeInHoursMinsSeconds(remaining);
    }
    co_await WaitForSeconds{1.f};
  }
}

void XPPanelPrize::loadIndex() { currentPrizeIndex_ = storedPrizeIndex(engine(), currentPrizeIndex_, prizes.size()); }

void XPPanelPrize::ShowFreePrizePopUp(bool) {
  if (prizes.empty()) return;
  if (!PrizeDue(engine())) {  // paid a moment ago: the prize button goes at the next count
    engine().log().info("XPPanelPrize: no prize is due; the popup stays closed");
    return;
  }
  loadIndex();
  if (CanvasGroup* popup = prizePopup.get()) popup->object().setActive(true);
  const int prize = prizes[static_cast<std::size_t>(currentPrizeIndex_)];
  if (RewardedAdsButton* video = rewardedAdsButton.get()) video->currentPrize = mulClamped(prize, 2);
  if (Label* l = prizeAmountLabel.get()) l->text = std::to_string(prize);
}

void XPPanelPrize::HideFreePrize(bool showPrize) {
  if (!prizes.empty()) {
    const int prize = prizes[static_cast<std::size_t>(currentPrizeIndex_)];
    // The popup's video, once started, holds the prize: it pays twice as much when watched, and the
    // prize stays due when it is not.
    const RewardedAdsButton* video = rewardedAdsButton.get();
    const bool videoHoldsIt = video && video->videoOn();
    const bool pay = showPrize && remainingSeconds() < 0 && !videoHoldsIt;
    // Collected already (another panel, the video) or not yet due: the popup only closes.
    if (showPrize && videoHoldsIt) engine().log().info("XPPanelPrize: the prize's video is on; it pays the prize");
    else if (showPrize && !pay) engine().log().info("XPPanelPrize: no prize is due; nothing paid");
    if (pay) {
      if (DeviceServices* device = engine().system<DeviceServices>()) device->showAlert("HEY!", "Prize collected!");
      addToWallet(prize);
      XPTimeNagging::SetNewTimeReset(engine(), XPTimeNagging::PLAYER_LAST_OFFERED_PRIZE);
      if (SceneObject* b = prizeButton.get()) b->setActive(false);  // at once, not at the next count
    }
    currentPrizeIndex_ = (currentPrizeIndex_ + 1) % static_cast<int>(prizes.size());
    engine().prefs().setInt(kPrizeIndex, currentPrizeIndex_);
    if (pay) {
      engine().prefs().save();  // the prize, its new wait and the cycle's next step, together
      CallReview();
    }
  }
  if (CanvasGroup* popup = prizePopup.get()) popup->object().setActive(false);
}

void XPPanelPrize::CallReview() {
  if (DeviceServices* device = engine().system<DeviceServices>()) device->requestStoreReview();
}

// ---- XPDailyPrize -----------------------------------------------------------------------------

void XPDailyPrize::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("prizes", &XPDailyPrize::prizes)
      .field("countTimerLabel", &XPDailyPrize::countTimerLabel)
      .field("prizeAmountLabel", &XPDailyPrize::prizeAmountLabel)
      .field("prizePopup", &XPDailyPrize::prizePopup);
  r.method("ShowFreePrizePopUp", &XPDailyPrize::ShowFreePrizePopUp);
}

void XPDailyPrize::start() {
  startRoutine(iCountDown());
}

void XPDailyPrize::onEnable() {
  if (hasStarted()) startRoutine(iCountDown());
}

Routine XPDailyPrize::iCountDown() {
  for (;;) {
    const int remaining = prizeRemaining(engine());
    // Blank once the prize is due; the loop keeps running, so the time returns after the next
    // payment.
    if (Label* l = countTimerLabel.get()) l->text = remaining < 0 ? "" : XPTimeNagging::TimeInHoursMinsSeconds(remaining);
    co_await WaitForSeconds{1.f};
  }
}

void XPDailyPrize::ShowFreePrizePopUp(bool) {
  // Only takes over the stored cycle position, fitted to this panel's own list. It pays nothing
  // and writes nothing back.
  currentPrizeIndex_ = storedPrizeIndex(engine(), currentPrizeIndex_, prizes.size());
}

// ---- LoadingCountDown -------------------------------------------------------------------------

void LoadingCountDown::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("upgradePanel", &LoadingCountDown::upgradePanel)
      .field("adsPanel", &LoadingCountDown::adsPanel)
      .field("prizePanel", &LoadingCountDown::prizePanel)
      .field("amountsForPrize", &LoadingCountDown::amountsForPrize)
      .field("prizeText", &LoadingCountDown::prizeText)
      .field("shouldShowPrize", &LoadingCountDown::shouldShowPrize);
  r.method("ButtonPressedLoad", &LoadingCountDown::ButtonPressedLoad);
}

void LoadingCountDown::start() { startRoutine(iStart()); }

void LoadingCountDown::ButtonPressedLoad() { engine().scenes().load(XPSettings::CurrentLevelToLoad); }

Routine LoadingCountDown::iStart() {
  const int since = XPTimeNagging::GetTimeSinceLastAction(engine(), XPTimeNagging::PLAYER_LAST_OFFERED_PRIZE);
  // An absent stamp gives a negative time and so loads the level, unlike prizeRemaining, which
  // counts that case as due. Exactly 900 s also loads, in agreement with the other panels.
  if (!shouldShowPrize || amountsForPrize.empty() || since <= XPTimeNagging::minPrizeTimeInSeconds) {
    co_await WaitForSeconds{0.2f};
    ButtonPressedLoad();
    co_return;
  }
  showPrize = true;
  co_await WaitForSeconds{1.f};
  if (SceneObject* p = prizePanel.get()) p->setActive(true);
  // From the prize branch the level loads only through ButtonPressedLoad, also when the check
  // after this wait finds the prize already paid.
  co_await WaitForSeconds{1.f};
  // Due a second ago is still due: another panel may have paid it meanwhile.
  if (prizeRemaining(engine()) >= 0) co_return;
  const int amount = amountsForPrize[static_cast<std::size_t>(
      engine().random().range(0, static_cast<int>(amountsForPrize.size())))];
  const std::string text = "$" + std::to_string(amount);
  if (Label* l = prizeText.get()) {
    // Written directly first, so the amount is readable on a label without a text effect.
    l->text = text;
    if (TextEffect* fx = l->getComponent<TextEffect>()) {
      fx->entry = TextEntry::Typewriter;
      fx->setText(text);
      fx->playEntry();
    }
  }
  addToWallet(amount);
  PrefStore& prefs = engine().prefs();
  const Stored<std::int32_t> had = readStoredInt(prefs, XPTimeNagging::PLAYER_TIMES_HAD_PRIZE);
  // A missing or unusable count starts from 0, so this prize becomes the first.
  const int n = addClamped(had.usable() ? had.value : 0, 1);
  prefs.setInt(XPTimeNagging::PLAYER_TIMES_HAD_PRIZE, n);
  XPTimeNagging::SetNewTimeReset(engine(), XPTimeNagging::PLAYER_LAST_OFFERED_PRIZE);
  // One save after the coins, the count and the new stamp have all been set, so they are stored
  // together.
  prefs.save();
  if (n >= XPTimeNagging::timesHadPrizeBeforeAskReview) engine().log().info("ASK FOR REVIEW");
}

}  // namespace hf
