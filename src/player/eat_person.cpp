#include "player/eat_person.h"

#include "gameflow/game_audio.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/collider.h"

namespace hf {

void EatPerson::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("blood", &EatPerson::blood).field("dinoMouth", &EatPerson::dinoMouth);
  r.method("GetEaten", &EatPerson::GetEaten);
}

void EatPerson::start() { dinoMouth = engine().find("Jaw_End"); }

void EatPerson::GetEaten() {
  if (hasEaten) return;
  hasEaten = true;
  startRoutine(MunchMunch());
}

Routine EatPerson::MunchMunch() {
  playAudioEvent(engine(), "Eat");
  co_await WaitForSeconds{0.7f};
  playAudioEvent(engine(), "Munch");
  // The creature's model may have been chosen after this person started: look again.
  if (!dinoMouth) dinoMouth = engine().find("Jaw_End");
  if (SceneObject* mouth = dinoMouth.get()) {
    // A swallowed person touches nothing any more: it would push the creature from inside its jaw.
    for (Collider* c : object().getComponentsInChildren<Collider>()) c->setEnabled(false);
    transform().setPosition(mouth->transform().position());
    object().setParent(mouth);
  }
  if (SceneObject* b = blood.get()) b->setActive(true);
  co_await WaitForSeconds{1.5f};
  object().setActive(false);
}

void JustGetEaten::reflect(Reflector& r) { Base::reflect(r); }

}  // namespace hf
