/*
 * Rewrites the Label on its own object at every update from the stored best score, so a changed
 * score shows without any call to the panel; without a Label it does nothing.
 */
#include "menus/xp_high_score.h"

#include "gameflow/game_manager.h"
#include "gameflow/game_text.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/widgets.h"
#include "settings/stored_values.h"

namespace hf {

void XPHighScore::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("prefix", &XPHighScore::prefix);
}

void XPHighScore::update() {
  Label* l = getComponent<Label>();
  if (!l) return;
  const Stored<std::int32_t> best = readStoredInt(engine().prefs(), GameManager::prefHighScoreName);
  l->text = prefix + groupedNumber(best.usable() ? best.value : 0);
}

}  // namespace hf
