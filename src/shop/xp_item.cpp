/*
 * Keeps an item's values in step with the preference store. On creation the values are layered:
 * the component's own fields, then the game's table for a known name, then whatever the store
 * holds, so a bought upgrade outlives the defaults. The keys are built in that same pass, and an
 * empty key later marks an item that must not be stored. Each upgrade step changes the field in
 * memory first and then writes it under its key. Nothing here calls save() on the store; the shop
 * does that after a purchase.
 */
#include "shop/xp_item.h"

#include "gameflow/game_text.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "settings/stored_values.h"
#include "shop/item_table.h"

namespace hf {

// "Poison" with "_duration" gives "item_Poison_duration". XPLoadData builds its keys here too, so
// the shop and the levels meet on the same entries; another format would leave the values players
// have already stored unread.
std::string itemKey(std::string_view itemName, std::string_view suffix) {
  std::string key = "item_";
  key += itemName;
  key += suffix;
  return key;
}

void XPItem::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("inMenu", &XPItem::inMenu);
  // The table's fields, as this component's own.
  r.field("name", asMemberOf<XPItem>(&ItemValues::name))
      .field("startingAmount", asMemberOf<XPItem>(&ItemValues::startingAmount))
      .field("maxAmount", asMemberOf<XPItem>(&ItemValues::maxAmount))
      .field("amountLeft", asMemberOf<XPItem>(&ItemValues::amountLeft))
      .field("amountLeftBuyAdd", asMemberOf<XPItem>(&ItemValues::amountLeftBuyAdd))
      .field("cost", asMemberOf<XPItem>(&ItemValues::cost))
      .field("infoText", asMemberOf<XPItem>(&ItemValues::infoText))
      .field("startCooldown", asMemberOf<XPItem>(&ItemValues::startCooldown))
      .field("cooldown", asMemberOf<XPItem>(&ItemValues::cooldown))
      .field("maxCooldown", asMemberOf<XPItem>(&ItemValues::maxCooldown))
      .field("cooldownBuyAdd", asMemberOf<XPItem>(&ItemValues::cooldownBuyAdd))
      .field("startDuration", asMemberOf<XPItem>(&ItemValues::startDuration))
      .field("duration", asMemberOf<XPItem>(&ItemValues::duration))
      .field("maxDuration", asMemberOf<XPItem>(&ItemValues::maxDuration))
      .field("durationBuyAdd", asMemberOf<XPItem>(&ItemValues::durationBuyAdd))
      .field("damage", asMemberOf<XPItem>(&ItemValues::damage))
      .field("maxDamage", asMemberOf<XPItem>(&ItemValues::maxDamage))
      .field("damageBuyAdd", asMemberOf<XPItem>(&ItemValues::damageBuyAdd))
      .field("pointsForUsing", asMemberOf<XPItem>(&ItemValues::pointsForUsing))
      .field("maxPointsForUsing", asMemberOf<XPItem>(&ItemValues::maxPointsForUsing))
      .field("unlocked", asMemberOf<XPItem>(&ItemValues::unlocked))
      .field("unlockedAtStart", asMemberOf<XPItem>(&ItemValues::unlockedAtStart))
      .field("resetAmountEveryGame", asMemberOf<XPItem>(&ItemValues::resetAmountEveryGame));
  r.method("SetCooldownLeft", &XPItem::SetCooldownLeft)
      .method("SetDurationLeft", &XPItem::SetDurationLeft)
      .method("SetDamageLeft", &XPItem::SetDamageLeft);
}

void XPItem::awake() {
  if (name.empty()) return;  // an unpersisted record: no keys, nothing loaded or stored
  // The cast limits the assignment to the ItemValues part, so inMenu and the keys stay as they
  // are. It has to come before the load, or the table would overwrite the stored upgrades. An
  // unknown name keeps the component's own values.
  if (const ItemValues* game = findGameItem(name)) static_cast<ItemValues&>(*this) = *game;
  loadOrInitialise();
}

// Every key is built before the first read, because the loaders below and the later upgrade steps
// depend on them. Each value then ends in one of three ways: read into its field, written to the
// store because its key was absent, or reported and left alone.
void XPItem::loadOrInitialise() {
  STARTING_AMOUNT_KEY = itemKey(name, "_startingAmount");
  AMOUNT_LEFT_KEY = itemKey(name, "_amountLeft");
  COST_KEY = itemKey(name, "_cost");
  DURATION_KEY = itemKey(name, "_duration");
  COOLDOWN_KEY = itemKey(name, "_cooldown");
  DAMAGE_GAME_KEY = itemKey(name, "_damage");
  POINTS_FOR_USING_KEY = itemKey(name, "_pointsForUsing");
  UNLOCKED_KEY = itemKey(name, "_unlocked");
  UNLOCKED_AT_START_KEY = itemKey(name, "_unlockedAtStart");
  RESET_AMOUNT_EVERY_GAME_KEY = itemKey(name, "_resetAmountEveryGame");

  PrefStore& prefs = engine().prefs();
  Log& log = engine().log();
  // A stored value that cannot be read is reported and left in the store as it is; the field keeps
  // its value, so a bad hand edit never resets an upgrade the player bought.
  auto unreadable = [&](const std::string& key, const std::string& raw, const std::string& kept) {
    log.warning(key + " holds \"" + raw + "\", which is not a number: the item keeps " + kept);
  };
  // `absent` is what an absent key receives; the field is left alone then.
  auto loadInt = [&](const std::string& key, int& field, int absent) {
    const Stored<std::int32_t> s = readStoredInt(prefs, key);
    if (s.usable()) field = s.value;
    else if (s.status == StoredStatus::Absent) prefs.setInt(key, absent);
    else unreadable(key, s.raw, std::to_string(field));
  };
  auto loadFloat = [&](const std::string& key, float& field, float absent) {
    const Stored<float> s = readStoredFloat(prefs, key);
    if (s.usable()) field = s.value;
    else if (s.status == StoredStatus::Absent) prefs.setFloat(key, absent);
    else unreadable(key, s.raw, numberText(field));
  };
  auto loadFlag = [&](const std::string& key, bool& field) {
    // An absent key receives the field's present state as 1 or 0, so the next load gives the same
    // answer.
    const Stored<std::int32_t> s = readStoredInt(prefs, key);
    if (s.usable()) field = s.value == 1;  // only 1 is true
    else if (s.status == StoredStatus::Absent) prefs.setInt(key, field ? 1 : 0);
    else unreadable(key, s.raw, flagText(field));
  };

  // This order matters once: an absent amount-left key takes the starting amount just loaded.
  loadInt(STARTING_AMOUNT_KEY, startingAmount, startingAmount);
  // With a startingAmount of 3 and an amountLeft of 0, an absent key is stored as 3 while the
  // field stays 0 until the item is next loaded.
  loadInt(AMOUNT_LEFT_KEY, amountLeft, startingAmount);  // the field keeps its own value then
  loadInt(COST_KEY, cost, cost);
  if (cost < 0)  // kept as stored (nothing the player bought is lost), but never paid: it would be a credit
    log.warning(COST_KEY + " holds " + std::to_string(cost) + ", a price below zero: the upgrade is not sold");
  // For duration and cooldown an absent key receives the start value, not the field. With a
  // startDuration of 5 and a duration of 6, the store gets 5 and this item goes on with 6.
  loadFloat(DURATION_KEY, duration, startDuration);
  loadFloat(COOLDOWN_KEY, cooldown, startCooldown);
  // Damage has no separate start field, so its own value serves as the default.
  loadFloat(DAMAGE_GAME_KEY, damage, damage);
  loadInt(POINTS_FOR_USING_KEY, pointsForUsing, pointsForUsing);
  loadFlag(UNLOCKED_KEY, unlocked);
  loadFlag(UNLOCKED_AT_START_KEY, unlockedAtStart);
  loadFlag(RESET_AMOUNT_EVERY_GAME_KEY, resetAmountEveryGame);
}

// An item without a name has empty keys: its upgrade steps still change the fields but leave no
// entry in the store.
void XPItem::storeInt(const std::string& key, int v) {
  if (!key.empty()) engine().prefs().setInt(key, v);
}

void XPItem::storeFloat(const std::string& key, float v) {
  if (!key.empty()) engine().prefs().setFloat(key, v);
}

void XPItem::SetAmountLeft(bool add, bool buying, int amountToRemove) {
  // amountToRemove plays no part in a purchase. With a startingAmount of 3 and an amountLeftBuyAdd
  // of 1, buying with `add` gives 4, and amountLeft is written back unchanged.
  if (buying) {
    startingAmount += add ? amountLeftBuyAdd : -amountLeftBuyAdd;
    storeInt(AMOUNT_LEFT_KEY, amountLeft);
    storeInt(STARTING_AMOUNT_KEY, startingAmount);
    return;
  }
  amountLeft += add ? amountToRemove : -amountToRemove;
  if (resetAmountEveryGame) storeInt(AMOUNT_LEFT_KEY, amountLeft);
}

// The one upgrade that counts down: maxCooldown is the lowest value, not the highest. From 5 in
// steps of 1 towards 1, four purchases reach it.
void XPItem::SetCooldownLeft() {
  cooldown -= cooldownBuyAdd;
  storeFloat(COOLDOWN_KEY, cooldown);
}

void XPItem::SetDurationLeft() {
  duration += durationBuyAdd;
  storeFloat(DURATION_KEY, duration);
}

// From 20 in steps of 10 towards 70, five purchases reach the limit. The caller has to stop there,
// as the sixth would give 80.
void XPItem::SetDamageLeft() {
  damage += damageBuyAdd;
  storeFloat(DAMAGE_GAME_KEY, damage);
}

}  // namespace hf
