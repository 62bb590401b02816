// The player creature's stats for one game, on the object "GameManager": speed, bite power and health
// drain from the creature chosen in the menus; the model grows by growthPerLevel (half a unit unless
// the level says otherwise) every level up to maxSizeOfSnake; level 3 unlocks the poison spit; from
// level 6 a companion comes for a while and doubles the bite power.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "progression/level_up.h"

namespace hf {

class ShowInfo;
class Flame;
class XPLoadData;
class SceneObject;

class SnakeStats : public Component {
  HF_COMPONENT(SnakeStats, Component)
 public:
  static void reflect(Reflector& r);

  float startSpeed = 5.f;
  float startBitePower = 0.2f;
  float healthRateDown = 0.05f;  // health the creature loses per second of play
  float healthRateUpBonus = 1.f;  // factor on the health a kill gives back
  static inline float bitePower = 0.4f;
  static inline float speed = 6.f;
  static inline bool canGoInvisble = false;
  static inline bool canPoison = false;
  Ref<Flame> poisonScript;
  Ref<SceneObject> snakePrefab;
  Ref<SceneObject> secondSnakeStartPos;
  Ref<SceneObject> secondSnake;
  float maxSizeOfSnake = 12.f;
  // Scale added to the model on each level gained. A level whose camera sits close to the creature
  // sets less, so a grown creature never hides the play around it.
  float growthPerLevel = 0.5f;
  Ref<XPLoadData> loadData;  // the companion item's stay (duration) and rest (cooldown)

  void ResetStats();
  void HandleHasLeveledUp();
  bool canShowSecondSnake() const { return canShowSecondSnake_; }

  static void resetStatics();
  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  Routine ShowSecondSnake();
  Ref<ShowInfo> showInfo;
  bool canShowSecondSnake_ = true;
  LevelUp::Subscription subscription_;
};

}  // namespace hf
