// Hit points of everything that can be hurt: the creature, boxes, props, people and enemies. Takes
// bites, poison and attacks; shows hit and death effects from the pool "Shapes"; scores the kill,
// gives the creature health and experience, hides the body and brings it back 30 to 59 s later. On the
// creature it also drains every frame, drives the health bar, blood overlay and heartbeat, and ends
// the game at 0. EffectAutoDespawn returns a pooled effect after 3.5 s and lowers the effect count.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

struct Template;
class SceneObject;
class MeshRenderer;
class Slider;
class CanvasGroup;
class AudioSource;
class SpawnPool;
class ScoreMaf;
class ShowInfo;
class LevelUp;
class Animation;

class Health : public Component {
  HF_COMPONENT(Health, Component)
 public:
  static void reflect(Reflector& r);

  std::string impactSound;  // clip played on the object's own audio source when it is hit
  std::string deadSound;    // clip played once at the object's place when it dies
  float currentHealth = 1.f;
  float startHealth = 1.f;
  bool takeImpactDmg = false;
  bool respawn = false;
  std::vector<const Template*> spawnOnDeath;
  std::vector<const Template*> spawnOnHit;
  Ref<SceneObject> activateOnDeath;
  bool dead = false;
  bool flashing = false;
  Vec3 respawnPos{0.f};
  std::string deathAnim;                       // clip name played on legacyAnimatorController
  Ref<Animation> legacyAnimatorController;  // plays deathAnim and "idle"
  bool canDestroy = false;
  bool hasScored = false;
  float levelUpPoints = 0.4f;
  std::string name = "Wooden Box";
  int score = 10;
  Ref<MeshRenderer> model;
  // Only on the creature: with either, the health drains and the bar and overlay follow it every frame;
  // with neither, the per-frame calls stop at the first frame (they are set with the scene, not later).
  Ref<Slider> healthSlider;
  float healthPoints = 0.3f;
  Ref<CanvasGroup> bloodSplatter;
  static inline int numberOfExplosions = 0;
  Ref<AudioSource> heart;

  // The effects on screen that numberOfExplosions counts. An effect of the pool "Shapes" is counted
  // in when a hit or a poison kill spawns it and counted out when it goes back, only if it was
  // counted in: a death sequence's effect is never counted, so its going lowers nothing.
  static void countIn(SceneObject& effect);
  static void countOut(SceneObject& effect);

  void TakeHitFromCharController(bool instantKill);
  void TakeHitFromFlame(float hitPower);
  void Death();
  void spawnHit();

  static void resetStatics() {
    numberOfExplosions = 0;
    countedEffects_.clear();
  }
  void start() override;
  void onEnable() override;
  void update() override;

 private:
  Routine DeathSeq();
  Routine ReSpawn();
  Routine WaitTillFewSecondsToSettleBoxes();
  bool sourcePlaying() const;
  void impact();
  void playClip(const std::string& clip);
  void setEnemyAIEnabled(bool on);
  void showScoreText();

  float defHealth = 1.f;
  Ref<ScoreMaf> scoreMaf;
  Ref<SpawnPool> shapesPool;
  Ref<ShowInfo> showInfo;
  Ref<SceneObject> particlePos;
  Ref<LevelUp> levelUp;
  Ref<AudioSource> source_;
  static inline std::vector<Ref<SceneObject>> countedEffects_;
};

class EffectAutoDespawn : public Component {
  HF_COMPONENT(EffectAutoDespawn, Component)
 public:
  static void reflect(Reflector& r);
  void start() override;
  void onEnable() override;

 private:
  Routine despawnLater();
  Ref<SpawnPool> pool_;
};

}  // namespace hf
