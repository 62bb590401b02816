#include "level/move_to_points.h"

#include "level/enemy_ai.h"
#include "level/level_codecs.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/character_motor.h"
#include "platform/physics/rigidbody.h"

namespace hf {

void MoveToPoints::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("speed", &MoveToPoints::speed).field("delay", &MoveToPoints::delay).field("movementType", &MoveToPoints::movementType);
}

void MoveToPoints::awake() {
  if (!object().compareTag("Enemy")) {
    Rigidbody* body = getComponent<Rigidbody>();
    if (!body) body = object().addComponent<Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    body->setInterpolation(RigidbodyInterpolation::Interpolate);
    body_ = body;
  } else {
    characterMotor = getComponent<CharacterMotor>();
    enemyAI = getComponent<EnemyAI>();
  }
  std::vector<SceneObject*> found;
  for (const auto& child : object().children())
    if (child->compareTag("Waypoint")) found.push_back(child.get());
  // Loose from their parent, the waypoints stay where they are in the world while it moves.
  for (SceneObject* w : found) {
    w->setParent(nullptr, true);
    waypoints.emplace_back(w);
  }
  if (waypoints.empty())
    engine().log().error("No waypoints found for 'MoveToPoints' script on '" + object().name() +
                         "': add waypoints as child objects tagged 'Waypoint'");
}

void MoveToPoints::nextWaypoint() {
  const int n = static_cast<int>(waypoints.size());
  const int i = currentWp;
  switch (movementType) {
    case type::PlayOnce:
      currentWp = i + 1;
      if (currentWp == n) setEnabled(false);  // the path is over
      break;
    case type::Loop:
      currentWp = i == n - 1 ? 0 : i + 1;
      break;
    case type::PingPong:
      if (n == 1) break;  // one waypoint: the follower keeps to it
      if (i == n - 1) {
        forward = false;
        currentWp = i - 1;
      } else if (i == 0) {
        forward = true;
        currentWp = i + 1;
      } else {
        currentWp = forward ? i + 1 : i - 1;
      }
      break;
  }
}

void MoveToPoints::update() {
  if (waypoints.empty()) return;
  EnemyAI* ai = enemyAI.get();
  // A dead enemy (its Health switches the AI off until it comes back) walks no path.
  if (isEnemy() && !ai->enabled()) return;
  const int n = static_cast<int>(waypoints.size());
  // A finished one-way path that is switched on again (the AI does so whenever it is not chasing)
  // goes back to its last waypoint and rests there.
  if (currentWp >= n) {
    currentWp = n - 1;
    arrived = false;
  }
  SceneObject* wp = waypoints[static_cast<std::size_t>(currentWp)].get();
  if (!wp) return;
  const double now = time().time();
  if (arrived) {
    if (now > static_cast<double>(arrivalTime) + delay) {
      nextWaypoint();
      arrived = false;
    }
  } else {
    Vec3 offset = wp->transform().position() - transform().position();
    if (isEnemy() && ai->ignoreY) offset.y = 0.f;  // the enemy's path keeps to the flat
    if (glm::length(offset) < 0.3f) {
      arrivalTime = static_cast<float>(now);
      arrived = true;
    }
  }
  if (!isEnemy() || currentWp >= n) return;
  Animator* animator = ai->animatorController.get();
  if (!arrived) {
    if (CharacterMotor* motor = characterMotor.get())
      motor->moveTo(waypoints[static_cast<std::size_t>(currentWp)]->transform().position(), ai->acceleration, 0.1f, ai->ignoreY);
    if (animator) animator->setBool("Moving", true);
  } else if (animator) {
    animator->setBool("Moving", false);
  }
}

void MoveToPoints::fixedUpdate() {
  if (isEnemy() || arrived || waypoints.empty() || currentWp >= static_cast<int>(waypoints.size())) return;
  Rigidbody* body = body_.get();
  SceneObject* wp = waypoints[static_cast<std::size_t>(currentWp)].get();
  if (!body || !wp) return;
  const Vec3 from = body->position();
  const Vec3 to = wp->transform().position() - from;
  const float len = glm::length(to);
  if (len < 1e-6f) return;
  body->movePosition(from + to / len * speed * time().deltaTime());
}

}  // namespace hf
