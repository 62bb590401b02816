// A person the creature can swallow: the first time it is eaten it plays "Eat", then 0.7 s later
// "Munch", rides in the creature's jaw ("Jaw_End") with its blood effect showing, and is gone 1.5 s
// after that. It is swallowed once only. JustGetEaten marks a thing as food; it does nothing itself.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;

class EatPerson : public Component {
  HF_COMPONENT(EatPerson, Component)
 public:
  static void reflect(Reflector& r);

  Ref<SceneObject> blood;      // shown when swallowed
  Ref<SceneObject> dinoMouth;  // the creature's jaw end, the object "Jaw_End"

  void GetEaten();
  bool eaten() const { return hasEaten; }

  void start() override;

 private:
  Routine MunchMunch();
  bool hasEaten = false;
};

class JustGetEaten : public Component {
  HF_COMPONENT(JustGetEaten, Component)
 public:
  static void reflect(Reflector& r);
};

}  // namespace hf
