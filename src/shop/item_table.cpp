#include "shop/item_table.h"

namespace hf {

namespace {

ItemValues poison() {
  ItemValues v;
  v.name = "Poison";
  v.cost = 300;
  v.infoText = "Spit a poison cloud: everything within reach of your jaws wilts, and every bite kills.";
  // Damage is taken every frame (30 a second): 0.05 ends a wooden box (health 1) in about 0.7 s.
  v.damage = 0.05f;
  v.maxDamage = 0.15f;
  v.damageBuyAdd = 0.025f;
  v.startDuration = v.duration = 4.f;
  v.maxDuration = 10.f;
  v.durationBuyAdd = 1.f;
  v.startCooldown = v.cooldown = 12.f;
  v.maxCooldown = 4.f;
  v.cooldownBuyAdd = 2.f;
  v.unlocked = true;
  v.unlockedAtStart = true;
  return v;
}

ItemValues companion() {
  ItemValues v;
  v.name = "Companion";
  v.cost = 400;
  v.infoText = "From level 6 a friendly creature joins you for a while and doubles your bite.";
  v.startDuration = v.duration = 20.f;  // its stay
  v.maxDuration = 45.f;
  v.durationBuyAdd = 5.f;
  v.startCooldown = v.cooldown = 40.f;  // its rest before a later level can call it again
  v.maxCooldown = 15.f;
  v.cooldownBuyAdd = 5.f;
  v.damage = 0.f;  // it bites with the creature's power: nothing to upgrade
  v.maxDamage = 0.f;
  v.damageBuyAdd = 0.f;
  v.unlocked = true;
  v.unlockedAtStart = true;
  return v;
}

}  // namespace

const std::vector<ItemValues>& gameItems() {
  static const std::vector<ItemValues> items = {poison(), companion()};
  return items;
}

const ItemValues* findGameItem(std::string_view name) {
  for (const ItemValues& v : gameItems())
    if (v.name == name) return &v;
  return nullptr;
}

}  // namespace hf
