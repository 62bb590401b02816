// The bite zone: a trigger volume at the creature's mouth that keeps the rigid bodies within reach, in
// the order they came in, each once. A person that comes within reach is swallowed at once. The bite
// and the poison spit both walk this list. The list changes only on entry and exit: a body destroyed
// or switched off inside the zone stays listed (destroyed, it reads as missing). The walks pass over a
// switched-off body: the pieces of a broken box that go back to their pool inside the zone (kinematic
// and off there) must not shield what comes into the jaws after them.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Rigidbody;

class BiteZoneTrigger : public Component {
  HF_COMPONENT(BiteZoneTrigger, Component)
 public:
  static void reflect(Reflector& r);

  std::vector<Ref<Rigidbody>> currentTarget;

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace hf
