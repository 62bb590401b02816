/*
 * Decides on each update whether the button beside the carousel is seen, and whether it can be
 * pressed. start prepares the CanvasGroup that update drives, and shownLockedEntry supplies the
 * entry for both update and PlayVID. doneThisVisit_ is only ever set here, so once an unlock is
 * noticed the offer stays away for the life of this component.
 */
#include "rewards/unlock_video.h"

#include "menus/menu_carousel.h"
#include "platform/ads/ads_service.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widgets.h"
#include "rewards/rewarded_ads_button.h"
#include "shop/locked_entries.h"

namespace hf {

void XPUnlockVideoButton::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("menuScript", &XPUnlockVideoButton::menuScript).field("button", &XPUnlockVideoButton::button);
  r.method("PlayVID", &XPUnlockVideoButton::PlayVID);
}

// Null covers every case without an offer: no carousel, no current entry, an entry without a
// LockedItem, or one already unlocked.
LockedItem* XPUnlockVideoButton::shownLockedEntry() const {
  const MenuScript* carousel = menuScript.get();
  SceneObject* entry = carousel ? carousel->currentCar.get() : nullptr;
  LockedItem* item = entry ? entry->getComponent<LockedItem>() : nullptr;
  if (!item || item->storedUnlocked()) return nullptr;
  return item;
}

void XPUnlockVideoButton::start() {
  if (Button* b = button.get()) {
    CanvasGroup* g = b->getComponent<CanvasGroup>();
    group_ = g ? g : b->object().addComponent<CanvasGroup>();
  }
}

void XPUnlockVideoButton::update() {
  Button* b = button.get();
  CanvasGroup* g = group_.get();
  if (!b || !g) return;
  // After an unlock video every entry's video offer goes for the rest of the visit. The flag alone
  // would not do: the next entry shown for the first time clears it.
  if (engine().prefs().getInt("JustUnlocked", 0) == 1) doneThisVisit_ = true;
  if (LockedItem* a = asked_.get(); a && a->storedUnlocked()) doneThisVisit_ = true;
  const bool offer = !doneThisVisit_ && shownLockedEntry();
  g->setAlpha(offer ? 1.f : 0.f);
  g->interactable = offer;
  // An alpha of 0 alone would leave an unseen button that still takes touches.
  g->blocksRaycasts = offer;
  if (!offer) return;
  AdsService* ads = engine().system<AdsService>();
  const bool ready = ads && ads->isVideoReady();
  b->interactable = ready;
  if (Label* l = b->object().getComponentInChildren<Label>()) l->text = ready ? kOffer : RewardedAdsButton::kNoVideo;
}

void XPUnlockVideoButton::PlayVID() {
  // The conditions are tested again because a press need not come from the state update last saw.
  // asked_ is set before the video starts, so update can notice the unlock through the entry
  // itself.
  LockedItem* item = doneThisVisit_ ? nullptr : shownLockedEntry();
  if (!item) return;
  asked_ = item;
  item->PlayVID();
}

}  // namespace hf
