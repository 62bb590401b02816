#include "rewards/xp_load_data.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "settings/stored_values.h"

namespace hf {

void XPLoadData::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("duration", &XPLoadData::duration)
      .field("cooldown", &XPLoadData::cooldown)
      .field("damage", &XPLoadData::damage)
      .field("loadName", &XPLoadData::loadName);
}

void XPLoadData::onEnable() {
  // A missing key reads as 0; a value stored as text or an integer is converted rather than dropped.
  const PrefStore& prefs = engine().prefs();
  const std::string stem = "item_" + loadName;
  duration = readStoredFloat(prefs, stem + "_duration").value;
  cooldown = readStoredFloat(prefs, stem + "_cooldown").value;
  damage = readStoredFloat(prefs, stem + "_damage").value;
}

}  // namespace hf
