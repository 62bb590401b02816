// The screens of a level: the HUD with score and best score, the pause, start and information panels,
// the level-up banner and the game-over screen, which counts up the score, stores a new best, credits
// score x multiplier to the wallet and then offers a video, shows an interstitial or shows the buttons.
// The video is offered only when the video panels hold a button to press, so every screen leads on;
// as the offer takes the score lines away, its own results line says what the game earned. A continue
// takes the whole screen away again. A course finished at the goal shows the score lines under the
// goal's panel. Panels fade by their CanvasGroup's alpha over 0.3 s
// of real time, so they fade while paused too.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;
class Label;
class TextEffect;

class UIManager : public Component {
  HF_COMPONENT(UIManager, Component)
 public:
  static void reflect(Reflector& r);

  static inline Ref<UIManager> Instance;

  Ref<SceneObject> hudPanel;
  Ref<SceneObject> pausePanel;
  Ref<SceneObject> gameOverPanel;
  Ref<SceneObject> gameStartPanel;
  Ref<SceneObject> gameOverButtons;
  Ref<SceneObject> butsVid;
  Ref<SceneObject> levelUpPanel;
  Ref<SceneObject> rewardButton;
  Ref<SceneObject> infoPanel;
  Ref<Label> infoTextLabel;
  Ref<Label> scoreLabel;
  Ref<Label> scoreBestLabel;
  Ref<SceneObject> ugiPanelGO;
  Ref<SceneObject> ugiPanelVideoButtons;
  Ref<SceneObject> controls;
  Ref<TextEffect> scoreLabelTxtfx;
  Ref<TextEffect> scoreBestLabelTxtfx;
  Ref<TextEffect> coinsLabelTxtfx;
  // Optional: the line of the video offer that keeps the score, best and coins in sight.
  Ref<Label> videoOfferResults;
  // Optional: the panel over the score lines when a course is finished at the goal.
  Ref<SceneObject> goalPanel;

  void ResetScore();
  void UpdateScore(int score);
  void SetHighScore();
  void ShowHud();
  void ShowPause();
  void ShowGameOver();
  void ShowInfo(std::string t);
  void HideInfo();
  void ShowLevelUp();
  // Back to play after a continue: the score lines, the video offer and the buttons of the game-over
  // screen go, and its texts are emptied for the next game over.
  void HideGameOver();
  // The course finished at the goal: the HUD and the controls go, the goal's panel and the score lines
  // show what the game earned (the credit `total` and the best `best`). False when the level has
  // neither to show.
  bool ShowGoalReached(int total, int best);
  // What the video offer's results line reads.
  static std::string resultsLine(int total, int best);
  // Whether the video panels (butsVid, ugiPanelVideoButtons) hold a button the player can press.
  bool hasVideoButton() const;

  // How many game-over screens this scene has run (each credits the wallet once).
  int gameOverScreensShown() const { return gameOverScreens_; }

  static void resetStatics();
  void awake() override;

 private:
  Routine ShowGameOverButtons();
  Routine iShowLevelUp();
  void fade(SceneObject* panel, float to);
  int gameOverScreens_ = 0;
  RoutineId gameOverScreen_;
  bool warnedNoVideoButton_ = false;
};

}  // namespace hf
