// The creature's bite and smack. This holds what the game flow and the attacks of others need of it:
// whether a bite is running (a biting creature takes no damage from attacks) and the reset that a
// continued game does.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class OnScreenButton;

class SmackObject : public Component {
  HF_COMPONENT(SmackObject, Component)
 public:
  static void reflect(Reflector& r);

  Ref<OnScreenButton> biteButton;  // switched off while a bite runs
  bool isBiting = false;

  // No bite in progress, bite button on again (a continued game).
  void ResetStuff();
};

}  // namespace hf
