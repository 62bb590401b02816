// The creature's poison spit: locked at the start of every game, unlocked by the creature stats at
// level 3, which brings up its on-screen button. `isFlaming` is true from a press until the cloud ends.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class OnScreenButton;
class SceneObject;
class XPLoadData;

class Flame : public Component {
  HF_COMPONENT(Flame, Component)
 public:
  static void reflect(Reflector& r);

  Ref<OnScreenButton> flameButton;  // its object is inactive until the unlock
  Ref<SceneObject> flame;   // the visible poison cloud
  bool isFlaming = false;
  Ref<XPLoadData> loadData;  // the poison item's duration, cooldown and damage

  // Unlocks the spit: shows the poison button and makes it usable.
  void SetButtonActive();
};

}  // namespace hf
