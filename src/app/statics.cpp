/*
 * Puts the game's class-level state back by calling one resetStatics after another. Static members
 * outlive an engine, so without this a second run in the same process would begin with what the
 * first one left behind. The type registry and the tables of registerGameContent have no call
 * here.
 */
#include "app/statics.h"

#include "combat/go_invisible.h"
#include "combat/health.h"
#include "gameflow/count_down.h"
#include "gameflow/game_manager.h"
#include "gameflow/level_setup.h"
#include "gameflow/ui_manager.h"
#include "level/critters.h"
#include "level/model_baking.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"
#include "rewards/ads_consent.h"
#include "rewards/rewarded_ads_button.h"
#include "rewards/social_sharing.h"
#include "rewards/video_ad_rewards.h"
#include "rewards/xp_ads.h"
#include "rewards/xp_ads_mediator.h"
#include "rewards/xp_time_nagging.h"
#include "settings/deployment_settings.h"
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
  GoInvisible::resetStatics();
  BakeModel::resetStatics();
  CritterSpawner::resetStatics();
  SnakeStats::resetStatics();
  LevelUp::resetStatics();
  // The next addSystems call binds this class to its engine's store and log again, through
  // bindGameServices.
  ConfigurationDirector::resetStatics();
  XPSettings::resetStatics();
  XPTimeNagging::resetStatics();
  XPAdsMediator::resetStatics();
  XPAds::resetStatics();
  XPBannerAds::resetStatics();
  VideoAdRewards::resetStatics();
  AdsConsent::resetStatics();
  RewardedAdsButton::resetStatics();
  XPPopupManager::resetStatics();
  DeploymentSettings::resetStatics();
}

}  // namespace hf
