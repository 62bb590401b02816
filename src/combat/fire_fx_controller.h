// A small effect switch: shows its particle object for good, or for 3 s of scaled time. The shop
// lights its selected item and sparkles a bought upgrade with it.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;

class FireFXController : public Component {
  HF_COMPONENT(FireFXController, Component)
 public:
  static void reflect(Reflector& r);
  static constexpr float kOnceSeconds = 3.f;

  Ref<SceneObject> particle;  // the effect to show

  void ParticleOn(bool loop);
  void ParticleOff();
};

}  // namespace hf
