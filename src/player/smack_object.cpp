/*
 * Turns button presses and physics contacts into bites, knocks and points. A press runs a timed
 * routine with one damage pass over the bite zone, while contact callbacks act at once, outside
 * that timing. The shared state is isBiting: the routine raises and lowers it, a repeated press is
 * refused by it, and controller hits count only under it or while the flame runs. Trigger and
 * collision contacts ignore both, so touch alone swallows or knocks away.
 */
#include "player/smack_object.h"

#include "combat/flame.h"
#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/input/on_screen_controls.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/bite_zone_trigger.h"
#include "player/eat_person.h"

namespace hf {

void SmackObject::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("force", &SmackObject::force)
      .field("forceForward", &SmackObject::forceForward)
      .field("player", &SmackObject::player)
      .field("biteButton", &SmackObject::biteButton)
      .field("isBiting", &SmackObject::isBiting)
      .field("flamer", &SmackObject::flamer)
      .field("secondHelper", &SmackObject::secondHelper)
      .field("biteZoneTrigger", &SmackObject::biteZoneTrigger)
      .field("pushPower", &SmackObject::pushPower);
  r.method("DoBite", &SmackObject::DoBite)
      .method("ResetStuff", &SmackObject::ResetStuff)
      .method("OnAttackBite", &SmackObject::OnAttackBite);
}

void SmackObject::start() {
  flamer = getComponent<Flame>();
  // Without a "GameManager" object scoreMaf stays empty; collisions then still knock bodies away,
  // only without a point.
  if (SceneObject* gm = engine().find("GameManager")) scoreMaf = gm->getComponent<ScoreMaf>();
  // The animation component belongs to the creature's model code; it is reached by its method name.
  for (const auto& c : object().components())
    if (c->typeName() == "FakeTrexAnim") animHolder = c.get();
}

bool SmackObject::flaming() const {
  const Flame* f = flamer.get();
  return f && f->isFlaming;
}

void SmackObject::update() {
  // Only the creature's own bite (the one with a button) listens; a companion bites along with it.
  if (!biteButton || !GameManager::hasGameStarted) return;
  const InputSystem* input = engine().system<InputSystem>();
  if (!input) return;
  // The on-screen button, or on a keyboard the "Bite" key.
  if (input->onScreenButtonDown("Bite") || (!input->isMobilePlatform() && input->getButtonDown("Bite"))) DoBite();
}

void SmackObject::DoBite() {
  // The flag goes up before the routine's first wait and comes down after its last, so a press 1.2
  // s into a bite starts nothing and one at 1.6 s does.
  if (!isBiting) startRoutine(iDoBite());
}

Routine SmackObject::iDoBite() {
  if (OnScreenButton* b = biteButton.get()) b->setButtonEnabled(false);
  isBiting = true;
  if (player)
    if (Component* anim = animHolder.get()) anim->call("Bite");
  co_await WaitForSeconds{0.5f};
  // The helper runs its own full routine from here, so its damage lands 1.0 s after the player's
  // press and it finishes at 2.0 s; one already biting ignores the call.
  if (SmackObject* helper = secondHelper.get(); helper && helper->object().activeInHierarchy()) helper->DoBite();
  OnAttackBite();
  co_await WaitForSeconds{1.f};
  isBiting = false;
  if (OnScreenButton* b = biteButton.get()) b->setButtonEnabled(true);
}

void SmackObject::ResetStuff() {
  isBiting = false;
  if (OnScreenButton* b = biteButton.get()) b->setButtonEnabled(true);
}

void SmackObject::OnAttackBite() {
  const bool killing = flaming();
  if (!isBiting && !killing) return;
  BiteZoneTrigger* zone = biteZoneTrigger.get();
  if (!zone) return;
  // A copy: a hit may end a life, and nothing it starts may change the walk.
  const std::vector<Ref<Rigidbody>> targets = zone->currentTarget;
  for (const Ref<Rigidbody>& entry : targets) {
    Rigidbody* body = entry.get();
    // Tested before the kinematic check, so an inactive kinematic body is passed over instead of
    // ending the walk: of inactive, dynamic, kinematic, dynamic, only the second can be hit.
    if (body && !body->object().activeInHierarchy()) continue;  // switched off (debris back in its pool): not there
    if (!body || body->isKinematic()) break;  // a destroyed or kinematic body shields the rest
    if (Health* h = body->object().getComponent<Health>()) h->TakeHitFromCharController(killing);
  }
}

void SmackObject::onControllerHit(const ControllerHit& hit) {
  const bool killing = flaming();
  if (!isBiting && !killing) return;
  if (hit.object) engine().log().info(hit.object->name());
  Rigidbody* body = hit.rigidbody;
  if (!body || body->isKinematic()) return;
  const float up = engine().random().range(0.2f, 0.5f);
  // Replaces the body's velocity, and the lift is scaled too: direction (1, 0, 0) with pushPower 2
  // gives (2, 0.4 to 1.0, 0).
  body->setVelocity(Vec3(hit.moveDirection.x, up, hit.moveDirection.z) * pushPower);
  if (Health* h = hit.object ? hit.object->getComponent<Health>() : nullptr) h->TakeHitFromCharController(killing);
}

void SmackObject::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  // A case-sensitive match anywhere in the name, so "Person (3)" passes too.
  if (o.name().find("Person") == std::string::npos) return;
  if (EatPerson* person = o.getComponent<EatPerson>()) person->GetEaten();
}

void SmackObject::onCollisionEnter(const Collision& c) {
  Rigidbody* body = c.rigidbody;
  if (!body) return;
  if (ScoreMaf* s = scoreMaf.get()) s->PlusScore(1);
  // Frozen axes are released first, as they would hold the body against the impulse.
  body->setConstraints(kConstraintsNone);
  body->addRelativeForce((forceForward ? axis::forward : axis::up) * force, ForceMode::Impulse);
}

}  // namespace hf
