/*
 * Runs an enemy's decisions in update and its movement upkeep in fixedUpdate. Each deciding frame
 * first settles the chase from the sight trigger, steering the motor, the animation and the path
 * script, then tests the attack trigger and may strike. A strike starts a routine that holds
 * canAttack false, which stops all of update, not just further attacks. The references are looked
 * up in awake and may be null, so each use checks them first. Being bounced on is a separate entry
 * point, called from outside.
 */
#include "level/enemy_ai.h"

#include "combat/deal_damage.h"
#include "combat/go_invisible.h"
#include "gameflow/game_manager.h"
#include "gameflow/level_setup.h"
#include "level/move_to_points.h"
#include "level/trigger_parent.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/character_motor.h"
#if __has_include("player/player_move.h")
#include "player/player_move.h"
#define HF_HAS_PLAYER_MOVE 1
#endif

namespace hf {

void EnemyAI::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("acceleration", &EnemyAI::acceleration)
      .field("deceleration", &EnemyAI::deceleration)
      .field("rotateSpeed", &EnemyAI::rotateSpeed)
      .field("speedLimit", &EnemyAI::speedLimit)
      .field("bounceForce", &EnemyAI::bounceForce)
      .field("bounceSound", &EnemyAI::bounceSound)
      .field("pushForce", &EnemyAI::pushForce)
      .field("pushHeight", &EnemyAI::pushHeight)
      .field("attackDmg", &EnemyAI::attackDmg)
      .field("chase", &EnemyAI::chase)
      .field("ignoreY", &EnemyAI::ignoreY)
      .field("chaseStopDistance", &EnemyAI::chaseStopDistance)
      .field("sightBounds", &EnemyAI::sightBounds)
      .field("attackBounds", &EnemyAI::attackBounds)
      .field("animatorController", &EnemyAI::animatorController)
      .field("legacyAnimatorController", &EnemyAI::legacyAnimatorController)
      .field("idleAnimationClip", &EnemyAI::idleAnimationClip)
      .field("movingAnimationClip", &EnemyAI::movingAnimationClip)
      .field("attackingAnimationClip", &EnemyAI::attackingAnimationClip)
      .field("moveToPointsScript", &EnemyAI::moveToPointsScript);
  r.method("BouncedOn", &EnemyAI::BouncedOn).method("MakeDead", &EnemyAI::MakeDead);
}

// Missing bounds are only logged. The trigger reference then stays null, and update treats that as
// seeing or reaching nothing.
void EnemyAI::awake() {
  Log& log = engine().log();
  characterMotor = getComponent<CharacterMotor>();
  dealDamage = getComponent<DealDamage>();
  if (!object().compareTag("Enemy")) {
    object().setTag("Enemy");
    log.warning("'EnemyAI' script attached to object without 'Enemy' tag, it has been assign automatically");
  }
  if (SceneObject* sight = sightBounds.get()) {
    sightTrigger = sight->getComponent<TriggerParent>();
    if (!sightTrigger) log.error("'TriggerParent' script needs attaching to enemy 'SightBounds'");
  } else {
    log.warning("Assign a trigger with 'TriggerParent' script attached, to 'SightBounds' or enemy will not be able to see");
  }
  SceneObject* attack = attackBounds.get();
  if (!attack) {
    log.warning("Assign a trigger with 'TriggerParent' script attached, to 'AttackBounds' or enemy will not be able to attack");
    return;
  }
  attackTrigger = attack->getComponent<TriggerParent>();
  if (!attackTrigger) log.error("'TriggerParent' script needs attaching to enemy 'attackBounds'");
}

// Clears both blocks on update. Switching the component off and on therefore revives an enemy
// marked by MakeDead and also ends an attack pause that was under way.
void EnemyAI::onEnable() {
  canAttack = true;
  isDead = false;
}

void EnemyAI::crossFade(const std::string& clip) {
  if (Animation* anim = legacyAnimatorController.get(); anim && !clip.empty()) anim->crossFade(clip);
}

// While this returns early, nothing is re-evaluated: chasing_, the animator's bools and the path
// script's enabled state keep their last values.
void EnemyAI::update() {
  if (isDead || !GameManager::hasGameStarted || !canAttack) return;
  Animator* animator = animatorController.get();
  const bool visible = !GoInvisible::isInvisible;

  TriggerParent* sight = sightTrigger.get();
  SceneObject* seen = sight ? sight->hitObject.get() : nullptr;
  // Also requires the seen object itself, because the chase branch reads its position without
  // another check.
  chasing_ = sight && sight->colliding && chase && visible && seen;
  if (chasing_) {
    if (CharacterMotor* motor = characterMotor.get())
      motor->moveTo(seen->transform().position(), acceleration, chaseStopDistance, ignoreY);
    if (animator) animator->setBool("Moving", true);
    crossFade(movingAnimationClip);
  } else {
    if (animator) animator->setBool("Moving", false);
    crossFade(idleAnimationClip);
  }
  // Exactly one of the two drives the enemy: the path script is off during a chase so that it does
  // not compete with the motor's moveTo.
  if (MoveToPoints* path = moveToPointsScript.get()) path->setEnabled(!chasing_);

  TriggerParent* reach = attackTrigger.get();
  SceneObject* victim = reach ? reach->hitObject.get() : nullptr;
  // Independent of the chase, so an enemy with chase off still strikes what comes within reach.
  // Damage is scaled by the level: attackDmg 1 with a multiplier of 1.5 deals 1.5.
  if (reach && reach->collided && victim && visible && canAttack) {
    if (DealDamage* hit = dealDamage.get())
      hit->Attack(*victim, attackDmg * LoadLevelStuff::enemyMultiplier, pushHeight, pushForce);
    if (animator) animator->setBool("Attacking", true);
    crossFade(attackingAnimationClip);
    // Returning here leaves "Attacking" true through the pause; falling through would clear it in
    // the same frame. The first update after the pause clears it, unless it strikes again.
    startRoutine(attackPause());
    return;
  }
  if (animator) animator->setBool("Attacking", false);
}

Routine EnemyAI::attackPause() {
  canAttack = false;
  co_await WaitForSeconds{2.f};
  canAttack = true;
}

// Has no check on isDead or canAttack, so braking, the speed limit and turning go on during the
// attack pause.
void EnemyAI::fixedUpdate() {
  CharacterMotor* motor = characterMotor.get();
  if (!motor) return;
  motor->manageSpeed(deceleration, speedLimit, ignoreY);
  motor->rotateToVelocity(rotateSpeed, ignoreY);
}

// The sound plays before the player check, so it is heard even when no bounce follows. The jump
// adds 1.5 upward per counted bounce: with the default force of 13 and onEnemyBounce at 2, it is
// 16.
void EnemyAI::BouncedOn() {
#ifdef HF_HAS_PLAYER_MOVE
  if (!playerMove)
    if (SceneObject* p = engine().findWithTag("Player")) playerMove = p->getComponent<PlayerMove>();
#endif
  if (!bounceSound.empty())
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->playClipAtPoint(bounceSound, transform().position());
#ifdef HF_HAS_PLAYER_MOVE
  // The cast is sound because playerMove, held as a plain Component, is only ever assigned a
  // PlayerMove.
  auto* move = static_cast<PlayerMove*>(playerMove.get());
  if (!move) {
#endif
    engine().log().warning(
        "'Player' tagged object landed on enemy, but without playerMove script attached, is unable to bounce");
    return;
#ifdef HF_HAS_PLAYER_MOVE
  }
  // Each bounce in a row goes higher than the one before.
  move->Jump(bounceForce + Vec3(0.f, 1.5f, 0.f) * static_cast<float>(move->onEnemyBounce));
#endif
}

}  // namespace hf
