// The spine of a level: holds the level still behind the start panel, starts, pauses, resumes, ends
// and continues a game, keeps the best score under "score", and leaves the level through the loader.
// ScoreMaf holds the score of the game in progress; both sit on the object named "GameManager".
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;
class SnakeStats;
class SmackObject;
class Health;

class ScoreMaf : public Component {
  HF_COMPONENT(ScoreMaf, Component)
 public:
  static void reflect(Reflector& r);
  int score = 0;  // points of the game in progress, without the multiplier
  void PlusScore(int i);
};

class GameManager : public Component {
  HF_COMPONENT(GameManager, Component)
 public:
  static void reflect(Reflector& r);

  static inline Ref<GameManager> Instance;
  static inline std::string prefHighScoreName = "score";
  static inline bool hasGameStarted = false;  // a game is being played: everything that moves reads this
  static inline bool unlimitedTime = false;   // the player chose a game without the countdown
  static inline int scoreMultiplier = 1;      // 2 after a continue
  static inline bool isPaused = false;
  static inline int maxNumberOfExplosionsOnScreenAtOnce = 10;

  Ref<SceneObject> Player;
  Ref<ScoreMaf> score;
  bool quickStart = false;
  bool mobile = true;
  Ref<SnakeStats> snakeStats;
  Ref<SmackObject> smackObject;
  Ref<Health> playerHealth;

  void StartGame();
  void PauseGame();
  void UnPauseGame();
  void GameOver();
  void ContinueGame();
  void ReloadGame();
  void LoadMenu();
  void LoadStore();
  void HideBanner();
  void TootHorn();
  void QuitMac();
  void AddPlayerHealth(float h);
  int GetBestScore();
  int CheckBestScore();
  // A game that ends at the goal rather than in a game over: the score counts all the same (best score
  // and wallet, saved at once), and the game stops, so nothing is credited twice. Returns the credit.
  int FinishAtGoal();

  static void resetStatics();
  void awake() override;
  void start() override;
  // Leaving the app (focus lost, sent to the background) pauses a running game, so the player comes
  // back to the pause panel rather than to a creature that starved meanwhile.
  void onAppPause(bool paused) override;
  // The back key (Android) or Escape pauses a running game, and resumes it from the pause panel.
  void update() override;

 private:
  Routine iStartGame();
  Routine gameOver();
  bool starting_ = false;
  RoutineId ending_;
};

}  // namespace hf
