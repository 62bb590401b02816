#include "app/statics.h"

#include "combat/health.h"
#include "gameflow/count_down.h"
#include "gameflow/game_manager.h"
#include "gameflow/level_setup.h"
#include "gameflow/ui_manager.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"
#include "rewards/xp_time_nagging.h"
#include "settings/configuration_director.h"
#include "settings/xp_settings.h"

namespace hf {

void resetGameStatics() {
  // Each module's reset is added here as the module gains statics.
  GameManager::resetStatics();
  UIManager::resetStatics();
  CountDown::resetStatics();
  LoadLevelStuff::resetStatics();
  Health::resetStatics();
  SnakeStats::resetStatics();
  LevelUp::resetStatics();
  ConfigurationDirector::resetStatics();
  XPSettings::resetStatics();
  XPTimeNagging::resetStatics();
}

}  // namespace hf
