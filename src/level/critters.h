// The level's critters. CritterBehavior drives one: it walks forward while turning a little now and
// then, pauses, walks again, and when its lifetime runs out plays a death clip and is removed. From the
// moment its own Health reports it dead (bitten) it stands frozen where it is and the Health's death
// handling takes over; brought back, it carries on in the state it was in. CritterSpawner releases
// critters of random kinds around itself, a few at a time, while a game is being played. A spawner
// whose critters could hold a spawner that releases them again (a kind that holds the spawner, or a
// whole course) would copy itself without end: it is refused, with one line. And however the level
// is made, the objects of released critters alive at once in a run have a bound.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Animation;
class Health;
class SceneObject;
struct Template;

class CritterBehavior : public Component {
  HF_COMPONENT(CritterBehavior, Component)
 public:
  enum State { Walking = 1, Pausing = 2, Dying = 3 };
  static void reflect(Reflector& r);

  float moveTime = 1.f;
  float moveTimeRnd = 0.2f;
  float moveSpeed = 1.f;  // units a second along its own forward axis
  std::vector<std::string> moveAnims;
  float turnSpeed = 1.f;  // degrees a second about the up axis
  float maxTurnAngle = 30.f;
  float turnTargetChange = 2.f;
  float turnTargetChangeRnd = 0.5f;
  bool idles = true;
  float idleTime = 1.f;
  float idleTimeRnd = 0.2f;
  std::vector<std::string> idleAnims;
  float lifeTime = 10.f;  // seconds left; counts down
  float timeToPerish = 1.f;
  std::vector<std::string> deathAnims;

  // What the critter is doing, for tests and the inspector.
  int state() const { return myState; }
  float walkLength() const { return actualMoveTime; }
  float pauseLength() const { return targetIdleTime; }
  float turnAim() const { return targetTurnAngle; }
  float turnInterval() const { return turnTargetChangeAct; }
  bool isTurning() const { return turning; }

  void start() override;
  void update() override;

 private:
  float spread(float amount);  // uniform in [-amount, +amount]
  const std::string* pick(const std::vector<std::string>& clips);
  void crossFade(const std::vector<std::string>& clips);
  void chooseTurn();
  void startDying();

  int myState = Walking;
  bool justChangedStates = true;
  float timeToChange = 0.f;
  float actualMoveTime = 1.f;
  float targetTurnAngle = 0.f;
  float actualTurnAngle = 0.f;
  float turnTargetChangeAct = 2.f;
  float actualTurnChange = 0.f;
  bool turning = true;
  float targetIdleTime = 2.f;
  float actualIdleTime = 0.f;
  Ref<Animation> anim_;
  Ref<Health> health_;
  bool dying_ = false;
};

class CritterSpawner : public Component {
  HF_COMPONENT(CritterSpawner, Component)
 public:
  static void reflect(Reflector& r);

  std::vector<const Template*> critters;  // the kinds (skins), one picked at random each time
  float firstRelease = 1.f;  // seconds of play before the first
  float releaseEvery = 4.f;  // seconds between releases
  int maxAlive = 4;          // no release while this many of its critters live
  float radius = 3.f;        // released within this distance of the spawner

  // Objects of released critters, all spawners together, alive at once; past it nothing is released.
  static constexpr int kMaxLiveObjects = 20000;

  int alive() const;
  bool refused() const { return refused_; }
  // Objects of released critters alive now, all spawners together.
  static int liveObjects();
  static void resetStatics();

  void onEnable() override;

 private:
  // A chain of critter kinds that leads back to one already on it, when there is one: each holds a
  // spawner that releases the next.
  std::vector<const Template*> chainBackToItself() const;
  bool refuse();
  Routine release();
  std::vector<Ref<SceneObject>> released_;
  bool checked_ = false;
  bool refused_ = false;

  struct Live {
    Ref<SceneObject> critter;
    int objects;
  };
  static inline std::vector<Live> live_;  // every spawner's released critters
  static inline bool warnedFull_ = false;
};

}  // namespace hf
