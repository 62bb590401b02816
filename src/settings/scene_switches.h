// Small switches of scene objects by stored flag or by platform: XPToggleSceneObjects shows one of two
// objects as a flag in the preference store says (and can set the flag as a reward); XPRemove removes
// its object on the macOS desktop build, or everywhere but there.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;

class XPToggleSceneObjects : public Component {
  HF_COMPONENT(XPToggleSceneObjects, Component)
 public:
  static void reflect(Reflector& r);

  std::string playerPrefsName;
  Ref<SceneObject> objectA;  // shown while the flag is not set
  Ref<SceneObject> objectB;  // shown while the flag is set

  void DoToggle();
  void DoToggle(bool win);
  void RewardPlayer();
  void update() override;
};

class XPRemove : public Component {
  HF_COMPONENT(XPRemove, Component)
 public:
  enum class RemoveType { removeIfOSX = 0, removeIfMobile = 1 };
  static void reflect(Reflector& r);

  RemoveType removeType = RemoveType::removeIfOSX;
  void start() override;
};

}  // namespace hf
