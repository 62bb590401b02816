// The game's upgradable items and their starting values: what an item holds before any upgrade is
// bought, its limits, steps, price and description. The shop's items start from here, and a level
// reads these values for an item the shop has not stored yet. No persistence here (see XPItem).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hf {

// Every tunable value of an item; the shop's XPItem derives from it, so a new value is added here once.
struct ItemValues {
  std::string name;
  int startingAmount = 3;
  int maxAmount = 6;
  int amountLeft = 0;
  int amountLeftBuyAdd = 1;
  int cost = 500;
  std::string infoText;
  float startCooldown = 5.f;
  float cooldown = 5.f;
  float maxCooldown = 1.f;
  float cooldownBuyAdd = 1.f;
  float startDuration = 5.f;
  float duration = 5.f;
  float maxDuration = 1.f;
  float durationBuyAdd = 1.f;
  float damage = 20.f;
  float maxDamage = 70.f;
  float damageBuyAdd = 10.f;
  int pointsForUsing = 100;
  int maxPointsForUsing = 100;
  bool unlocked = false;
  bool unlockedAtStart = false;
  bool resetAmountEveryGame = true;
};

// The items the levels use: "Poison" (the spit's wind-up-and-cloud time, rest and damage per frame)
// and "Companion" (the friendly creature's stay and rest).
const std::vector<ItemValues>& gameItems();
// The item of that name, or null for a name the game does not know.
const ItemValues* findGameItem(std::string_view name);

}  // namespace hf
