#include "combat/breakable_props.h"

#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/core/object_pool.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"

namespace hf {

namespace {

// Back to the pool "Shapes". Like the pool's other effects it counts itself out of the effects on
// screen when a poison kill counted it in, so the cap on those effects does not stay reached once
// they are gone; a death sequence's box or debris was never counted and takes nothing off.
void returnToShapes(Engine& engine, SceneObject& o) {
  if (SpawnPool* pool = SpawnPool::find(engine, "Shapes")) pool->despawn(o);
  Health::countOut(o);
}

}  // namespace

// ---- broken box ----------------------------------------------------------------------------

void ManageBrokenBox::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("bitsOfBox", &ManageBrokenBox::bitsOfBox);
}

void ManageBrokenBox::start() {
  bitsOfBox.clear();
  for (const auto& child : object().children()) bitsOfBox.emplace_back(child.get());
}

void ManageBrokenBox::onEnable() { startRoutine(putBackAndReturn()); }

Routine ManageBrokenBox::putBackAndReturn() {
  co_await WaitForSeconds{4.f};
  for (const Ref<SceneObject>& bit : bitsOfBox)
    if (SceneObject* o = bit.get())
      if (RememberWhereBoxWas* piece = o->getComponent<RememberWhereBoxWas>()) piece->BackToStart();
  returnToShapes(engine(), object());
}

void RememberWhereBoxWas::reflect(Reflector& r) {
  Base::reflect(r);
  r.method("BackToStart", &RememberWhereBoxWas::BackToStart);
}

void RememberWhereBoxWas::onEnable() {
  // The pool has placed the box where the prop died before it hands it out: the pieces start there.
  startPos = transform().position();
  startRot = transform().rotation();
  if (Rigidbody* body = getComponent<Rigidbody>()) body->setKinematic(false);
}

void RememberWhereBoxWas::BackToStart() {
  if (Rigidbody* body = getComponent<Rigidbody>()) body->setKinematic(true);
  transform().setPosition(startPos);
  transform().setRotation(startRot);
}

// ---- debris --------------------------------------------------------------------------------

void DestroyObject::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("destroySound", &DestroyObject::destroySound)
      .field("delay", &DestroyObject::delay)
      .field("pushChildAmount", &DestroyObject::pushChildAmount);
}

void DestroyObject::awake() {
  for (const auto& child : object().children())
    pieces_.push_back({child.get(), child->transform().localPosition(), child->transform().localRotation()});
}

void DestroyObject::onEnable() {
  // The pool switches a copy on once when it makes it and at every hand-out; only a hand-out pushes,
  // sounds and returns. The pool places a copy before it switches it on.
  SceneObject* parent = object().parent();
  const SpawnPool* owner = parent ? parent->getComponent<SpawnPool>() : nullptr;
  if (owner && !owner->isSpawned(object())) return;
  for (const Piece& p : pieces_) {
    SceneObject* o = p.object.get();
    if (!o) continue;
    o->transform().setLocalPosition(p.position);  // as made: the last hand-out scattered them
    o->transform().setLocalRotation(p.rotation);
    if (Rigidbody* body = o->getComponent<Rigidbody>()) {
      body->setVelocity(Vec3(0.f));
      body->setAngularVelocity(Vec3(0.f));
    }
  }
  // Particles play by themselves only when first made: each hand-out plays them afresh.
  for (ParticleSystem* ps : object().getComponentsInChildren<ParticleSystem>()) ps->play();
  pushPending_ = true;
  if (!destroySound.empty())
    if (AudioSystem* audio = engine().system<AudioSystem>()) audio->playClipAtPoint(destroySound, transform().position());
  startRoutine(returnLater());
}

void DestroyObject::fixedUpdate() {
  if (!pushPending_) return;
  if (pushChildAmount == 0.f) {  // no push: the debris only sounds and waits
    pushPending_ = false;
    return;
  }
  // A continuous force for one step needs the bodies in the world, which they join at a step's start.
  for (const Piece& p : pieces_) {
    SceneObject* o = p.object.get();
    Rigidbody* body = o ? o->getComponent<Rigidbody>() : nullptr;
    if (body && !body->inWorld()) return;
  }
  pushPending_ = false;
  Random& random = engine().random();
  for (const Piece& p : pieces_) {
    SceneObject* o = p.object.get();
    Rigidbody* body = o ? o->getComponent<Rigidbody>() : nullptr;
    if (!body) continue;
    body->addForce((o->transform().position() - transform().position()) * pushChildAmount);
    Vec3 spin;
    do spin = Vec3(random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f));
    while (glm::dot(spin, spin) > 1.f);
    body->addTorque(spin);
  }
}

Routine DestroyObject::returnLater() {
  co_await WaitForSeconds{delay};
  returnToShapes(engine(), object());
}

// ---- props in the level --------------------------------------------------------------------

void XPHealth::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("impactSound", &XPHealth::impactSound);
}

void XPHealth::start() {
  if (SceneObject* gm = engine().find("GameManager")) scoreMaf = gm->getComponent<ScoreMaf>();
}

void XPHealth::onCollisionEnter(const Collision& c) {
  // Something knocking into the prop has a body; settling on the ground at the start is no knock.
  if (!c.rigidbody) return;
  AudioSource* source = getComponent<AudioSource>();
  if (!source || source->isPlaying() || impactSound.empty()) return;  // contacts while it sounds score nothing
  source->clip = impactSound;
  source->play();
  if (ScoreMaf* s = scoreMaf.get()) s->PlusScore(1);
}

void RandomProp::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("props", &RandomProp::props).field("choosen", &RandomProp::choosen);
}

void RandomProp::start() {
  if (props.empty()) {
    engine().log().warning(object().name() + ": RandomProp has no props to choose from");
    return;
  }
  for (const Ref<SceneObject>& p : props)
    if (SceneObject* o = p.get()) o->setActive(false);
  const int i = engine().random().range(0, static_cast<int>(props.size()));
  choosen = props[static_cast<std::size_t>(i)];
  if (SceneObject* o = choosen.get()) o->setActive(true);
}

void SwapModel::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("original", &SwapModel::original).field("swap", &SwapModel::swap);
  r.method("DoSwap", &SwapModel::DoSwap);
}

void SwapModel::DoSwap() {
  if (SceneObject* o = original.get()) o->setActive(false);
  if (SceneObject* o = swap.get()) o->setActive(true);
}

}  // namespace hf
