#include "shop/xp_item.h"

#include "gameflow/game_text.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "settings/stored_values.h"
#include "shop/item_table.h"

namespace hf {

std::string itemKey(std::string_view itemName, std::string_view suffix) {
  std::string key = "item_";
  key += itemName;
  key += suffix;
  return key;
}

void XPItem::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("inMenu", &XPItem::inMenu)
      .field("name", &XPItem::name)
      .field("startingAmount", &XPItem::startingAmount)
      .field("maxAmount", &XPItem::maxAmount)
      .field("amountLeft", &XPItem::amountLeft)
      .field("amountLeftBuyAdd", &XPItem::amountLeftBuyAdd)
      .field("cost", &XPItem::cost)
      .field("infoText", &XPItem::infoText)
      .field("startCooldown", &XPItem::startCooldown)
      .field("cooldown", &XPItem::cooldown)
      .field("maxCooldown", &XPItem::maxCooldown)
      .field("cooldownBuyAdd", &XPItem::cooldownBuyAdd)
      .field("startDuration", &XPItem::startDuration)
      .field("duration", &XPItem::duration)
      .field("maxDuration", &XPItem::maxDuration)
      .field("durationBuyAdd", &XPItem::durationBuyAdd)
      .field("damage", &XPItem::damage)
      .field("maxDamage", &XPItem::maxDamage)
      .field("damageBuyAdd", &XPItem::damageBuyAdd)
      .field("pointsForUsing", &XPItem::pointsForUsing)
      .field("maxPointsForUsing", &XPItem::maxPointsForUsing)
      .field("unlocked", &XPItem::unlocked)
      .field("unlockedAtStart", &XPItem::unlockedAtStart)
      .field("resetAmountEveryGame", &XPItem::resetAmountEveryGame);
  r.method("SetCooldownLeft", &XPItem::SetCooldownLeft)
      .method("SetDurationLeft", &XPItem::SetDurationLeft)
      .method("SetDamageLeft", &XPItem::SetDamageLeft);
}

void XPItem::awake() {
  if (name.empty()) return;  // an unpersisted record: no keys, nothing loaded or stored
  if (const ItemValues* game = findGameItem(name)) applyGameValues(*game);
  loadOrInitialise();
}

void XPItem::applyGameValues(const ItemValues& v) {
  startingAmount = v.startingAmount;
  maxAmount = v.maxAmount;
  amountLeft = v.amountLeft;
  amountLeftBuyAdd = v.amountLeftBuyAdd;
  cost = v.cost;
  infoText = v.infoText;
  startCooldown = v.startCooldown;
  cooldown = v.cooldown;
  maxCooldown = v.maxCooldown;
  cooldownBuyAdd = v.cooldownBuyAdd;
  startDuration = v.startDuration;
  duration = v.duration;
  maxDuration = v.maxDuration;
  durationBuyAdd = v.durationBuyAdd;
  damage = v.damage;
  maxDamage = v.maxDamage;
  damageBuyAdd = v.damageBuyAdd;
  pointsForUsing = v.pointsForUsing;
  maxPointsForUsing = v.maxPointsForUsing;
  unlocked = v.unlocked;
  unlockedAtStart = v.unlockedAtStart;
  resetAmountEveryGame = v.resetAmountEveryGame;
}

ItemValues XPItem::values() const {
  ItemValues v;
  v.name = name;
  v.startingAmount = startingAmount;
  v.maxAmount = maxAmount;
  v.amountLeft = amountLeft;
  v.amountLeftBuyAdd = amountLeftBuyAdd;
  v.cost = cost;
  v.infoText = infoText;
  v.startCooldown = startCooldown;
  v.cooldown = cooldown;
  v.maxCooldown = maxCooldown;
  v.cooldownBuyAdd = cooldownBuyAdd;
  v.startDuration = startDuration;
  v.duration = duration;
  v.maxDuration = maxDuration;
  v.durationBuyAdd = durationBuyAdd;
  v.damage = damage;
  v.maxDamage = maxDamage;
  v.damageBuyAdd = damageBuyAdd;
  v.pointsForUsing = pointsForUsing;
  v.maxPointsForUsing = maxPointsForUsing;
  v.unlocked = unlocked;
  v.unlockedAtStart = unlockedAtStart;
  v.resetAmountEveryGame = resetAmountEveryGame;
  return v;
}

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
    const Stored<std::int32_t> s = readStoredInt(prefs, key);
    if (s.usable()) field = s.value == 1;  // only 1 is true
    else if (s.status == StoredStatus::Absent) prefs.setInt(key, field ? 1 : 0);
    else unreadable(key, s.raw, flagText(field));
  };

  // This order matters once: an absent amount-left key takes the starting amount just loaded.
  loadInt(STARTING_AMOUNT_KEY, startingAmount, startingAmount);
  loadInt(AMOUNT_LEFT_KEY, amountLeft, startingAmount);  // the field keeps its own value then
  loadInt(COST_KEY, cost, cost);
  if (cost < 0)  // kept as stored (nothing the player bought is lost), but never paid: it would be a credit
    log.warning(COST_KEY + " holds " + std::to_string(cost) + ", a price below zero: the upgrade is not sold");
  loadFloat(DURATION_KEY, duration, startDuration);
  loadFloat(COOLDOWN_KEY, cooldown, startCooldown);
  loadFloat(DAMAGE_GAME_KEY, damage, damage);
  loadInt(POINTS_FOR_USING_KEY, pointsForUsing, pointsForUsing);
  loadFlag(UNLOCKED_KEY, unlocked);
  loadFlag(UNLOCKED_AT_START_KEY, unlockedAtStart);
  loadFlag(RESET_AMOUNT_EVERY_GAME_KEY, resetAmountEveryGame);
}

void XPItem::storeInt(const std::string& key, int v) {
  if (!key.empty()) engine().prefs().setInt(key, v);
}

void XPItem::storeFloat(const std::string& key, float v) {
  if (!key.empty()) engine().prefs().setFloat(key, v);
}

void XPItem::SetAmountLeft(bool add, bool buying, int amountToRemove) {
  if (buying) {
    startingAmount += add ? amountLeftBuyAdd : -amountLeftBuyAdd;
    storeInt(AMOUNT_LEFT_KEY, amountLeft);
    storeInt(STARTING_AMOUNT_KEY, startingAmount);
    return;
  }
  amountLeft += add ? amountToRemove : -amountToRemove;
  if (resetAmountEveryGame) storeInt(AMOUNT_LEFT_KEY, amountLeft);
}

void XPItem::SetCooldownLeft() {
  cooldown -= cooldownBuyAdd;
  storeFloat(COOLDOWN_KEY, cooldown);
}

void XPItem::SetDurationLeft() {
  duration += durationBuyAdd;
  storeFloat(DURATION_KEY, duration);
}

void XPItem::SetDamageLeft() {
  damage += damageBuyAdd;
  storeFloat(DAMAGE_GAME_KEY, damage);
}

}  // namespace hf
