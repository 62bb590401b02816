/*
 * Fades a level's panels, writes its score, information and result texts, and runs the game-over
 * screen as a timed routine. Panels and labels that are not set are skipped, so a level need not
 * have every one. A fade changes only alpha and leaves the object active; parts that must really
 * go, such as the controls and the result lines, are switched with setActive. ShowGameOver keeps
 * its routine's id in gameOverScreen_ so that HideGameOver can stop it half way, and the routine
 * clears the id itself when it ends.
 */
#include "gameflow/ui_manager.h"

#include <utility>

#include "gameflow/game_manager.h"
#include "gameflow/game_text.h"
#include "platform/ads/ads_service.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text_effect.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/widgets.h"
#include "rewards/xp_ads_mediator.h"
#include "settings/configuration_director.h"
#include "settings/stored_values.h"
#include "settings/wallet.h"

namespace hf {

namespace {
// Seconds a fade lasts. iShowLevelUp waits by the same constant before it switches its panel off,
// so a longer fade also gets a longer wait.
constexpr float kFade = 0.3f;
}

void UIManager::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("hudPanel", &UIManager::hudPanel)
      .field("pausePanel", &UIManager::pausePanel)
      .field("gameOverPanel", &UIManager::gameOverPanel)
      .field("gameStartPanel", &UIManager::gameStartPanel)
      .field("gameOverButtons", &UIManager::gameOverButtons)
      .field("butsVid", &UIManager::butsVid)
      .field("levelUpPanel", &UIManager::levelUpPanel)
      .field("rewardButton", &UIManager::rewardButton)
      .field("infoPanel", &UIManager::infoPanel)
      .field("infoTextLabel", &UIManager::infoTextLabel)
      .field("scoreLabel", &UIManager::scoreLabel)
      .field("scoreBestLabel", &UIManager::scoreBestLabel)
      .field("ugiPanelGO", &UIManager::ugiPanelGO)
      .field("ugiPanelVideoButtons", &UIManager::ugiPanelVideoButtons)
      .field("controls", &UIManager::controls)
      .field("scoreLabelTxtfx", &UIManager::scoreLabelTxtfx)
      .field("scoreBestLabelTxtfx", &UIManager::scoreBestLabelTxtfx)
      .field("coinsLabelTxtfx", &UIManager::coinsLabelTxtfx)
      .field("videoOfferResults", &UIManager::videoOfferResults)
      .field("goalPanel", &UIManager::goalPanel);
  r.method("ResetScore", &UIManager::ResetScore)
      .method("UpdateScore", &UIManager::UpdateScore)
      .method("SetHighScore", &UIManager::SetHighScore)
      .method("ShowHud", &UIManager::ShowHud)
      .method("ShowPause", &UIManager::ShowPause)
      .method("ShowGameOver", &UIManager::ShowGameOver)
      .method("ShowInfo", &UIManager::ShowInfo)
      .method("HideInfo", &UIManager::HideInfo)
      .method("ShowLevelUp", &UIManager::ShowLevelUp);
}

// Only awake sets Instance, so it stays null from here until the next UIManager awakes.
void UIManager::resetStatics() { Instance = nullptr; }

void UIManager::awake() {
  Instance = this;
  ConfigurationDirector::bind(&engine().prefs(), &engine().log());
  // Panels fade by their CanvasGroup; one that lacks it gets one, with a word in the log.
  for (SceneObject* panel : {hudPanel.get(), pausePanel.get(), gameOverPanel.get(), gameStartPanel.get(),
                             levelUpPanel.get(), infoPanel.get(), goalPanel.get()}) {
    // fade would add a missing group too, but silently; doing it here names the panel in the log.
    if (panel && !panel->getComponent<CanvasGroup>()) {
      engine().log().warning("UIManager: panel \"" + panel->name() + "\" has no CanvasGroup; one has been added");
      panel->addComponent<CanvasGroup>();
    }
  }
}

// A null panel is ignored, so callers pass their refs unchecked. Without a TweenSystem the alpha
// is set at once, and the panel still ends up as asked.
void UIManager::fade(SceneObject* panel, float to) {
  if (!panel) return;
  CanvasGroup* group = panel->getComponent<CanvasGroup>();
  if (!group) group = panel->addComponent<CanvasGroup>();
  if (TweenSystem* tweens = engine().system<TweenSystem>()) tweens->alpha(*group, to, kFade, TweenTime::Real);
  else group->alpha = to;
}

void UIManager::ResetScore() {
  if (Label* l = scoreLabel.get()) l->setText("SCORE : 0");
}

void UIManager::UpdateScore(int score) {
  if (Label* l = scoreLabel.get()) l->setText("SCORE : " + std::to_string(score));
}

// Without a GameManager the label reads "Best : 0".
void UIManager::SetHighScore() {
  GameManager* gm = GameManager::Instance.get();
  if (Label* l = scoreBestLabel.get()) l->setText("Best : " + std::to_string(gm ? gm->GetBestScore() : 0));
}

// Also the way back from other screens: the game-over routine and ShowGoalReached switch the
// controls off, and this switches them on again. levelUpPanel and goalPanel are left as they are.
void UIManager::ShowHud() {
  fade(hudPanel.get(), 1.f);
  fade(pausePanel.get(), 0.f);
  fade(infoPanel.get(), 0.f);
  fade(gameStartPanel.get(), 0.f);
  fade(gameOverPanel.get(), 0.f);
  if (SceneObject* c = controls.get()) c->setActive(true);
}

void UIManager::ShowPause() {
  fade(hudPanel.get(), 0.f);
  fade(pausePanel.get(), 1.f);
}

void UIManager::ShowGameOver() { gameOverScreen_ = startRoutine(ShowGameOverButtons()); }

void UIManager::HideGameOver() {
  // The screen's routine has ended by the time its buttons show; a continue that comes earlier must
  // not see the lines come back over the play.
  if (gameOverScreen_) {
    stopRoutine(gameOverScreen_);
    gameOverScreen_ = {};
  }
  // The routine can be stopped at any of its waits, so each part is put away whether or not it had
  // come up yet. The alpha of gameOverPanel is not touched here; ShowHud fades it out.
  for (SceneObject* o : {ugiPanelGO.get(), ugiPanelVideoButtons.get(), butsVid.get(), gameOverButtons.get(),
                         rewardButton.get()})
    if (o) o->setActive(false);
  for (TextEffect* fx : {scoreLabelTxtfx.get(), scoreBestLabelTxtfx.get(), coinsLabelTxtfx.get()})
    if (fx) fx->setText("");
  if (Label* l = videoOfferResults.get()) l->setText("");
}

// The total stands for both score and coins: 240 and 300 give a score of 240, a high score of 300
// and 240 coins.
std::string UIManager::resultsLine(int total, int best) {
  return "SCORE : " + std::to_string(total) + "     HIGH SCORE : " + std::to_string(best) + "     COINS: " +
         std::to_string(total);
}

// Gives up before anything is hidden, so on false the HUD and controls are as they were. The lines
// appear together, without the waits of the game-over routine, and nothing is credited or stored
// here: total and best must already be worked out.
bool UIManager::ShowGoalReached(int total, int best) {
  SceneObject* lines = ugiPanelGO.get();
  if (!lines && !goalPanel.get()) return false;
  fade(hudPanel.get(), 0.f);
  fade(pausePanel.get(), 0.f);
  fade(infoPanel.get(), 0.f);
  if (SceneObject* c = controls.get()) c->setActive(false);
  // Switched on as well as faded in, because alpha alone does not bring up an object that is
  // inactive.
  if (SceneObject* p = goalPanel.get()) p->setActive(true);
  fade(goalPanel.get(), 1.f);
  if (lines) lines->setActive(true);
  const std::pair<TextEffect*, std::string> texts[] = {
      {scoreLabelTxtfx.get(), "SCORE : " + std::to_string(total)},
      {scoreBestLabelTxtfx.get(), "HIGH SCORE : " + std::to_string(best)},
      {coinsLabelTxtfx.get(), "COINS: " + std::to_string(total)}};
  for (const auto& [fx, text] : texts) {
    if (!fx) continue;
    fx->setText(text);
    fx->playEntry();
  }
  return true;
}

// One button under either panel is enough. ShowGameOverButtons asks before it offers a video,
// because that branch ends without switching on gameOverButtons and would leave the player nothing
// to press.
bool UIManager::hasVideoButton() const {
  for (const SceneObject* panel : {butsVid.get(), ugiPanelVideoButtons.get()})
    if (panel && panel->getComponentInChildren<Button>(true)) return true;
  return false;
}

void UIManager::ShowInfo(std::string t) {
  fade(infoPanel.get(), 1.f);
  if (Label* l = infoTextLabel.get()) l->setText(std::move(t));
}

// The text is emptied at once, while the panel still fades.
void UIManager::HideInfo() {
  fade(infoPanel.get(), 0.f);
  if (Label* l = infoTextLabel.get()) l->setText("");
}

void UIManager::ShowLevelUp() { startRoutine(iShowLevelUp()); }

// The panel is switched on before it fades in and off only after the wait for the fade out;
// switched off sooner, it would vanish with no fade.
Routine UIManager::iShowLevelUp() {
  if (SceneObject* p = levelUpPanel.get()) p->setActive(true);
  fade(levelUpPanel.get(), 1.f);
  co_await WaitForSeconds{2.f};
  fade(levelUpPanel.get(), 0.f);
  co_await WaitForSeconds{kFade};
  if (SceneObject* p = levelUpPanel.get()) p->setActive(false);
}

// Waits of 0.1, 1, 1, 1 and 1 seconds bring up the score, the best score and the coins in turn,
// and then the ending is chosen: video offer, interstitial or plain buttons. The wallet is
// credited after the third wait, so a routine stopped before that credits nothing.
Routine UIManager::ShowGameOverButtons() {
  ++gameOverScreens_;
  GameManager* gm = GameManager::Instance.get();
  const ScoreMaf* holder = gm ? gm->score.get() : nullptr;
  // Worked out before the first wait, so a score that changes later does not alter what is shown
  // or credited. A score of 120 with a multiplier of 2 gives 240; without a score holder the total
  // is 0.
  const int total = mulClamped(holder ? holder->score : 0, GameManager::scoreMultiplier);
  co_await WaitForSeconds{0.1f};

  if (SceneObject* o = rewardButton.get()) o->setActive(true);
  if (SceneObject* o = ugiPanelGO.get()) o->setActive(true);
  fade(hudPanel.get(), 0.f);
  fade(pausePanel.get(), 0.f);
  if (SceneObject* c = controls.get()) c->setActive(false);
  if (TextEffect* fx = scoreLabelTxtfx.get()) fx->setText("SCORE : " + std::to_string(total));
  co_await WaitForSeconds{1.f};

  if (TextEffect* fx = scoreLabelTxtfx.get()) fx->playEntry();
  int best = 0;
  // Looked up again because the manager may have gone during the waits; best then stays 0 and the
  // high score line is not set.
  if ((gm = GameManager::Instance.get())) {
    best = gm->CheckBestScore();
    if (TextEffect* fx = scoreBestLabelTxtfx.get()) fx->setText("HIGH SCORE : " + std::to_string(best));
  }
  co_await WaitForSeconds{1.f};

  if (TextEffect* fx = scoreBestLabelTxtfx.get()) fx->playEntry();
  if (TextEffect* fx = coinsLabelTxtfx.get()) fx->setText("COINS: " + std::to_string(total));
  // Filled in while total and best are at hand; the offer further down switches off ugiPanelGO and
  // leaves this line to tell the result.
  if (Label* l = videoOfferResults.get()) l->setText(resultsLine(total, best));
  // The wallet never wraps round: a credit that would pass the largest amount stops there.
  Wallet::credit(total);
  co_await WaitForSeconds{1.f};

  if (TextEffect* fx = coinsLabelTxtfx.get()) fx->playEntry();
  const AdsService* ads = engine().system<AdsService>();
  const bool ready = ads && ads->isVideoReady("rewardedVideo");
  co_await WaitForSeconds{1.f};

  PrefStore& prefs = engine().prefs();
  // A count that is not usable, or is zero or less, is taken as 0, as on a first game.
  const Stored<std::int32_t> stored = readStoredInt(prefs, "TimesPlayedGameBefore");
  const int played = stored.usable() && stored.value > 0 ? stored.value : 0;
  engine().log().info("can play" + std::to_string(played));
  bool mayShowInterstitial = false;
  // Counts of 0, 1 and 2 are stored as 1, 2 and 3 and rule out the interstitial. From the fourth
  // screen on the count stays at 3 and an interstitial may be drawn.
  if (played <= 2) prefs.setInt("TimesPlayedGameBefore", played + 1);
  else mayShowInterstitial = true;

  // The draw is made either way, so a seeded run draws the same numbers with or without video buttons.
  const bool offerVideo = engine().random().value() > 0.5f && ready;
  const bool canOffer = hasVideoButton();
  // Logged once for this component, and only when a video would really have been offered.
  if (offerVideo && !canOffer && !warnedNoVideoButton_) {
    warnedNoVideoButton_ = true;
    engine().log().warning("UIManager: the video panels hold no button to press; the game-over buttons show instead");
  }
  // The offer replaces the buttons, so this branch must end the routine itself. It also clears the
  // id, as the normal end does, so that HideGameOver does not try to stop a routine that has
  // finished.
  if (offerVideo && canOffer) {
    engine().log().info("Is ready video " + flagText(ready));
    if (SceneObject* o = ugiPanelVideoButtons.get()) o->setActive(true);
    if (SceneObject* o = ugiPanelGO.get()) o->setActive(false);
    if (SceneObject* o = butsVid.get()) o->setActive(true);
    fade(gameOverPanel.get(), 1.f);
    gameOverScreen_ = {};
    co_return;
  }
  // The second draw is made only when an interstitial is allowed, so the first three counted games
  // use one random number here and later ones may use two.
  if (mayShowInterstitial && engine().random().value() > 0.5f) {
    engine().log().info("Is ready Inter" + flagText(ready));
    XPAdsMediator::ShowInter(engine());
    co_await WaitForSeconds{2.f};
  }
  fade(gameOverPanel.get(), 1.f);
  if (SceneObject* o = gameOverButtons.get()) o->setActive(true);
  gameOverScreen_ = {};
}

}  // namespace hf
