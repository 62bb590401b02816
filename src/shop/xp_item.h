// An upgradable item (a power as the shop sells it) on a shop button: on creation it loads its values
// from the preference store under "item_" + name + suffix, or writes them there the first time, and it
// offers one upgrade step per kind. It checks no limit and takes no money: the shop does both.
// An item the game knows (item_table.h) starts from the game's values for it, so the shop and the
// levels agree on what an item holds before any upgrade.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace hf {

struct ItemValues;

// The key of one stored value of an item: "item_" + name + suffix ("_duration", "_cooldown"...).
std::string itemKey(std::string_view itemName, std::string_view suffix);

class XPItem : public Component {
  HF_COMPONENT(XPItem, Component)
 public:
  static void reflect(Reflector& r);

  bool inMenu = false;
  std::string name;
  int startingAmount = 3;
  int maxAmount = 6;
  int amountLeft = 0;
  int amountLeftBuyAdd = 1;
  int cost = 500;
  std::string infoText;
  float startCooldown = 5.f;
  float cooldown = 5.f;
  float maxCooldown = 1.f;  // the lowest cooldown sold
  float cooldownBuyAdd = 1.f;
  float startDuration = 5.f;
  float duration = 5.f;
  float maxDuration = 1.f;  // the longest duration sold
  float durationBuyAdd = 1.f;
  float damage = 20.f;
  float maxDamage = 70.f;
  float damageBuyAdd = 10.f;
  int pointsForUsing = 100;
  int maxPointsForUsing = 100;
  bool unlocked = false;
  bool unlockedAtStart = false;
  bool resetAmountEveryGame = true;

  // Built from `name` on creation; empty for an item without a name (it stores nothing).
  std::string STARTING_AMOUNT_KEY, AMOUNT_LEFT_KEY, COST_KEY, COOLDOWN_KEY, DURATION_KEY, DAMAGE_GAME_KEY,
      POINTS_FOR_USING_KEY, UNLOCKED_KEY, UNLOCKED_AT_START_KEY, RESET_AMOUNT_EVERY_GAME_KEY;

  // With `buying`, an "ammo" upgrade: startingAmount moves by amountLeftBuyAdd and both amounts are
  // stored. Without, amountLeft moves by amountToRemove, stored only when resetAmountEveryGame is set.
  void SetAmountLeft(bool add, bool buying, int amountToRemove);
  void SetCooldownLeft();  // one "cooldown" upgrade
  void SetDurationLeft();  // one "duration" upgrade
  void SetDamageLeft();    // one "damage" upgrade

  // The values this item holds, as a record.
  ItemValues values() const;

  void awake() override;

 private:
  void applyGameValues(const ItemValues& v);
  void loadOrInitialise();
  void storeInt(const std::string& key, int v);
  void storeFloat(const std::string& key, float v);
};

}  // namespace hf
