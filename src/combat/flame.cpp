/*
 * Turns a press of the poison button into a timed spit whose cloud can set trees alight. Each
 * frame update() first deals damage if a spit is running, then looks for a press; BreatheFire()
 * raises isFlaming and starts the routine that later lowers it, so that flag links timing to
 * damage. Trees take another path: the trigger in IgniteOnTouch calls the components on the tree
 * it meets.
 */
#include "combat/flame.h"

#include "combat/breakable_props.h"
#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "gameflow/game_text.h"
#include "gameflow/show_info.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/input/on_screen_controls.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/bite_zone_trigger.h"
#include "shop/xp_load_data.h"

namespace hf {

namespace {

void playUnlessPlaying(Engine& engine, std::string_view event) {
  if (AudioSystem* audio = engine.system<AudioSystem>(); audio && !audio->isPlaying(event)) audio->play(event);
}

}  // namespace

void Flame::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("flameButton", &Flame::flameButton)
      .field("flame", &Flame::flame)
      .field("isFlaming", &Flame::isFlaming)
      .field("loadData", &Flame::loadData)
      .field("biteZoneTrigger", &Flame::biteZoneTrigger);
  r.method("SetButtonActive", &Flame::SetButtonActive)
      .method("BreatheFire", &Flame::BreatheFire)
      .method("Fire", &Flame::Fire);
}

void Flame::SetButtonActive() {
  engine().log().info("Unlocking poison");
  if (OnScreenButton* b = flameButton.get()) {
    b->object().setActive(true);
    b->setButtonEnabled(true);
  }
}

void Flame::update() {
  // Comes before the button checks: the button is disabled during a spit, and the damage must go
  // on.
  if (isFlaming) Fire();
  const OnScreenButton* b = flameButton.get();
  // The button's own switch, not its panel's: the keyboard works while the on-screen kit is hidden.
  if (!b || !b->object().activeSelf() || !b->buttonEnabled() || !GameManager::hasGameStarted) return;
  const InputSystem* input = engine().system<InputSystem>();
  if (!input) return;
  if (input->onScreenButtonDown("Poison") || (!input->isMobilePlatform() && input->getButtonDown("Spit"))) BreatheFire();
}

void Flame::BreatheFire() {
  if (isFlaming) return;
  // Raised before the routine starts, so a second call is refused at once. It falls when the cloud
  // goes; from then on the disabled button holds presses off.
  isFlaming = true;
  startRoutine(iBreatheFire());
}

// With a duration of 4 s and a cooldown of 6 s, the cloud shows from 1.3 to 5.3 s after the press
// and the button is usable again at 11.3 s. A missing item counts as 0 s for both.
Routine Flame::iBreatheFire() {
  if (OnScreenButton* b = flameButton.get()) b->setButtonEnabled(false);  // shown, but unavailable
  co_await WaitForSeconds{1.3f};  // the wind-up: the damage passes already run
  if (SceneObject* cloud = flame.get()) cloud->setActive(true);
  playUnlessPlaying(engine(), "Fire2");
  const XPLoadData* item = loadData.get();
  const float duration = item ? item->duration : 0.f;
  engine().log().info("Poison duration " + numberText(duration));
  co_await WaitForSeconds{duration};
  isFlaming = false;
  if (SceneObject* cloud = flame.get()) cloud->setActive(false);
  item = loadData.get();
  const float cooldown = item ? item->cooldown : 0.f;
  engine().log().info("Poison cooldown " + numberText(cooldown));
  co_await WaitForSeconds{cooldown};
  if (OnScreenButton* b = flameButton.get()) b->setButtonEnabled(true);
}

void Flame::Fire() {
  BiteZoneTrigger* zone = biteZoneTrigger.get();
  if (!zone) return;
  const float damage = loadData ? loadData->damage : 0.f;  // per frame, not per second
  // A copy, so a hit that changes the zone's list cannot disturb this loop.
  const std::vector<Ref<Rigidbody>> targets = zone->currentTarget;
  for (const Ref<Rigidbody>& entry : targets) {
    Rigidbody* body = entry.get();
    if (body && !body->object().activeInHierarchy()) continue;  // switched off inside the zone: not there
    // With A, an inactive B, a kinematic C and D in that order, A is hit, B is passed over and C
    // ends the pass before D.
    if (!body || body->isKinematic()) break;
    if (Health* h = body->object().getComponent<Health>()) h->TakeHitFromFlame(damage);
  }
}

void BurnTree::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("hasScored", &BurnTree::hasScored).field("name", &BurnTree::name).field("score", &BurnTree::score);
  r.method("Burn", &BurnTree::Burn);
}

void BurnTree::start() {
  if (SceneObject* o = engine().find("LabelInfo")) showInfo = o->getComponent<ShowInfo>();
  if (SceneObject* o = engine().find("GameManager")) scoreMaf = o->getComponent<ScoreMaf>();
}

void BurnTree::Burn() { startRoutine(burn()); }

Routine BurnTree::burn() {
  // The burn level counts in tenths, 3 to 10: seven steps of 0.1 s.
  int tenths = 3;
  playUnlessPlaying(engine(), "Fire");
  while (tenths < 10) {
    ++tenths;
    co_await WaitForSeconds{0.1f};
  }
  ShowInfo* info = showInfo.get();
  // Tested after the waits because each Burn() starts its own routine: when two overlap, the first
  // to get here scores and the other leaves. Without the label nothing is scored.
  if (hasScored || !info) co_return;
  if (ScoreMaf* s = scoreMaf.get()) s->PlusScore(score);
  info->ShowInfoText(scoreText(name, score));
  hasScored = true;
}

void FireFXController::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("particle", &FireFXController::particle);
  r.method("ParticleOn", &FireFXController::ParticleOn).method("ParticleOff", &FireFXController::ParticleOff);
}

// A second call with false 2 s after the first drops the switch-off due at 3 s and sets one for 5
// s; a call with true leaves none pending.
void FireFXController::ParticleOn(bool loop) {
  if (SceneObject* p = particle.get()) p->setActive(true);
  cancelInvoke("ParticleOff");  // a later call decides how long it shows
  if (!loop) invoke("ParticleOff", 3.f);
}

void FireFXController::ParticleOff() {
  if (SceneObject* p = particle.get()) p->setActive(false);
}

void IgniteOnTouch::reflect(Reflector& r) { Base::reflect(r); }

void IgniteOnTouch::onTriggerEnter(Collider& other) {
  // Searches upwards, so a collider on a child of the tree finds the tree too.
  BurnTree* tree = other.object().getComponentInParent<BurnTree>();
  if (!tree) return;
  tree->Burn();
  SceneObject& o = tree->object();
  if (FireFXController* fire = o.getComponent<FireFXController>()) fire->ParticleOn(false);
  if (SwapModel* swap = o.getComponent<SwapModel>()) swap->DoSwap();
}

}  // namespace hf
