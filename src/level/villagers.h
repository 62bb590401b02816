// A villager on its way round the village: it walks its path (MoveToPoints), faces where it is going,
// plays its walk clip while it moves and its idle clip while it rests at a waypoint. Swallowed by the
// creature, it walks no more.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Animation;
class EatPerson;
class MoveToPoints;
class Rigidbody;

class Villager : public Component {
  HF_COMPONENT(Villager, Component)
 public:
  static void reflect(Reflector& r);

  Ref<Animation> animation;
  std::string walkClip = "walk";
  std::string idleClip = "idle";
  float turnSpeed = 4.f;  // share a second of the turn toward its way

  bool walking() const { return walking_; }

  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  Ref<MoveToPoints> path_;
  Ref<Rigidbody> body_;
  Ref<EatPerson> eaten_;
  bool walking_ = false;
};

}  // namespace hf
