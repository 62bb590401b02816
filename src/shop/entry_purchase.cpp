/*
 * Sells the carousel's current entry for money from the wallet. Each update refreshes the buy
 * button and its price, AskToBuy puts the question in the popup, and Buy takes the payment and
 * records the unlock. All three ask entryForSale afresh and keep no chosen entry between them, so
 * what gets paid for is the entry shown when Buy runs.
 */
#include "shop/entry_purchase.h"

#include "gameflow/game_text.h"
#include "menus/menu_carousel.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/widgets.h"
#include "settings/wallet.h"
#include "shop/locked_entries.h"

namespace hf {

void XPBuyEntry::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("menuScript", &XPBuyEntry::menuScript)
      .field("buyButton", &XPBuyEntry::buyButton)
      .field("priceLabel", &XPBuyEntry::priceLabel)
      .field("message", &XPBuyEntry::message)
      .field("confirmPopup", &XPBuyEntry::confirmPopup)
      .field("confirmText", &XPBuyEntry::confirmText);
  r.method("AskToBuy", &XPBuyEntry::AskToBuy).method("Buy", &XPBuyEntry::Buy).method("ClosePopup", &XPBuyEntry::ClosePopup);
}

SceneObject* XPBuyEntry::entryForSale() const {
  const MenuScript* carousel = menuScript.get();
  SceneObject* entry = carousel ? carousel->currentCar.get() : nullptr;
  if (!entry || !entry->activeInHierarchy()) return nullptr;
  const LockedItem* lock = entry->getComponent<LockedItem>();
  // An entry without Stats has no price, and one with an empty key has nowhere to record the
  // purchase, so neither is offered.
  if (!lock || lock->unlockKey().empty() || lock->storedUnlocked() || !entry->getComponent<Stats>()) return nullptr;
  return entry;
}

void XPBuyEntry::update() {
  SceneObject* shown = menuScript ? menuScript->currentCar.get() : nullptr;
  if (shown != lastShown_.get()) {  // another entry: the last try's words no longer apply
    lastShown_ = shown;
    if (Label* m = message.get()) m->text.clear();
  }
  const SceneObject* forSale = entryForSale();
  if (Button* b = buyButton.get()) b->object().setActive(forSale != nullptr);
  if (forSale)
    if (Label* p = priceLabel.get()) p->text = "Buy : $ " + groupedNumber(forSale->getComponent<Stats>()->cost);
}

void XPBuyEntry::fadePopup(float to, bool deactivateAfter) {
  CanvasGroup* g = confirmPopup.get();
  if (!g) return;
  Ref<CanvasGroup> held = g;
  // Can run after the fade, when the popup may be gone, so it looks the popup up again through the
  // Ref.
  auto done = [held, deactivateAfter] {
    if (CanvasGroup* p = held.get(); p && deactivateAfter) p->object().setActive(false);
  };
  if (TweenSystem* tweens = engine().system<TweenSystem>()) {
    tweens->alpha(*g, to, kFadeSeconds, TweenTime::Real, done);
    return;
  }
  // Without a tween system the end state is applied at once, deactivation included.
  g->setAlpha(to);
  done();
}

void XPBuyEntry::AskToBuy() {
  SceneObject* entry = entryForSale();
  if (!entry) return;
  CanvasGroup* g = confirmPopup.get();
  if (!g) {
    Buy();
    return;
  }
  const Stats* stats = entry->getComponent<Stats>();
  if (Label* q = confirmText.get())
    q->text = "Buy " + (stats->shownName().empty() ? entry->name() : stats->shownName()) + " for $ " +
              groupedNumber(stats->cost) + "?";
  // Has to be read before the activation below, which would hide whether the popup was still
  // active.
  const bool wasShown = g->object().activeSelf();
  g->object().setActive(true);
  if (wasShown) rearmButtons(g->object());  // brought back while it faded out: YES works again
  if (g->alpha < 1.f) fadePopup(1.f, false);
}

void XPBuyEntry::ClosePopup() {
  // An inactive or fully transparent popup starts no fade, so Buy can call this even when none was
  // open.
  if (CanvasGroup* g = confirmPopup.get(); g && g->object().activeSelf() && g->alpha > 0.f) fadePopup(0.f, true);
}

void XPBuyEntry::Buy() {
  // Comes first so that the popup closes on every outcome, a refused payment included.
  ClosePopup();
  SceneObject* entry = entryForSale();
  if (!entry) return;  // unlocked already (or nothing for sale): never paid for twice
  const int price = entry->getComponent<Stats>()->cost;
  const std::string& key = entry->getComponent<LockedItem>()->unlockKey();
  Label* m = message.get();
  // Payment precedes the unlock: with 1500 held and a price of 2000 it returns here and the key
  // stays unwritten.
  if (!Wallet::pay(price)) {
    if (m) m->text = "Not enough money: $ " + groupedNumber(price) + " needed";
    engine().log().info("not enough money for \"" + key + "\": " + std::to_string(Wallet::balance()) + " of " +
                        std::to_string(price));
    return;
  }
  engine().prefs().setInt(key, 1);
  engine().prefs().save();
  if (m) m->text = "Unlocked!";
  engine().log().info("bought \"" + key + "\" for " + std::to_string(price));
}

}  // namespace hf
