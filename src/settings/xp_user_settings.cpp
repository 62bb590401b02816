#include "settings/xp_user_settings.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widgets.h"
#include "settings/stored_values.h"

namespace hf {

void XPUserSettings::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("isHighGraphics", &XPUserSettings::isHighGraphics).field("t", &XPUserSettings::t);
  r.method("ToggleGraphics", &XPUserSettings::ToggleGraphics);
}

void XPUserSettings::start() {
  PrefStore& prefs = engine().prefs();
  const Stored<std::int32_t> stored = readStoredInt(prefs, "graphics");
  if (!stored.usable()) {
    // First run (or a value nobody can read): high graphics, and the key exists from now on.
    prefs.setInt("graphics", 1);
    isHighGraphics = true;
  } else {
    // The player's earlier choice wins over the scene's value, frame rate included.
    isHighGraphics = stored.value == 1;
    time().setTargetFrameRate(isHighGraphics ? 60 : 30);
  }
  if (Toggle* toggle = t.get()) toggle->setIsOnWithoutNotify(isHighGraphics);
}

void XPUserSettings::ToggleGraphics(bool value) {
  PrefStore& prefs = engine().prefs();
  if (value) {
    time().setTargetFrameRate(60);
    prefs.setInt("graphics", 1);
    isHighGraphics = true;
  } else {
    time().setTargetFrameRate(30);
    isHighGraphics = false;
    prefs.setInt("graphics", 0);
  }
  if (Toggle* toggle = t.get()) toggle->setIsOnWithoutNotify(isHighGraphics);
}

}  // namespace hf
