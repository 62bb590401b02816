// An enemy's mind: while the creature is in its sight volume and visible it chases it, otherwise it
// walks its path (MoveToPoints) or stands idle; when the creature is in its attack volume and visible
// it hits and pushes it through DealDamage, then pauses 2 s. It bounces the creature up when the
// creature lands on it (the creature's floor check calls BouncedOn). No decisions before the game
// has started. Dying and coming back are the enemy's Health's business (it switches this off and on).
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Animation;
class Animator;
class CharacterMotor;
class DealDamage;
class MoveToPoints;
class SceneObject;
class TriggerParent;

class EnemyAI : public Component {
  HF_COMPONENT(EnemyAI, Component)
 public:
  static void reflect(Reflector& r);

  float acceleration = 35.f;
  float deceleration = 8.f;
  float rotateSpeed = 0.7f;
  float speedLimit = 10.f;
  Vec3 bounceForce{0.f, 13.f, 0.f};
  std::string bounceSound;  // clip played at the enemy when the creature lands on it
  float pushForce = 10.f;
  float pushHeight = 7.f;
  float attackDmg = 1.f;  // before the level's enemy multiplier
  bool chase = true;
  bool ignoreY = true;
  float chaseStopDistance = 0.7f;
  Ref<SceneObject> sightBounds;   // must carry a TriggerParent
  Ref<SceneObject> attackBounds;  // must carry a TriggerParent
  Ref<Animator> animatorController;         // gets the bools "Moving" and "Attacking"
  Ref<Animation> legacyAnimatorController;  // cross-fades to the three clips below
  std::string idleAnimationClip, movingAnimationClip, attackingAnimationClip;
  Ref<MoveToPoints> moveToPointsScript;  // on only while not chasing

  void BouncedOn();
  void MakeDead() { isDead = true; }

  // The AI's state, for tests and the inspector.
  bool attackReady() const { return canAttack; }
  bool dead() const { return isDead; }
  bool chasing() const { return chasing_; }

  void awake() override;
  void onEnable() override;
  void update() override;
  void fixedUpdate() override;

 private:
  Routine attackPause();
  void crossFade(const std::string& clip);
  SceneObject* player();

  Ref<TriggerParent> sightTrigger, attackTrigger;
  Ref<Component> playerMove;  // the creature's PlayerMove, found when first needed
  Ref<CharacterMotor> characterMotor;
  Ref<DealDamage> dealDamage;
  bool canAttack = true;
  bool isDead = false;
  bool chasing_ = false;
};

}  // namespace hf
