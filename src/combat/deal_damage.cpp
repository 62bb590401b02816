/*
 * Carries out one attack: it finds the victim's Health, plays the impact sound, tells the victim
 * it was bitten, pushes its body and takes off the damage. A victim without Health gets none of
 * this.
 */
#include "combat/deal_damage.h"

#include <cmath>

#include "combat/health.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/rigidbody.h"
#include "player/smack_object.h"

namespace hf {

void DealDamage::reflect(Reflector& r) { Base::reflect(r); }

void DealDamage::Attack(SceneObject& victim, float dmg, float pushHeight, float pushForce) {
  // A creature in the middle of a bite takes nothing, not even the push.
  if (const SmackObject* smack = victim.getComponent<SmackObject>(); smack && smack->isBiting) return;
  health = victim.getComponent<Health>();
  Health* h = health.get();
  if (!h) return;

  const AudioSource* victimSource = victim.getComponent<AudioSource>();
  if ((!victimSource || !victimSource->isPlaying()) && !h->impactSound.empty())
    if (AudioSource* own = getComponent<AudioSource>()) own->playOneShot(h->impactSound, 1.f);

  for (const auto& c : victim.components())
    if (c->typeName() == "SFX") c->call("DoBitten");

  Vec3 push = victim.transform().position() - transform().position();
  // The height difference is replaced, so only the horizontal direction counts. With pushHeight 5
  // the vector gets y = 0.5 before it is normalised, and a separate upward push of 5 follows.
  push.y = pushHeight * 0.1f;
  if (Rigidbody* body = victim.getComponent<Rigidbody>(); body && !body->isKinematic()) {
    body->setVelocity(Vec3(0.f));
    const float len = glm::length(push);
    if (len > 1e-6f && std::isfinite(len)) body->addForce(push / len * pushForce, ForceMode::VelocityChange);
    body->addForce(Vec3(0, 1, 0) * pushHeight, ForceMode::VelocityChange);
  }
  // Flashing spares the victim the damage and hit effect, but not the push.
  if (!h->flashing) {
    h->currentHealth -= dmg;
    h->spawnHit();
  }
}

}  // namespace hf
