// Turns a trigger volume into flags its owner polls (an enemy's sight and attack volumes, a coin's
// pick-up radius): whether a body with one of the wanted tags is inside, and which one. It does not
// act on what it sees.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;

class TriggerParent : public Component {
  HF_COMPONENT(TriggerParent, Component)
 public:
  static void reflect(Reflector& r);

  std::vector<std::string> tagsToCheck;  // the tags that count; empty: every body counts as colliding
  bool collided = false;                 // a body with a wanted tag is inside
  bool colliding = false;                // a counted body is inside
  Ref<SceneObject> hitObject;            // the counted body's object

  void awake() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace hf
