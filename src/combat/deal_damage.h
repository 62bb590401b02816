// What an attacker (an enemy, the creature landing on one) uses to hurt and push a victim. It never
// ends a life itself: the victim's own checks do (the creature's per-frame check, the next hit).
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;
class Health;

class DealDamage : public Component {
  HF_COMPONENT(DealDamage, Component)
 public:
  static void reflect(Reflector& r);
  void Attack(SceneObject& victim, float dmg, float pushHeight, float pushForce);

 private:
  Ref<Health> health;  // the victim's Health found by the last attack
};

}  // namespace hf
