// Moves its object along the waypoints given as its children tagged "Waypoint": an enemy through its
// character motor, anything else (a moving platform, a villager) as a kinematic body at `speed`. At
// each waypoint it rests `delay` seconds, then takes the next one by its path kind. It makes no
// decisions of its own about chasing: the enemy's AI switches it off and on.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class CharacterMotor;
class EnemyAI;
class Rigidbody;
class SceneObject;

class MoveToPoints : public Component {
  HF_COMPONENT(MoveToPoints, Component)
 public:
  enum class type { PlayOnce = 0, Loop = 1, PingPong = 2 };
  static void reflect(Reflector& r);

  float speed = 0.f;  // units a second, kinematic movers only
  float delay = 0.f;  // seconds of rest at each waypoint
  type movementType = type::PlayOnce;

  // What the follower is doing, for tests and the inspector.
  int currentWaypoint() const { return currentWp; }
  bool hasArrived() const { return arrived; }
  const std::vector<Ref<SceneObject>>& path() const { return waypoints; }

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void nextWaypoint();
  bool isEnemy() const { return enemyAI != nullptr; }

  int currentWp = 0;
  float arrivalTime = 0.f;
  bool forward = true;
  bool arrived = false;
  std::vector<Ref<SceneObject>> waypoints;
  Ref<CharacterMotor> characterMotor;
  Ref<EnemyAI> enemyAI;
  Ref<Rigidbody> body_;
};

}  // namespace hf
