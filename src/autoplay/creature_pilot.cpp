#include "autoplay/creature_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/flame.h"
#include "combat/go_invisible.h"
#include "combat/health.h"
#include "platform/core/engine.h"
#include "platform/input/on_screen_controls.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "player/bite_zone_trigger.h"
#include "player/creature_controls.h"
#include "player/my_character_controller.h"
#include "player/smack_object.h"

namespace hf {

namespace {

// How it plays; the times are seconds of game time unless they say otherwise.
constexpr double kLookRoundEvery = 0.25;  // a new look for the nearest body
constexpr float kKeepTargetBonus = 1.5f;  // metres a new body must be nearer by to take over
constexpr double kProgressEvery = 0.75;   // how often progress is measured
constexpr float kLeastMove = 0.3f;        // metres in that time that count as progress
constexpr int kStuckToGoRound = 3;        // measurements without progress before it goes round
constexpr double kGoRoundFor = 1.5;
constexpr double kGiveUpAfter = 6.0;      // no nearer in this long: the body is out of reach for now
constexpr double kGiveUpFor = 20.0;
constexpr double kLeaveBeatenFor = 15.0;  // a body that came back at once after its end
constexpr float kHeightReach = 4.f;      // metres above or below the creature a body may be
constexpr float kLedgeLook = 1.5f;        // how far ahead it looks for the ground
constexpr float kLedgeDrop = 3.f;         // a drop deeper than this ahead is a ledge it keeps from
constexpr float kPoisonReach = 4.f;       // a body this near is worth the poison cloud
constexpr float kEnemyNear = 15.f;        // an enemy this near makes invisibility worth it
constexpr double kTapSeconds = 0.2;       // how long a tapped button is held (real time)

Vec3 flat(Vec3 v) {
  v.y = 0.f;
  return v;
}

float yawOf(const Vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }

// What a player sees of an on-screen power: its button shows and is switched on.
bool ready(const OnScreenButton* b) { return b && b->shownEnabled(); }

// The name a press of that on-screen button goes by, or `fallback` when the level has none.
std::string nameOf(const OnScreenButton* b, const char* fallback) {
  return b && !b->buttonName.empty() ? b->buttonName : std::string(fallback);
}

}  // namespace

Vec2 CreaturePilot::cameraAxes(const Vec3& want, float cameraYaw) {
  // The creature's movement turns the axes by the camera's heading: undo that turn.
  const Quat space = glm::angleAxis(glm::radians(cameraYaw), axis::up);
  return {glm::dot(want, space * axis::right), glm::dot(want, space * axis::forward)};
}

Vec2 CreaturePilot::tankAxes(const Vec3& want, const Vec3& facing) {
  const float length = glm::length(flat(want));
  if (length < 1e-4f || glm::length(flat(facing)) < 1e-4f) return {0.f, 0.f};
  float turn = yawOf(want) - yawOf(facing);  // degrees, positive to the right
  while (turn > 180.f) turn -= 360.f;
  while (turn <= -180.f) turn += 360.f;
  const float h = std::clamp(turn / 25.f, -1.f, 1.f);
  // Far off its facing it turns on the spot rather than driving round in a circle.
  const float v = std::fabs(turn) < 50.f ? length : std::fabs(turn) < 100.f ? 0.3f * length : 0.f;
  return {h, std::min(v, 1.f)};
}

bool CreaturePilot::hurtable(const Health& h, const SceneObject& creature) const {
  if (!h.isActiveAndEnabled() || h.dead || !h.takeImpactDmg || h.currentHealth <= 0.f) return false;
  for (const SceneObject* o = &h.object(); o; o = o->parent())
    if (o == &creature) return false;  // the creature's own, or its companion's
  return true;
}

bool CreaturePilot::givenUp(const Health& h) const {
  const double now = engine_.time().time();
  for (const Gave& g : givenUp_)
    if (g.body.get() == &h && now < g.until) return true;
  return false;
}

void CreaturePilot::chooseTarget(SceneObject& creature) {
  const double now = engine_.time().time();
  std::erase_if(givenUp_, [now](const Gave& g) { return !g.body.get() || now >= g.until; });
  const Vec3 at = creature.transform().position();
  Health* best = nullptr;
  Health* bestGivenUp = nullptr;  // with nothing else left, one it gave up on is worth another go
  float bestDistance = std::numeric_limits<float>::infinity(), bestGivenUpDistance = bestDistance;
  for (Health* h : engine_.findObjectsOfType<Health>()) {
    if (!hurtable(*h, creature)) continue;
    const Vec3 to = h->transform().position() - at;
    if (std::fabs(to.y) > kHeightReach) continue;  // fallen off the world, or up where it cannot go
    float d = glm::length(flat(to));
    if (h == target_.get()) d -= kKeepTargetBonus;  // no dithering between two nearly as near
    if (givenUp(*h)) {
      if (d < bestGivenUpDistance) {
        bestGivenUpDistance = d;
        bestGivenUp = h;
      }
    } else if (d < bestDistance) {
      bestDistance = d;
      best = h;
    }
  }
  if (!best) best = bestGivenUp;
  if (best == target_.get()) return;
  target_ = best;
  targetHealth_ = best ? best->currentHealth : 0.f;
  sampledAt_ = -1;
  stuck_ = 0;
  detourUntil_ = -1;
}

bool CreaturePilot::inBiteZone(SceneObject& creature, const Health* only) const {
  const SmackObject* smack = creature.getComponent<SmackObject>();
  const BiteZoneTrigger* zone = smack ? smack->biteZoneTrigger.get() : nullptr;
  if (!zone) return false;
  // As the bite walks the zone: a destroyed or kinematic body shields the ones behind it.
  for (const Ref<Rigidbody>& entry : zone->currentTarget) {
    const Rigidbody* body = entry.get();
    if (body && !body->object().activeInHierarchy()) continue;  // switched off: neither hit nor a shield
    if (!body || body->isKinematic()) break;
    const Health* h = body->object().getComponent<Health>();
    if (h && hurtable(*h, creature) && (!only || h == only)) return true;
  }
  return false;
}

bool CreaturePilot::ledgeAhead(SceneObject& creature, const Vec3& way) const {
  PhysicsSystem* physics = engine_.system<PhysicsSystem>();
  if (!physics) return false;
  const Rigidbody* body = creature.getComponent<Rigidbody>();
  const Vec3 from = creature.transform().position() + way * kLedgeLook + axis::up;
  RaycastHit hit;
  return !physics->peekRaycast(from, -axis::up, 1.f + kLedgeDrop, hit, kDefaultRaycastLayers, QueryTriggers::Ignore,
                               body);
}

void CreaturePilot::watchProgress(const Vec3& at, float distance, std::vector<ScriptAction>& out) {
  const double now = engine_.time().time();
  if (sampledAt_ < 0) {
    sampledAt_ = now;
    sampledPos_ = at;
    sampledDistance_ = distance;
    bestDistance_ = distance;
    bestAt_ = now;
    return;
  }
  if (distance < bestDistance_ - kLeastMove) {
    bestDistance_ = distance;
    bestAt_ = now;
  }
  if (now - bestAt_ > kGiveUpAfter) {
    // It pushes the body about, circles it or cannot get to it: another one for a while.
    engine_.log().info("Autoplay: gives up on \"" + target_->object().name() + "\" for now");
    givenUp_.push_back({target_, now + kGiveUpFor});
    target_ = nullptr;
    sampledAt_ = -1;
    return;
  }
  if (now - sampledAt_ < kProgressEvery) return;
  const bool moved = glm::length(flat(at - sampledPos_)) >= kLeastMove;
  const bool nearer = sampledDistance_ - distance >= kLeastMove;
  sampledAt_ = now;
  sampledPos_ = at;
  sampledDistance_ = distance;
  if (moved || nearer) {
    stuck_ = 0;
    return;
  }
  // Blocked: jump over it, and after a few tries go round it.
  ++stuck_;
  tap("Jump", out);
  ++jumps_;
  if (stuck_ >= kStuckToGoRound) {
    detourUntil_ = now + kGoRoundFor;
    detourSide_ = -detourSide_;
    stuck_ = 0;
  }
}

void CreaturePilot::fly(SceneObject& creature, std::vector<ScriptAction>& out) {
  releaseTaps(out);
  const double now = engine_.time().time();
  if (now >= nextChoice_ || !target_.get() || !hurtable(*target_, creature)) {
    chooseTarget(creature);
    nextChoice_ = now + kLookRoundEvery;
    // Invisibility is worth it when an enemy is about; in a level without enemies, whenever ready.
    const Vec3 at = creature.transform().position();
    const std::vector<SceneObject*> enemies = engine_.findAllWithTag("Enemy");
    enemyNear_ = enemies.empty() || std::any_of(enemies.begin(), enemies.end(), [&](SceneObject* e) {
                   return glm::length(flat(e->transform().position() - at)) < kEnemyNear;
                 });
  }
  if (Health* t = target_.get()) {
    // A body that came straight back to full health (one that respawns where it fell) has been
    // beaten: on to the others for a while, as a player would.
    if (t->currentHealth > targetHealth_ + 1e-4f) {
      givenUp_.push_back({target_, now + kLeaveBeatenFor});
      chooseTarget(creature);
    }
  }
  if (Health* t = target_.get()) targetHealth_ = t->currentHealth;
  const Vec3 at = creature.transform().position();
  Health* target = target_.get();
  const Vec3 to = target ? flat(target->transform().position() - at) : Vec3(0.f);
  const float distance = glm::length(to);
  // Anything in the jaws is worth a bite; the creature stops only for the body it is after.
  const bool inReach = target && inBiteZone(creature, target);
  if (SmackObject* smack = creature.getComponent<SmackObject>();
      smack && !smack->isBiting && inBiteZone(creature, nullptr)) {
    const OnScreenButton* b = smack->biteButton.get();
    if (!b || ready(b)) tap(nameOf(b, "Bite"), out);
  }
  if (const Flame* flame = creature.getComponent<Flame>();
      flame && !flame->isFlaming && ready(flame->flameButton.get()) && target && distance < kPoisonReach)
    tap(nameOf(flame->flameButton.get(), "Poison"), out);
  if (const GoInvisible* hide = creature.getComponent<GoInvisible>();
      hide && enemyNear_ && !GoInvisible::isInvisible && ready(hide->invisibleButton.get()))
    tap(nameOf(hide->invisibleButton.get(), "Invisible"), out);

  Vec3 want(0.f);
  if (target && !inReach && distance > 1e-3f) {
    want = to / distance;
    if (now < detourUntil_) want = glm::normalize(want * 0.3f + glm::cross(axis::up, want) * detourSide_);
    // Slower on the last metres, so the jaws close on the body rather than shove it away.
    want *= std::clamp(distance / 2.5f, 0.5f, 1.f);
    if (ledgeAhead(creature, glm::normalize(want))) {
      // No ground that way (the edge of the level): the body is beyond reach for now.
      engine_.log().info("Autoplay: no ground toward \"" + target->object().name() + "\"; gives up on it for now");
      givenUp_.push_back({target_, now + kGiveUpFor});
      target_ = nullptr;
      want = Vec3(0.f);
    } else {
      watchProgress(at, distance, out);
    }
  } else {
    sampledAt_ = -1;  // biting, or nothing to chase: no progress to measure
  }
  heading_ = glm::length(want) > 0.f ? glm::normalize(want) : Vec3(0.f);
  steer(creature, want, out);
}

void CreaturePilot::steer(SceneObject& creature, const Vec3& want, std::vector<ScriptAction>& out) {
  const SteeringChoice* choice = creature.getComponent<SteeringChoice>();
  const MyCharacterController* tankController = creature.getComponent<MyCharacterController>();
  const bool tank = choice ? choice->steering() == SteeringChoice::Steering::Tank
                           : tankController && tankController->enabled();
  Vec2 axes(0.f);
  if (glm::length(want) > 0.f) {
    if (tank) {
      axes = tankAxes(want, flat(creature.transform().forward()));
    } else {
      const SceneObject* cam = engine_.findWithTag("MainCamera");
      axes = cameraAxes(want, cam ? cam->transform().eulerAngles().y : 0.f);
    }
  }
  setAxis("Horizontal", axes.x, out);
  setAxis("Vertical", axes.y, out);
}

void CreaturePilot::setAxis(const std::string& name, float value, std::vector<ScriptAction>& out) {
  // In steps of 0.05, sent when they change: a stick, not a stream of events.
  const float q = std::round(std::clamp(value, -1.f, 1.f) * 20.f) / 20.f;
  float& last = name == "Horizontal" ? axisH_ : axisV_;
  if (q == last) return;
  last = q;
  ScriptAction a;
  a.kind = ScriptAction::Kind::Axis;
  a.name = name;
  a.value = q;
  out.push_back(std::move(a));
}

void CreaturePilot::tap(const std::string& button, std::vector<ScriptAction>& out) {
  for (const Held& h : held_)
    if (h.button == button) return;
  ScriptAction a;
  a.kind = ScriptAction::Kind::Press;
  a.name = button;
  out.push_back(std::move(a));
  held_.push_back({button, engine_.time().unscaledTime() + kTapSeconds});
}

void CreaturePilot::releaseTaps(std::vector<ScriptAction>& out) {
  const double now = engine_.time().unscaledTime();
  std::erase_if(held_, [&](const Held& h) {
    if (now < h.releaseAt - 1e-9) return false;
    ScriptAction a;
    a.kind = ScriptAction::Kind::Release;
    a.name = h.button;
    out.push_back(std::move(a));
    return true;
  });
}

void CreaturePilot::letGo(std::vector<ScriptAction>& out) {
  for (Held& h : held_) h.releaseAt = 0;
  releaseTaps(out);
  setAxis("Horizontal", 0.f, out);
  setAxis("Vertical", 0.f, out);
  target_ = nullptr;
  sampledAt_ = -1;
  nextChoice_ = -1;
}

}  // namespace hf
