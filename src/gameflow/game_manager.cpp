/*
 * Moves a level through its states: held still behind the start panel, starting, running, paused,
 * ending and continued. The static hasGameStarted is the gate between them: the start routine sets
 * it after a short wait, game over and the goal act only while it is true and clear it, and a
 * continue sets it again. Stillness comes from the time scale, not from stopping objects one by
 * one. awake() has to run before start(), which uses the stats component awake() looks up. Points
 * are stored without the multiplier, which is applied when the best score and the goal's credit
 * are worked out.
 */
#include "gameflow/game_manager.h"

#include "combat/health.h"
#include "gameflow/count_down.h"
#include "gameflow/game_audio.h"
#include "gameflow/game_text.h"
#include "gameflow/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/device/device_services.h"
#include "platform/input/input_system.h"
#include "platform/prefs/pref_store.h"
#include "player/smack_object.h"
#include "progression/snake_stats.h"
#include "rewards/xp_ads_mediator.h"
#include "settings/configuration_director.h"
#include "settings/deployment_settings.h"
#include "settings/load_through_loader.h"
#include "settings/stored_values.h"
#include "settings/wallet.h"
#include "settings/xp_settings.h"

namespace hf {

void ScoreMaf::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("score", &ScoreMaf::score);
  r.method("PlusScore", &ScoreMaf::PlusScore);
}

void ScoreMaf::PlusScore(int i) {
  score = addClamped(score, i);  // a long game never wraps round to a negative score
  // The label gets the new running total, not the points just added, and without the multiplier.
  if (UIManager* ui = UIManager::Instance.get()) ui->UpdateScore(score);
  playAudioEvent(engine(), "Score");
}

void GameManager::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("Player", &GameManager::Player)
      .field("score", &GameManager::score)
      .field("quickStart", &GameManager::quickStart)
      .field("mobile", &GameManager::mobile)
      .field("snakeStats", &GameManager::snakeStats)
      .field("smackObject", &GameManager::smackObject)
      .field("playerHealth", &GameManager::playerHealth);
  r.method("StartGame", &GameManager::StartGame)
      .method("PauseGame", &GameManager::PauseGame)
      .method("UnPauseGame", &GameManager::UnPauseGame)
      .method("GameOver", &GameManager::GameOver)
      .method("ContinueGame", &GameManager::ContinueGame)
      .method("ReloadGame", &GameManager::ReloadGame)
      .method("LoadMenu", &GameManager::LoadMenu)
      .method("LoadStore", &GameManager::LoadStore)
      .method("HideBanner", &GameManager::HideBanner)
      .method("TootHorn", &GameManager::TootHorn)
      .method("QuitMac", &GameManager::QuitMac)
      .method("AddPlayerHealth", &GameManager::AddPlayerHealth);
}

// These statics outlive a single GameManager, so they need an explicit way back to their initial
// values. awake() and start() leave unlimitedTime alone, so a choice made before the level loads
// is not wiped by them.
void GameManager::resetStatics() {
  Instance = nullptr;
  prefHighScoreName = "score";
  hasGameStarted = false;
  unlimitedTime = false;
  scoreMultiplier = 1;
  isPaused = false;
  maxNumberOfExplosionsOnScreenAtOnce = 10;
}

void GameManager::awake() {
  // Replaces whatever the reflected field held with the component on this same object.
  snakeStats = getComponent<SnakeStats>();
  Instance = this;
  ConfigurationDirector::bind(&engine().prefs(), &engine().log());
  // Still from the moment the level exists, so nothing moves or drains in its first frame.
  time().setTimeScale(Time::kPausedScale);
  // The references the level must set; say once which are missing rather than fail later unseen.
  Log& log = engine().log();
  if (!Player) log.warning("GameManager: \"Player\" is not set; game over and continue cannot switch the creature");
  if (!score) log.warning("GameManager: \"score\" is not set; the game keeps no score");
  if (!playerHealth) log.warning("GameManager: \"playerHealth\" is not set; kills give no health back");
  if (!snakeStats) log.warning("GameManager: no SnakeStats on its object; the creature keeps its stats");
}

void GameManager::start() {
  time().setTargetFrameRate(30);
  // The flag is static: a true left over from an earlier level would make StartGame() return at
  // once.
  hasGameStarted = false;
  time().setTimeScale(Time::kPausedScale);  // the level stands still behind the start panel
  if (SnakeStats* s = snakeStats.get()) s->ResetStats();
  // Has to follow the lines above: the start routine sets the time scale to 1, and pausing after
  // it would freeze a quick-started level.
  if (quickStart) StartGame();
  if (InputSystem* input = engine().system<InputSystem>()) input->setCursorVisible(true);
  scoreMultiplier = 1;
}

void GameManager::StartGame() {
  // A second press while the game is starting or running would wipe the score of the game in play.
  if (starting_ || hasGameStarted) return;
  startRoutine(iStartGame());
}

Routine GameManager::iStartGame() {
  // Covers the 0.1 s in which hasGameStarted is still false; StartGame() checks both flags.
  starting_ = true;
  time().setTimeScale(1.f);
  XPAdsMediator::ShowBanner(engine());
  // The string is the name reflect() registers the method under, so the two must be renamed
  // together.
  invoke("HideBanner", 30.f);
  engine().log().info("show and hide banner in 30 secs");
  playAudioEvent(engine(), "Track1");
  // Written directly rather than through PlusScore(), which would play the scoring sound; the
  // label is reset separately below.
  if (ScoreMaf* s = score.get()) s->score = 0;
  if (UIManager* ui = UIManager::Instance.get()) {
    ui->ResetScore();
    ui->ShowHud();
    ui->SetHighScore();
  }
  // Until this wait is over, the Cancel button, leaving the app and GameOver() have no effect, as
  // each checks hasGameStarted.
  co_await WaitForSeconds{0.1f};
  hasGameStarted = true;
  starting_ = false;
  // The clock starts with the game; with unlimited time it stays full (see CountDown).
  if (CountDown* clock = CountDown::Instance.get()) clock->StartCount();
}

void GameManager::HideBanner() {
  XPAdsMediator::HideBanner(engine());
  engine().log().info("Hidden BANNER");
}

// Does not check that a game is running; update() and onAppPause() do that before they call it.
void GameManager::PauseGame() {
  isPaused = true;
  engine().log().info("Game Paused");
  time().setTimeScale(Time::kPausedScale);
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowPause();
}

void GameManager::update() {
  InputSystem* input = engine().system<InputSystem>();
  if (!input || !input->getButtonDown("Cancel") || !hasGameStarted) return;
  if (isPaused) UnPauseGame();
  else PauseGame();
}

// Returning to the app does not resume the game: only the pausing direction is handled, and the
// player leaves the panel by hand.
void GameManager::onAppPause(bool paused) {
  if (paused && hasGameStarted && !isPaused) PauseGame();
}

void GameManager::UnPauseGame() {
  isPaused = false;
  time().setTimeScale(1.f);
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowHud();
}

void GameManager::GameOver() {
  if (!hasGameStarted) return;
  ending_ = startRoutine(gameOver());
}

// Clearing hasGameStarted also turns off the Cancel button and the pause on leaving the app during
// the ending. The creature stays active for the 3 s wait and is switched off only afterwards.
Routine GameManager::gameOver() {
  XPAdsMediator::ShowBanner(engine());
  engine().log().info("ShOW BANNER");
  hasGameStarted = false;  // every later GameOver is ignored from here on
  playAudioEvent(engine(), "GameOver");
  co_await WaitForSeconds{3.f};
  // Past this point there is nothing left to cancel, so a later ContinueGame() must not find an id
  // to stop.
  ending_ = {};
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowGameOver();
  if (SceneObject* p = Player.get()) p->setActive(false);
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowHud();
}

void GameManager::ContinueGame() {
  // A continue within the 3 s of the ending must not be followed by that ending's game-over screen.
  if (ending_) {
    stopRoutine(ending_);
    ending_ = {};
  }
  SceneObject* p = Player.get();
  Health* health = p ? p->getComponent<Health>() : nullptr;
  if (health) health->setEnabled(true);
  hasGameStarted = true;
  if (p) p->setActive(true);
  if (health) health->currentHealth = 1.f;
  if (UIManager* ui = UIManager::Instance.get()) {
    ui->ShowHud();
    // The game-over screen's lines and buttons are not part of the HUD: a continue clears them, and
    // the best label shows the best that game over may have just stored.
    ui->HideGameOver();
    ui->SetHighScore();
  }
  engine().log().info("Continue game");
  time().setTimeScale(1.f);
  if (SmackObject* smack = smackObject.get()) smack->ResetStuff();
  // Set rather than multiplied, so a second continue still gives 2, not 4. It counts for the whole
  // score, points from before the continue included: 150 points become 300.
  scoreMultiplier = 2;
}

void GameManager::ReloadGame() { loadThroughLoader(engine(), engine().scenes().activeSceneName()); }

void GameManager::LoadMenu() { loadThroughLoader(engine(), XPSettings::sceneMainMenu); }

void GameManager::LoadStore() {
  // The store's host is a deployment setting; the page is always the app's own.
  const std::string url =
      DeploymentSettings::Get(engine(), "store.host") + "/store/apps/details?id=com.quarrelbrook.hornfield";
  if (DeviceServices* device = engine().system<DeviceServices>()) device->openUrl(url);
}

void GameManager::TootHorn() { playAudioEvent(engine(), "TrackHit"); }

void GameManager::QuitMac() {
  // Without device services the engine's own quit is used; LoadStore() has no such fallback and
  // does nothing.
  if (DeviceServices* device = engine().system<DeviceServices>()) device->quit();
  else engine().requestQuit();
}

void GameManager::AddPlayerHealth(float h) {
  Health* health = playerHealth.get();
  if (!health || health->currentHealth >= 1.f) return;
  const SnakeStats* stats = snakeStats.get();
  engine().log().info("adding health of" + numberText(stats ? stats->healthRateUpBonus : 1.f));
  health->currentHealth += h;
  engine().log().info("adding health killed enemy");
}

// Only reads: a missing or unreadable entry counts as 0 and stays in the store as it is.
int GameManager::GetBestScore() {
  const Stored<std::int32_t> best = readStoredInt(engine().prefs(), prefHighScoreName);
  return best.usable() ? best.value : 0;
}

// Returns the best score after taking the current game into account. With 120 points and a
// multiplier of 2 the candidate is 240: a stored 200 is replaced and 240 returned, while a stored
// 300 stays and is returned. An equal score writes nothing. With no usable entry the candidate is
// stored even when it is 0.
int GameManager::CheckBestScore() {
  GameManager* self = Instance.get() ? Instance.get() : this;
  const ScoreMaf* s = self->score.get();
  const int candidate = mulClamped(s ? s->score : 0, scoreMultiplier);
  PrefStore& prefs = engine().prefs();
  const Stored<std::int32_t> best = readStoredInt(prefs, prefHighScoreName);
  if (best.usable() && best.value >= candidate) return best.value;
  if (best.status == StoredStatus::Unreadable) {
    // Has to come before setInt() below, which overwrites the only copy of the old text.
    prefs.setString(prefHighScoreName + ".unreadable", best.raw);
    engine().log().warning("stored \"" + prefHighScoreName + "\" is not a whole number (\"" + best.raw +
                           "\"); it was kept as \"" + prefHighScoreName + ".unreadable\"");
  }
  prefs.setInt(prefHighScoreName, candidate);
  prefs.save();
  return candidate;
}

int GameManager::FinishAtGoal() {
  if (!hasGameStarted) return 0;
  // Cleared before anything is credited, so a second call returns 0 at the check above.
  hasGameStarted = false;
  const ScoreMaf* s = score.get();
  const int total = mulClamped(s ? s->score : 0, scoreMultiplier);
  CheckBestScore();
  Wallet::credit(total);
  // CheckBestScore() saves only when it stores a new best, so the credit needs this save of its
  // own.
  engine().prefs().save();
  engine().log().info("goal reached: " + std::to_string(total) + " credited");
  return total;
}

}  // namespace hf
