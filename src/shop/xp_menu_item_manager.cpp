/*
 * Runs the shop page around one selected item and one pending kind of upgrade. Pressing an item
 * button sets the selection, and update() redraws the values and buy buttons from it, so a
 * purchase needs no refresh call. A buy button only records its kind and opens the confirmation
 * popup; confirming checks the limit, takes the money, applies the step to the XPItem and saves.
 * The kind travels as a string from the button listeners to atLimit() and BuyItem(), so all of
 * them must use the same four words.
 */
#include "shop/xp_menu_item_manager.h"

#include <algorithm>
#include <cmath>

#include "combat/flame.h"
#include "gameflow/game_text.h"
#include "menus/xp_menu_world_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/widgets.h"
#include "settings/wallet.h"
#include "shop/xp_item.h"

namespace hf {

namespace {

// Upgrades add up in steps of floats (0.05 + 4 x 0.025): a value a hair short of its limit is at it.
bool reached(float value, float limit, bool upward) {
  // The slack grows with the limit but never drops below 0.0001: a limit of 70 allows 0.007, so
  // 69.995 counts as reached, while a limit of 0.15 allows 0.0001. Without it a rounding error
  // would leave one more upgrade on sale past the limit.
  const float slack = 1e-4f * std::max(1.f, std::fabs(limit));
  return upward ? value >= limit - slack : value <= limit + slack;
}

// Gives null for a missing object as well as for one without an effect, so callers need a single
// check.
FireFXController* effectUnder(const SceneObject* o) {
  return o ? o->getComponentInChildren<FireFXController>() : nullptr;
}

void setShown(const Ref<Button>& b, bool shown) {
  if (Button* button = b.get()) button->object().setActive(shown);
}

}  // namespace

void XPMenuItemManager::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("buttons", &XPMenuItemManager::buttons)
      .field("currentPressedButton", &XPMenuItemManager::currentPressedButton)
      .field("buttonsAsItems", &XPMenuItemManager::buttonsAsItems)
      .field("nameLabel", &XPMenuItemManager::nameLabel)
      .field("amountLeft", &XPMenuItemManager::amountLeft)
      .field("cost", &XPMenuItemManager::cost)
      .field("fireRate", &XPMenuItemManager::fireRate)
      .field("damage", &XPMenuItemManager::damage)
      .field("duration", &XPMenuItemManager::duration)
      .field("popUpCost", &XPMenuItemManager::popUpCost)
      .field("amountLeftSlider", &XPMenuItemManager::amountLeftSlider)
      .field("cooldownText", &XPMenuItemManager::cooldownText)
      .field("durationText", &XPMenuItemManager::durationText)
      .field("damageSlider", &XPMenuItemManager::damageSlider)
      .field("damageSliderMax", &XPMenuItemManager::damageSliderMax)
      .field("infoText", &XPMenuItemManager::infoText)
      .field("itemStatsDisplay", &XPMenuItemManager::itemStatsDisplay)
      .field("buyPopupDisplay", &XPMenuItemManager::buyPopupDisplay)
      .field("noCashPopupDisplay", &XPMenuItemManager::noCashPopupDisplay)
      .field("ammoButton", &XPMenuItemManager::ammoButton)
      .field("cooldownButton", &XPMenuItemManager::cooldownButton)
      .field("durationButton", &XPMenuItemManager::durationButton)
      .field("damageButton", &XPMenuItemManager::damageButton)
      .field("currentItemBeingBought", &XPMenuItemManager::currentItemBeingBought);
  r.method("ItemButtonPressed", &XPMenuItemManager::ItemButtonPressedNamed)
      .method("BuyItemPressed", &XPMenuItemManager::BuyItemPressed)
      .method("DoBuyFinalPressed", &XPMenuItemManager::DoBuyFinalPressed)
      .method("ClosePopups", &XPMenuItemManager::ClosePopups)
      .method("UpdateInteractive", &XPMenuItemManager::UpdateInteractive);
}

// The stats panel starts transparent, and the first selection fades it in.
void XPMenuItemManager::awake() {
  if (CanvasGroup* g = itemStatsDisplay.get()) g->setAlpha(0.f);
  const std::pair<Ref<Button>*, const char*> kinds[] = {
      {&ammoButton, "ammo"}, {&cooldownButton, "cooldown"}, {&damageButton, "damage"}, {&durationButton, "duration"}};
  for (const auto& [button, kind] : kinds)
    if (Button* b = button->get()) {
      const std::string k = kind;
      // The listener holds a Ref and its own copy of the kind, not a bare pointer or a reference
      // to the loop's data, so a click that comes when the manager is gone does nothing.
      Ref<XPMenuItemManager> self = this;
      b->onClick.addListener([self, k](const Value&) {
        if (XPMenuItemManager* m = self.get()) m->BuyItemPressed(k);
      });
    }
  if (SceneObject* o = engine().find("XPMenuWorldManager")) xpMenuWorldManager = o->getComponent<XPMenuWorldManager>();
}

// Reads each item's unlocked and maxDamage, so the items must have loaded their values in awake()
// by now. Both lists are emptied first, which keeps a second call from doubling them.
void XPMenuItemManager::start() {
  buttons.clear();
  buttonsAsItems.clear();
  for (SceneObject* o : engine().findAllWithTag("MenuItemButton")) {
    buttons.push_back(o);
    // A tagged object without an XPItem still adds a null entry, so that an index means the same
    // button in both lists.
    buttonsAsItems.push_back(o->getComponent<XPItem>());
  }
  // The damage sliders' scale: the highest damage an item on sale can reach.
  float top = 0.f;
  // Both sliders get one scale, so present and highest damage can be compared by eye. With
  // unlocked items reaching 70 and 40 the range is 0 to 70, and the second item's maximum stands
  // at 40 of 70. With none unlocked the sliders keep their own range.
  for (const auto& item : buttonsAsItems)
    if (const XPItem* i = item.get(); i && i->unlocked) top = std::max(top, i->maxDamage);
  if (top > 0.f)
    for (const auto& s : {damageSlider, damageSliderMax})
      if (Slider* slider = s.get()) slider->setRange(0.f, top);
  UpdateInteractive();
  if (XPItem* selected = currentPressedButton.get()) ItemButtonPressed(selected);
}

// Runs on start and when called by name, not each frame, so an item unlocked while the page is
// open needs another call before its button can be pressed. A button without an item is disabled.
void XPMenuItemManager::UpdateInteractive() {
  for (std::size_t i = 0; i < buttons.size() && i < buttonsAsItems.size(); ++i) {
    SceneObject* o = buttons[i].get();
    const XPItem* item = buttonsAsItems[i].get();
    if (Button* b = o ? o->getComponent<Button>() : nullptr) b->interactable = item && item->unlocked;
  }
}

// Fades in TweenTime::Real. The group is held through a Ref because it may be gone when the tween
// ends.
void XPMenuItemManager::fade(CanvasGroup& group, float to, bool deactivateAfter) {
  Ref<CanvasGroup> held = &group;
  auto done = [held, deactivateAfter] {
    if (CanvasGroup* g = held.get(); g && deactivateAfter) g->object().setActive(false);
  };
  if (TweenSystem* tweens = engine().system<TweenSystem>()) {
    tweens->alpha(group, to, kFadeSeconds, TweenTime::Real, done);
    return;
  }
  // Without a tween system the end state is applied at once, and done() still runs, so a closed
  // popup is deactivated either way.
  group.setAlpha(to);
  done();
}

// The old item's effect is stopped before the selection changes, since afterwards it could no
// longer be reached from here. Pressing the selected item again stops its effect and restarts it;
// null clears the selection.
void XPMenuItemManager::ItemButtonPressed(XPItem* item) {
  if (CanvasGroup* g = itemStatsDisplay.get(); g && g->alpha < 1.f) fade(*g, 1.f, false);
  if (XPItem* before = currentPressedButton.get())
    if (FireFXController* fx = effectUnder(&before->object())) fx->ParticleOff();
  currentPressedButton = item;
  if (item)
    if (FireFXController* fx = effectUnder(&item->object())) fx->ParticleOn(true);
}

// Compares with the object's name, not the item's own `name`. The first match wins, and an unknown
// name leaves the selection as it was.
void XPMenuItemManager::ItemButtonPressedNamed(const std::string& buttonName) {
  for (const auto& item : buttonsAsItems)
    if (XPItem* i = item.get(); i && i->object().name() == buttonName) {
      ItemButtonPressed(i);
      return;
    }
  engine().log().warning("XPMenuItemManager: no item button named \"" + buttonName + "\"");
}

// No selection and an unknown kind both count as at the limit, which hides the buy buttons and
// keeps DoBuyFinalPressed() from charging for nothing. The ammo amounts are whole numbers and need
// no slack.
bool XPMenuItemManager::atLimit(const std::string& kind) const {
  const XPItem* i = currentPressedButton.get();
  if (!i) return true;
  if (kind == "ammo") return i->startingAmount >= i->maxAmount;
  if (kind == "cooldown") return reached(i->cooldown, i->maxCooldown, false);
  if (kind == "duration") return reached(i->duration, i->maxDuration, true);
  if (kind == "damage") return reached(i->damage, i->maxDamage, true);
  return true;
}

void XPMenuItemManager::update() {
  XPItem* item = currentPressedButton.get();
  const XPMenuWorldManager* nav = xpMenuWorldManager.get();
  // Leaving the items page stops the effect but keeps the selection, so the item is still chosen
  // on return.
  if (item && nav && nav->currentMenu != Menus::ITEMS)
    if (FireFXController* fx = effectUnder(&item->object())) fx->ParticleOff();
  if (!item) return;
  if (Label* l = nameLabel.get()) l->text = item->name;
  if (Label* l = infoText.get()) l->text = item->infoText;
  // The share of the remaining gap closed in this frame: at 0.016 s and a speed of 2 it is 0.032.
  // The clamp makes a frame longer than half a second land on the target instead of overshooting
  // it.
  const float ease = std::clamp(time().deltaTime() * speedOfSliderAnimation, 0.f, 1.f);
  if (Slider* s = amountLeftSlider.get()) {
    // maxAmount differs between items, so the range is set before a value is placed on it.
    s->setRange(s->minValue, static_cast<float>(item->maxAmount));
    s->setValue(s->value() + (static_cast<float>(item->startingAmount) - s->value()) * ease);
  }
  if (Label* l = cooldownText.get()) l->text = numberText(item->cooldown) + "\n secs";
  if (Label* l = durationText.get()) l->text = numberText(item->duration) + "\n secs";
  if (Slider* s = damageSlider.get()) s->setValue(s->value() + (item->damage - s->value()) * ease);
  if (Slider* s = damageSliderMax.get()) s->setValue(item->maxDamage);
  // A kind at its limit has no buy button; another item below that limit has it back.
  setShown(ammoButton, !atLimit("ammo"));
  setShown(cooldownButton, !atLimit("cooldown"));
  setShown(durationButton, !atLimit("duration"));
  setShown(damageButton, !atLimit("damage"));
}

void XPMenuItemManager::BuyItemPressed(const std::string& kind) {
  if (CanvasGroup* g = buyPopupDisplay.get()) {
    // Has to be read before setActive(true), after which it could no longer tell a fresh popup
    // from one still fading out.
    const bool wasShown = g->object().activeSelf();
    g->object().setActive(true);
    if (wasShown) rearmButtons(g->object());  // brought back while it faded out: its YES works again
    if (g->alpha < 1.f) fade(*g, 1.f, false);
  }
  if (Label* l = popUpCost.get()) l->text = "cost : " + std::to_string(currentPressedButton ? currentPressedButton->cost : 0);
  currentItemBeingBought = kind;
}

// At the limit BuyItem() is skipped and the result still counts as ok, so the popup closes with no
// charge and no message about money. Only a failed BuyItem() opens the second popup.
void XPMenuItemManager::DoBuyFinalPressed() {
  // Its YES acts once a showing (the scene sets it so); called by name it could come again while
  // the popup fades: never past the limit its button stood for.
  const bool ok = atLimit(currentItemBeingBought) || BuyItem();
  if (CanvasGroup* g = buyPopupDisplay.get(); g && g->alpha > 0.f) fade(*g, 0.f, true);
  if (!ok)
    if (CanvasGroup* g = noCashPopupDisplay.get()) {
      g->object().setActive(true);
      // Starts from transparent even if the popup was already showing, so each refusal is seen to
      // fade in.
      g->setAlpha(0.f);
      fade(*g, 1.f, false);
    }
}

// Payment comes first, and a refused one leaves the item untouched. The limit is not checked here:
// a caller has to ask atLimit() beforehand, as DoBuyFinalPressed() does.
bool XPMenuItemManager::BuyItem() {
  XPItem* item = currentPressedButton.get();
  if (!item) return false;
  const int price = item->cost;
  // A price below zero (a hand-edited store) is never paid: it would be a credit.
  if (!Wallet::pay(price)) return false;
  const std::string& kind = currentItemBeingBought;
  if (kind == "ammo") {
    item->SetAmountLeft(true, true, 0);
    // Sends the bar back to zero so that update() eases it up to the new amount: after 3 becomes
    // 4, it climbs from 0 to 4.
    if (Slider* s = amountLeftSlider.get()) s->setValue(0.f);
    sparkle(amountLeftSlider);
  } else if (kind == "cooldown") {
    item->SetCooldownLeft();
    sparkle(cooldownText);
  } else if (kind == "duration") {
    item->SetDurationLeft();
    sparkle(durationText);
  } else if (kind == "damage") {
    item->SetDamageLeft();
    sparkle(damageSlider);
  }
  engine().prefs().save();  // the money and the upgrade reach the disk together, now
  engine().log().info("bought a " + kind + " upgrade of " + item->name + " for " + std::to_string(price));
  return true;
}

void XPMenuItemManager::sparkle(const Ref<Slider>& slider) {
  if (const Slider* s = slider.get())
    if (FireFXController* fx = effectUnder(&s->object())) fx->ParticleOn(false);
}

void XPMenuItemManager::sparkle(const Ref<Label>& label) {
  if (const Label* l = label.get())
    if (FireFXController* fx = effectUnder(&l->object())) fx->ParticleOn(false);
}

// A popup that is already transparent is skipped. The selection and the pending kind stay as they
// are, so closing cancels nothing but the display.
void XPMenuItemManager::ClosePopups() {
  for (const auto& popup : {buyPopupDisplay, noCashPopupDisplay})
    if (CanvasGroup* g = popup.get(); g && g->alpha > 0.f) fade(*g, 0.f, true);
}

}  // namespace hf
