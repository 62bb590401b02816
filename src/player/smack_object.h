// The creature's bite and smack. A bite (the "Bite" button) damages every body in the bite zone 0.5 s
// after the press and is over 1.5 s after it; a companion set as `secondHelper` bites along. Every body
// the creature runs into is knocked away and scores a point; a person it touches is swallowed. While the
// poison spit runs, bites and body hits kill outright. What the bite zone holds is BiteZoneTrigger's.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class OnScreenButton;
class SceneObject;
class ScoreMaf;
class Flame;
class BiteZoneTrigger;

class SmackObject : public Component {
  HF_COMPONENT(SmackObject, Component)
 public:
  static void reflect(Reflector& r);

  float force = 5.f;          // impulse given to a body the creature collides with
  bool forceForward = false;  // along the body's own forward axis instead of its up axis
  Ref<SceneObject> player;    // when set, a bite plays the creature's bite clip
  Ref<OnScreenButton> biteButton;  // switched off while a bite runs
  bool isBiting = false;
  Ref<Flame> flamer;                 // the poison spit on the same object
  Ref<SmackObject> secondHelper;     // the companion's bite, if any
  Ref<BiteZoneTrigger> biteZoneTrigger;
  float pushPower = 2.f;  // speed factor for bodies shoved while biting

  // Starts a bite unless one is running.
  void DoBite();
  // No bite in progress, bite button on again (a continued game).
  void ResetStuff();
  // The bite's damage step: every damageable body in the zone, up to the first destroyed or kinematic one.
  void OnAttackBite();

  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& c) override;
  void onTriggerEnter(Collider& other) override;
  void onControllerHit(const ControllerHit& hit) override;

 private:
  Routine iDoBite();
  bool flaming() const;
  Ref<ScoreMaf> scoreMaf;
  Ref<Component> animHolder;  // the creature's FakeTrexAnim, reached by its "Bite" method
};

}  // namespace hf
