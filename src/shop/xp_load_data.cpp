#include "shop/xp_load_data.h"

#include "gameflow/game_text.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "settings/stored_values.h"
#include "shop/item_table.h"
#include "shop/xp_item.h"

namespace hf {

void XPLoadData::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("duration", &XPLoadData::duration)
      .field("cooldown", &XPLoadData::cooldown)
      .field("damage", &XPLoadData::damage)
      .field("loadName", &XPLoadData::loadName);
}

void XPLoadData::onEnable() {
  const PrefStore& prefs = engine().prefs();
  const ItemValues* start = findGameItem(loadName);
  // A value stored as text or an integer is converted rather than dropped; one that cannot be read
  // is reported and the starting value is used (the stored one stays for the shop to report).
  auto read = [&](const char* suffix, float startValue) {
    const std::string key = itemKey(loadName, suffix);
    const Stored<float> s = readStoredFloat(prefs, key);
    if (s.usable()) return s.value;
    if (s.status == StoredStatus::Unreadable)
      engine().log().warning(key + " holds \"" + s.raw + "\", which is not a number: using " + numberText(startValue));
    return startValue;
  };
  duration = read("_duration", start ? start->startDuration : 0.f);
  cooldown = read("_cooldown", start ? start->startCooldown : 0.f);
  damage = read("_damage", start ? start->damage : 0.f);
}

}  // namespace hf
