// An upgradable item (a power as the shop sells it) on a shop button: on creation it loads its values
// from the preference store under "item_" + name + suffix, or writes them there the first time, and it
// offers one upgrade step per kind. It checks no limit and takes no money: the shop does both.
// An item the game knows (item_table.h) starts from the game's values for it, so the shop and the
// levels agree on what an item holds before any upgrade.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "shop/item_table.h"

namespace hf {

// The key of one stored value of an item: "item_" + name + suffix ("_duration", "_cooldown"...).
std::string itemKey(std::string_view itemName, std::string_view suffix);

// Its tunable values are the table's own fields (item_table.h): a new value is one edit there and one
// line in reflect().
class XPItem : public Component, public ItemValues {
  HF_COMPONENT(XPItem, Component)
 public:
  static void reflect(Reflector& r);

  using ItemValues::name;  // the item's name, not the object's (Component::name())

  bool inMenu = false;

  // Built from `name` on creation; empty for an item without a name (it stores nothing).
  std::string STARTING_AMOUNT_KEY, AMOUNT_LEFT_KEY, COST_KEY, COOLDOWN_KEY, DURATION_KEY, DAMAGE_GAME_KEY,
      POINTS_FOR_USING_KEY, UNLOCKED_KEY, UNLOCKED_AT_START_KEY, RESET_AMOUNT_EVERY_GAME_KEY;

  // With `buying`, an "ammo" upgrade: startingAmount moves by amountLeftBuyAdd and both amounts are
  // stored. Without, amountLeft moves by amountToRemove, stored only when resetAmountEveryGame is set.
  void SetAmountLeft(bool add, bool buying, int amountToRemove);
  void SetCooldownLeft();  // one "cooldown" upgrade
  void SetDurationLeft();  // one "duration" upgrade
  void SetDamageLeft();    // one "damage" upgrade

  void awake() override;

 private:
  void loadOrInitialise();
  void storeInt(const std::string& key, int v);
  void storeFloat(const std::string& key, float v);
};

}  // namespace hf
