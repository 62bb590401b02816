#include "app/game_types.h"

#include "combat/deal_damage.h"
#include "combat/flame.h"
#include "combat/health.h"
#include "gameflow/count_down.h"
#include "gameflow/game_manager.h"
#include "gameflow/level_setup.h"
#include "gameflow/overhead_text.h"
#include "gameflow/pause_key.h"
#include "gameflow/show_info.h"
#include "gameflow/sign_text.h"
#include "gameflow/ui_manager.h"
#include "platform/core/engine.h"
#include "player/camera_follow.h"
#include "player/creature_controls.h"
#include "player/fake_trex_anim.h"
#include "player/my_character_controller.h"
#include "player/player_move.h"
#include "player/smack_object.h"
#include "player/touch_controls.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"
#include "rewards/xp_ads_mediator.h"
#include "rewards/xp_load_data.h"
#include "settings/configuration_director.h"
#include "settings/scene_switches.h"
#include "settings/xp_settings.h"
#include "settings/xp_user_settings.h"

namespace hf {

void registerGameTypes() {
  auto& reg = TypeRegistry::global();
  // Game flow.
  reg.add<GameManager>();
  reg.add<ScoreMaf>();
  reg.add<UIManager>();
  reg.add<CountDown>();
  reg.add<UnlimitedTime>();
  reg.add<ShowInfo>();
  reg.add<XPOverheadText>();
  reg.add<EnemyHealthBar>();
  reg.add<DemoTextFade>();
  reg.add<PauseGameScreenShot>();
  reg.add<LoadLevelStuff>();
  reg.add<ChoosePlayer>();
  reg.add<LoadNewBike>();
  // Settings.
  reg.add<XPSettings>();
  reg.add<XPUserSettings>();
  reg.add<XPToggleSceneObjects>();
  reg.add<XPRemove>();
  // Health and powers.
  reg.add<Health>();
  reg.add<EffectAutoDespawn>();
  reg.add<DealDamage>();
  reg.add<Flame>();
  // Creature.
  reg.add<SmackObject>();
  reg.add<PlayerMove>();
  reg.add<MyCharacterController>();
  reg.add<SteeringChoice>();
  reg.add<JoystickToPlayer>();
  reg.add<FakeTrexAnim>();
  reg.add<SFX>();
  reg.add<CameraFollow>();
  reg.add<CamManager>();
  reg.add<LerpCam>();
  reg.add<TouchControls>();
  reg.add<SnakeStats>();
  reg.add<LevelUp>();
  reg.add<RemoveHealthSlow>();
  // Rewards.
  reg.add<XPAdsMediator>();
  reg.add<XPLoadData>();
}

void bindGameServices(Engine& engine) { ConfigurationDirector::bind(&engine.prefs(), &engine.log()); }

}  // namespace hf
