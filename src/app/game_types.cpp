/*
 * Connects the game's own classes and data to the platform layer in three steps. The component
 * types go into a process-wide registry and the control, sound, animation and sky tables into
 * their registered slots, both through registerAllTypes and without an engine. The third step
 * belongs to one engine: addSystems calls it first, before any backend or system is made, so that
 * the static configuration code already has a store and a log to work with.
 */
#include "app/game_types.h"

#include "combat/breakable_props.h"
#include "combat/deal_damage.h"
#include "combat/flame.h"
#include "combat/go_invisible.h"
#include "combat/health.h"
#include "gameflow/controls_hint.h"
#include "gameflow/count_down.h"
#include "gameflow/game_animations.h"
#include "gameflow/game_controls.h"
#include "gameflow/game_manager.h"
#include "gameflow/game_skies.h"
#include "gameflow/game_sounds.h"
#include "gameflow/level_setup.h"
#include "gameflow/overhead_text.h"
#include "gameflow/pause_key.h"
#include "gameflow/show_info.h"
#include "gameflow/sign_text.h"
#include "gameflow/ui_manager.h"
#include "level/course_look.h"
#include "level/critters.h"
#include "level/decorations.h"
#include "level/enemy_ai.h"
#include "level/item_activator.h"
#include "level/model_baking.h"
#include "level/move_to_points.h"
#include "level/pickups.h"
#include "level/terrain.h"
#include "level/trigger_parent.h"
#include "level/villagers.h"
#include "menus/menu_carousel.h"
#include "menus/xp_fade.h"
#include "menus/xp_high_score.h"
#include "menus/xp_loader.h"
#include "menus/controls_panel.h"
#include "menus/xp_menu_world_manager.h"
#include "platform/core/engine.h"
#include "player/bite_zone_trigger.h"
#include "player/camera_follow.h"
#include "player/creature_controls.h"
#include "player/eat_person.h"
#include "player/fake_trex_anim.h"
#include "player/my_character_controller.h"
#include "player/player_move.h"
#include "player/smack_object.h"
#include "player/touch_controls.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"
#include "rewards/prize_panels.h"
#include "rewards/rewarded_ads_button.h"
#include "rewards/social_sharing.h"
#include "rewards/unlock_video.h"
#include "rewards/xp_ads.h"
#include "rewards/xp_ads_mediator.h"
#include "rewards/xp_time_nagging.h"
#include "settings/configuration_director.h"
#include "settings/scene_switches.h"
#include "settings/xp_audio_settings.h"
#include "settings/xp_settings.h"
#include "settings/xp_user_settings.h"
#include "shop/entry_purchase.h"
#include "shop/locked_entries.h"
#include "shop/xp_item.h"
#include "shop/xp_menu_item_manager.h"
#include "shop/xp_load_data.h"

namespace hf {

// Takes no engine, because the registry is shared by the whole process. There is no guard against
// a second call here: registerAllTypes holds the flag that keeps it to one. A new game component
// needs its header included above as well as a line in this list, since add needs the complete
// class. The list is longer than the includes, as some headers declare several of the types. The
// groups are only for reading.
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
  reg.add<NearBarWatch>();
  reg.add<EnemyHealthBar>();
  reg.add<DemoTextFade>();
  reg.add<PauseGameScreenShot>();
  reg.add<ControlsHint>();
  reg.add<LoadLevelStuff>();
  reg.add<ChoosePlayer>();
  reg.add<LoadNewBike>();
  // Settings.
  reg.add<XPSettings>();
  reg.add<XPUserSettings>();
  reg.add<XPAudioSettings>();
  reg.add<XPToggleSceneObjects>();
  reg.add<XPRemove>();
  // Health and powers.
  reg.add<Health>();
  reg.add<EffectAutoDespawn>();
  reg.add<DealDamage>();
  reg.add<Flame>();
  reg.add<BurnTree>();
  reg.add<FireFXController>();
  reg.add<IgniteOnTouch>();
  reg.add<GoInvisible>();
  reg.add<InvisibleShimmer>();
  // Breakable props.
  reg.add<ManageBrokenBox>();
  reg.add<RememberWhereBoxWas>();
  reg.add<DestroyObject>();
  reg.add<XPHealth>();
  reg.add<RandomProp>();
  reg.add<SwapModel>();
  // Creature.
  reg.add<SmackObject>();
  reg.add<BiteZoneTrigger>();
  reg.add<EatPerson>();
  reg.add<JustGetEaten>();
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
  // Level objects and enemies.
  reg.add<EnemyAI>();
  reg.add<MoveToPoints>();
  reg.add<TriggerParent>();
  reg.add<Coin>();
  reg.add<Checkpoint>();
  reg.add<Goal>();
  reg.add<GUIManager>();
  reg.add<DeathZone>();
  reg.add<ItemActivator>();
  reg.add<DisableIfFarAway>();
  reg.add<Rotate>();
  reg.add<csRotate>();
  reg.add<INF_ContinuousRotation>();
  reg.add<LightFlicker>();
  reg.add<Deactivate>();
  reg.add<CritterBehavior>();
  reg.add<CritterSpawner>();
  reg.add<Villager>();
  reg.add<Terrain>();
  reg.add<CourseLook>();
  reg.add<BakeModel>();
  // Menus and scene loading.
  reg.add<XPLoader>();
  reg.add<XPMenuWorldManager>();
  reg.add<ControlsPanel>();
  reg.add<XPButtonManagerLevels>();
  reg.add<XPMenuHolder>();
  reg.add<XPFade>();
  reg.add<ApplicationManager>();
  reg.add<LoadScene>();
  reg.add<MoveUI>();
  reg.add<XPSocialMedia>();
  reg.add<XPSpecialFX>();
  reg.add<XPVideoButton>();
  reg.add<MenuScript>();
  reg.add<MenuButtonController>();
  reg.add<BikeStatsUI>();
  reg.add<RaceStatsUI>();
  reg.add<XPHighScore>();
  // Shop.
  reg.add<XPItem>();
  reg.add<Stats>();
  reg.add<VehicleStats>();
  reg.add<LevelStats>();
  reg.add<LockedItem>();
  reg.add<UnlockForCash>();
  reg.add<ShowIfButtonLocked>();
  reg.add<DisplayPlayerData>();
  reg.add<XPBuyEntry>();
  reg.add<XPMenuItemManager>();
  reg.add<XPLoadData>();
  // Rewards.
  reg.add<XPAdsMediator>();
  reg.add<XPAds>();
  reg.add<XPBannerAds>();
  reg.add<XPVideoAds>();
  reg.add<XPTimeNagging>();
  reg.add<RewardedAdsButton>();
  reg.add<XPPanelPrize>();
  reg.add<XPDailyPrize>();
  reg.add<LoadingCountDown>();
  reg.add<XPPopupManager>();
  reg.add<XPFBPlugin>();
  reg.add<FacebookUnlock>();
  reg.add<XPUnlockVideoButton>();
}

// Has its own flag besides the one in registerAllTypes, so a direct caller is covered too. The
// flag is local to the function, out of reach of resetGameStatics: after such a reset another call
// still returns at once and doesn't fill the tables again.
void registerGameContent() {
  static bool done = false;  // once: the sounds made so far stay made
  if (done) return;
  done = true;
  // Each of these assignments replaces the whole table in its slot instead of adding to it, so
  // anything put there earlier is lost. The player's own keys come later, when addSystems calls
  // ControlBindings::apply after the input system is in.
  InputBindings::registered() = gameInputBindings();
  SoundBank::registered() = gameSounds();
  AnimPresets::registered() = gameAnimationPresets();
  SkyLooks::registered() = gameSkyLooks();
}

// Runs once for each addSystems call, unlike the two functions above, and so has no flag: a second
// engine in the same process must take the place of the first.
void bindGameServices(Engine& engine) {
  // Passes the addresses of the engine's own store and log, so the engine has to outlive any use
  // of the configuration through this binding. It must come before the volume reads below, which
  // work on the store bound here.
  ConfigurationDirector::bind(&engine.prefs(), &engine.log());
  // The mixer follows the volume keys of the store; reading them here puts the configuration's own
  // defaults there on a first run, so the game never starts at a louder volume than its settings say.
  ConfigurationDirector::Audio::MusicVolume();
  // As with the music volume, the result is dropped on purpose, because the read matters for what
  // it leaves in the store. Removing these calls as unused would undo that. addSystems makes the
  // AudioSystem much later, so both keys are settled by then.
  ConfigurationDirector::Audio::SFXVolume();
}

}  // namespace hf
