/*
 * Turns and animates a figure whose movement along its path is done by MoveToPoints on the same
 * object. update() decides whether it is walking and picks the clip; fixedUpdate() relies on that
 * answer to turn the body toward the current waypoint.
 */
#include "level/villagers.h"

#include <cmath>

#include "level/move_to_points.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/rigidbody.h"
#include "player/eat_person.h"

namespace hf {

void Villager::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("animation", &Villager::animation)
      .field("walkClip", &Villager::walkClip)
      .field("idleClip", &Villager::idleClip)
      .field("turnSpeed", &Villager::turnSpeed);
}

void Villager::start() {
  path_ = getComponent<MoveToPoints>();
  body_ = getComponent<Rigidbody>();
  eaten_ = getComponent<EatPerson>();
}

void Villager::update() {
  MoveToPoints* path = path_.get();
  if (const EatPerson* e = eaten_.get(); e && e->eaten()) {
    if (path) path->setEnabled(false);  // it rides in the creature's jaw now
    walking_ = false;
    setEnabled(false);
    return;
  }
  walking_ = path && path->enabled() && !path->hasArrived() && !path->path().empty();
  if (Animation* a = animation.get()) a->crossFade(walking_ ? walkClip : idleClip);
}

void Villager::fixedUpdate() {
  MoveToPoints* path = path_.get();
  Rigidbody* body = body_.get();
  if (!walking_ || !path || !body) return;
  const int i = path->currentWaypoint();
  // A play-once path that has ended leaves its index one past the last waypoint, and walking_ may
  // still be true until the next update().
  if (i < 0 || i >= static_cast<int>(path->path().size())) return;
  const SceneObject* wp = path->path()[static_cast<std::size_t>(i)].get();
  if (!wp) return;
  Vec3 way = wp->transform().position() - body->position();
  way.y = 0.f;
  if (glm::length(way) < 1e-3f) return;
  // Yaw is measured from +z toward +x: a way of (0, 0, 1) gives 0 degrees, (1, 0, 0) gives 90.
  const float yaw = glm::degrees(std::atan2(way.x, way.z));
  const Quat want = quatFromEulerDegrees({0.f, yaw, 0.f});
  body->moveRotation(glm::slerp(body->rotation(), want, std::min(turnSpeed * time().deltaTime(), 1.f)));
}

}  // namespace hf
