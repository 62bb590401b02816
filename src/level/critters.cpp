/*
 * Moves small creatures about and releases them around a spawner. CritterBehavior is a state
 * machine run from update: it walks and turns, pauses if allowed, and dies when its lifeTime runs
 * out. CritterSpawner runs one endless routine that releases at most one critter a pass, held back
 * by its own maxAlive and by a limit on objects counted over the shared live_ list. Before it
 * starts, it checks that its critters do not lead back to themselves through spawners they hold,
 * since such a chain would breed without end.
 */
#include "level/critters.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/core/scene_manager.h"
#include "platform/core/template.h"
#include "platform/core/template_contents.h"

namespace hf {

void CritterBehavior::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("moveTime", &CritterBehavior::moveTime)
      .field("moveTimeRnd", &CritterBehavior::moveTimeRnd)
      .field("moveSpeed", &CritterBehavior::moveSpeed)
      .field("moveAnims", &CritterBehavior::moveAnims)
      .field("turnSpeed", &CritterBehavior::turnSpeed)
      .field("maxTurnAngle", &CritterBehavior::maxTurnAngle)
      .field("turnTargetChange", &CritterBehavior::turnTargetChange)
      .field("turnTargetChangeRnd", &CritterBehavior::turnTargetChangeRnd)
      .field("idles", &CritterBehavior::idles)
      .field("idleTime", &CritterBehavior::idleTime)
      .field("idleTimeRnd", &CritterBehavior::idleTimeRnd)
      .field("idleAnims", &CritterBehavior::idleAnims)
      .field("lifeTime", &CritterBehavior::lifeTime)
      .field("timeToPerish", &CritterBehavior::timeToPerish)
      .field("deathAnims", &CritterBehavior::deathAnims);
}

void CritterBehavior::start() {
  anim_ = getComponent<Animation>();
  health_ = getComponent<Health>();
}

// Used as base plus spread: a time of 10 with an amount of 2 comes out between 8 and 12.
float CritterBehavior::spread(float amount) { return engine().random().range(-amount, amount); }

// The upper end of the integer range must be left out: three clips need an index of 0 to 2. The
// pointer leads into the caller's vector, so it is good only while that vector is unchanged.
const std::string* CritterBehavior::pick(const std::vector<std::string>& clips) {
  if (clips.empty()) return nullptr;
  return &clips[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(clips.size())))];
}

// The clip is drawn before the Animation is looked for, so a creature without one uses up the same
// random numbers.
void CritterBehavior::crossFade(const std::vector<std::string>& clips) {
  const std::string* clip = pick(clips);
  if (Animation* a = anim_.get(); a && clip) a->crossFade(*clip);
}

// Draws a new angle to the left or right and how long to keep to it. The angle counts from the
// present facing, so the turned amount starts again at 0, even if the last turn was not finished.
void CritterBehavior::chooseTurn() {
  turnTargetChangeAct = turnTargetChange + spread(turnTargetChangeRnd);
  targetTurnAngle = spread(maxTurnAngle);
  actualTurnAngle = 0.f;
  actualTurnChange = 0.f;
  turning = true;
}

// Called once, on the step into Dying; the object stays for timeToPerish seconds so that the death
// clip can be seen.
void CritterBehavior::startDying() {
  crossFade(deathAnims);
  engine().destroy(object(), timeToPerish);
}

void CritterBehavior::update() {
  if (const Health* h = health_.get(); h && h->dead) return;  // bitten: the Health's death handling runs
  const float dt = time().deltaTime();
  lifeTime -= dt;
  // Once below zero, lifeTime never rises again here, so each later frame ends in this branch and
  // the creature neither walks nor turns.
  if (lifeTime < 0.f) {
    if (myState != Dying) {
      myState = Dying;
      startDying();
    }
    timeToChange += dt;
    return;
  }
  if (myState == Walking) {
    // justChangedStates marks the first frame of a state, where its clip and times are drawn once
    // instead of every frame.
    if (justChangedStates) {
      justChangedStates = false;
      if (!moveAnims.empty()) {
        actualMoveTime = moveTime + spread(moveTimeRnd);
        crossFade(moveAnims);
      }
      actualTurnChange = 0.f;
      chooseTurn();
    }
    actualTurnChange += dt;
    if (actualTurnChange > turnTargetChangeAct) chooseTurn();
    if (turning) {
      // The step takes the sign of the target and the turn ends once it is passed, so it can
      // overshoot by up to one step. With a target of -12, a turnSpeed of 50 and frames of 0.1
      // seconds, the angle goes -5, -10, -15 and stops there.
      const float step = (targetTurnAngle < 0.f ? -turnSpeed : turnSpeed) * dt;
      transform().rotate({0.f, step, 0.f}, Space::Self);
      actualTurnAngle += step;
      if ((targetTurnAngle < 0.f && actualTurnAngle < targetTurnAngle) ||
          (targetTurnAngle >= 0.f && actualTurnAngle > targetTurnAngle))
        turning = false;
    }
    // Moves along the creature's own forward axis after the turn, so the path bends with the
    // facing.
    transform().translate({0.f, 0.f, moveSpeed * dt}, Space::Self);
    // Without idles the creature walks until its lifeTime ends. The pause begins in this same
    // frame, as the next block tests myState afresh; the way back to walking takes effect a frame
    // later.
    if (timeToChange > actualMoveTime && idles) {
      myState = Pausing;
      justChangedStates = true;
      timeToChange = 0.f;
      turning = false;
    }
  }
  if (myState == Pausing) {
    if (justChangedStates) {
      justChangedStates = false;
      crossFade(idleAnims);
      targetIdleTime = idleTime + spread(idleTimeRnd);
      actualIdleTime = 0.f;
    }
    actualIdleTime += dt;
    if (actualIdleTime > targetIdleTime) {
      myState = Walking;
      justChangedStates = true;
      timeToChange = 0.f;
    }
  }
  timeToChange += dt;
}

void CritterSpawner::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("critters", &CritterSpawner::critters)
      .field("firstRelease", &CritterSpawner::firstRelease)
      .field("releaseEvery", &CritterSpawner::releaseEvery)
      .field("maxAlive", &CritterSpawner::maxAlive)
      .field("radius", &CritterSpawner::radius);
}

// Drops the entries whose critter is gone, then adds up the object counts noted at release.
// Critters of 12, 12 and 5 objects make 29; each counts in full until its root is gone.
int CritterSpawner::liveObjects() {
  std::erase_if(live_, [](const Live& l) { return !l.critter; });
  int n = 0;
  for (const Live& l : live_) n += l.objects;
  return n;
}

void CritterSpawner::resetStatics() {
  live_.clear();
  warnedFull_ = false;
}

// Returns the path to the first loop found, with the repeated template at its end, or an empty
// list. If A holds a spawner of B and B one of A, the chain grows to A, B and then A again.
// Templates in done were searched to the bottom already, which keeps shared kinds from being
// walked twice.
std::vector<const Template*> CritterSpawner::chainBackToItself() const {
  SceneManager& scenes = engine().scenes();
  std::vector<const Template*> chain, done;  // on the way down; known to lead nowhere back
  std::vector<const Template*> found;
  // Depth first along "holds a spawner that releases"; the kinds are few, so recursion is shallow.
  const std::function<bool(const Template*)> visit = [&](const Template* t) {
    if (std::find(chain.begin(), chain.end(), t) != chain.end()) {
      chain.push_back(t);
      return true;
    }
    if (std::find(done.begin(), done.end(), t) != done.end()) return false;
    chain.push_back(t);
    for (const Template* next : templatesNamedIn(scenes, *t, CritterSpawner::kTypeName, "critters"))
      if (visit(next)) return true;
    chain.pop_back();
    done.push_back(t);
    return false;
  };
  for (const Template* kind : critters)
    if (kind && visit(kind)) return chain;
  return {};
}

// The search runs once and its answer is kept, so the error is logged once; a change to critters
// after that is not looked at again.
bool CritterSpawner::refuse() {
  if (checked_) return refused_;
  checked_ = true;
  const std::vector<const Template*> chain = chainBackToItself();
  if (chain.empty()) return false;
  refused_ = true;
  std::string names;
  for (const Template* t : chain) names += (names.empty() ? "\"" : " > \"") + t->name + "\"";
  engine().log().error("CritterSpawner on \"" + object().path() + "\" releases nothing: its critters hold a spawner that " +
                       "releases them again, without end (" + names + ")");
  return true;
}

int CritterSpawner::alive() const {
  int n = 0;
  for (const auto& c : released_) n += c ? 1 : 0;
  return n;
}

// released_ is not cleared here, so critters from before a switch off and on still count towards
// maxAlive.
void CritterSpawner::onEnable() {
  if (!refuse()) startRoutine(release());
}

Routine CritterSpawner::release() {
  co_await WaitForSeconds{firstRelease};
  for (;;) {
    std::erase_if(released_, [](const Ref<SceneObject>& c) { return !c; });
    // Until the game has started, or while maxAlive is reached, the pass releases nothing and the
    // loop just waits again.
    if (GameManager::hasGameStarted && !critters.empty() && alive() < maxAlive) {
      Random& random = engine().random();
      const Template* kind = critters[static_cast<std::size_t>(random.range(0, static_cast<int>(critters.size())))];
      // The square root spreads the points evenly over the disc; a plain draw would crowd them at
      // the centre. With a radius of 10, a draw of 0.25 gives a distance of 5, and the circle
      // within 5 holds a quarter of the area.
      const float angle = random.range(0.f, 6.2831853f), distance = radius * std::sqrt(random.value());
      const Vec3 at = transform().position() + Vec3(std::cos(angle) * distance, 0.f, std::sin(angle) * distance);
      const Quat facing = quatFromEulerDegrees({0.f, random.range(0.f, 360.f), 0.f});
      const int objects = kind ? objectsInCopy(engine().scenes(), *kind) : 0;
      // The whole copy is counted before it is made, so a critter that would pass the limit is not
      // released at all. The warning comes once, until resetStatics clears its flag.
      if (kind && liveObjects() + objects > kMaxLiveObjects) {
        if (!warnedFull_)
          engine().log().warning("CritterSpawner: " + std::to_string(kMaxLiveObjects) + " objects of critters are alive; " +
                                 "no more are released until some are gone");
        warnedFull_ = true;
      } else if (kind) {
        // Only a copy that was really made enters the two lists: released_ for this spawner's
        // maxAlive, live_ for the shared limit.
        if (SceneObject* critter = engine().instantiate(*kind, at, facing)) {
          released_.emplace_back(critter);
          live_.push_back({critter, objects});
        }
      }
    }
    // The floor of 0.05 seconds keeps a releaseEvery of zero or less from running passes with no
    // real wait between them.
    co_await WaitForSeconds{std::max(releaseEvery, 0.05f)};
  }
}

}  // namespace hf
