/*
 * Moves the menu entries' state between their components, the shared XPSettings values and the
 * preference store. Enabling an entry copies its numbers into XPSettings, so of each kind the one
 * enabled last is the one whose values stand there. Locks are kept in the store and read again on
 * every update, so an unlock written by other code shows without a call back to the entry. The
 * video buttons only pass a request to VideoAdRewards and change nothing themselves.
 */
#include "shop/locked_entries.h"

#include "gameflow/game_text.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widgets.h"
#include "rewards/video_ad_rewards.h"
#include "settings/configuration_director.h"
#include "settings/xp_settings.h"

namespace hf {

void Stats::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("itemName", &Stats::itemName).field("displayName", &Stats::displayName).field("cost", &Stats::cost);
}

// Replaces whatever itemName held before with the object's name, the fallback of shownName() when
// displayName is empty.
void Stats::awake() { itemName = object().name(); }

void VehicleStats::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("acceleration", &VehicleStats::acceleration)
      .field("engineTorque", &VehicleStats::engineTorque)
      .field("maximumSpeed", &VehicleStats::maximumSpeed)
      .field("weight", &VehicleStats::weight)
      .field("nitroTime", &VehicleStats::nitroTime)
      .field("hp", &VehicleStats::hp);
}

void VehicleStats::onEnable() {
  XPSettings::engineTorque = engineTorque;
  XPSettings::topSpeed = maximumSpeed;
  XPSettings::accelBoost = acceleration;
  XPSettings::NitroTime = nitroTime;
  XPSettings::hp = hp;
}

void LevelStats::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("firstPrize", &LevelStats::firstPrize)
      .field("secondPrize", &LevelStats::secondPrize)
      .field("thirdPrize", &LevelStats::thirdPrize);
}

void LevelStats::onEnable() {
  XPSettings::FirstPrize = firstPrize;
  XPSettings::SecondPrize = secondPrize;
  XPSettings::ThirdPrize = thirdPrize;
}

void LockedItem::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("unlocked", &LockedItem::unlocked)
      .field("unlockedAtStart", &LockedItem::unlockedAtStart)
      .field("xplevelUnlock", &LockedItem::xplevelUnlock)
      .field("info", &LockedItem::info)
      .field("buyButton", &LockedItem::buyButton)
      .field("levelButton", &LockedItem::levelButton);
  r.method("Unlock", &LockedItem::Unlock).method("PlayVID", &LockedItem::PlayVID);
}

// The key has to be taken first, since the line for unlockedAtStart, storedUnlocked() and Unlock()
// all use it. An entry open from the start writes its 1 here, so update() needs no special case
// for it.
void LockedItem::awake() {
  lockedName = object().name();
  PrefStore& prefs = engine().prefs();
  if (unlockedAtStart) prefs.setInt(lockedName, 1);
  // Decided once per entry: one created while the flag is 1 clears the flag, and its canShowVid of
  // false makes update() keep the buy button hidden from then on.
  if (prefs.getInt("JustUnlocked", 0) == 1) {
    hideBuyButton();
    prefs.setInt("JustUnlocked", 0);
    canShowVid = false;
  } else {
    canShowVid = true;
  }
}

// An absent key reads as 0, so an entry that was never stored is locked, as is one that holds 2.
bool LockedItem::storedUnlocked() const { return engine().prefs().getInt(lockedName, 0) == 1; }

// Writes levelButton's state each time, so a change made to it elsewhere lasts only until the next
// update.
void LockedItem::update() {
  if (storedUnlocked()) {
    unlocked = true;
    hideBuyButton();
    if (Button* b = levelButton.get()) b->interactable = true;
    return;
  }
  if (engine().prefs().getInt("JustUnlocked", 0) == 1 || !canShowVid) hideBuyButton();
  if (Button* b = levelButton.get()) b->interactable = false;
}

void LockedItem::hideBuyButton() {
  if (Button* b = buyButton.get()) b->object().setActive(false);
}

void LockedItem::Unlock() { engine().prefs().setInt(lockedName, 1); }

void LockedItem::PlayVID() { VideoAdRewards::ShowWatchAdvertForUnlock(engine(), lockedName); }

void UnlockForCash::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("coins", &UnlockForCash::coins);
  r.method("PlayVID", &UnlockForCash::PlayVID);
}

void UnlockForCash::PlayVID() { VideoAdRewards::ShowWatchAdvertForCoins(engine(), coins); }

void ShowIfButtonLocked::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("button", &ShowIfButtonLocked::button).field("textGo", &ShowIfButtonLocked::textGo);
}

// Replaces any label set in the field; without a Label on the object, update() does nothing.
void ShowIfButtonLocked::start() { textGo = getComponent<Label>(); }

void ShowIfButtonLocked::update() {
  const Button* b = button.get();
  Label* l = textGo.get();
  if (!b || !l) return;
  l->text = b->interactable ? "" : "Locked";
}

void DisplayPlayerData::reflect(Reflector& r) { Base::reflect(r); }

// The match is case-sensitive and finds the word anywhere in the name. With both words in it the
// coins win, being written last; with neither the label keeps its text.
void DisplayPlayerData::update() {
  Label* l = getComponent<Label>();
  if (!l) return;
  const std::string& n = object().name();
  if (n.find("Money") != std::string::npos) l->text = groupedNumber(ConfigurationDirector::Player::Money());
  if (n.find("Coins") != std::string::npos) l->text = groupedNumber(ConfigurationDirector::Player::Coins());
}

}  // namespace hf
