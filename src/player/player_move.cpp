/*
 * Moves the creature in two halves that share state. update reads input, runs the jump logic and
 * stores a target point with the acceleration, braking and turning rates; fixedUpdate refreshes
 * the ground state and hands those values to the character motor. grounded links them: floorCheck
 * sets it in the physics step, jumpLogic reads it on the next frame, and Jump clears it at once.
 */
#include "player/player_move.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/deal_damage.h"
#include "gameflow/game_audio.h"
#include "gameflow/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/physics/character_motor.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace hf {

namespace {
// No jump press is waiting. The press time is in seconds of scaled time since the app started, and a
// level waits behind its start panel at a time scale near 0, so "0" would read as a press made just
// now in the first game of a run and jump the creature by itself when the game starts.
constexpr float kNoPress = -std::numeric_limits<float>::infinity();
}  // namespace

void PlayerMove::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("sidescroller", &PlayerMove::sidescroller)
      .field("mainCam", &PlayerMove::mainCam)
      .field("floorChecks", &PlayerMove::floorChecks)
      .field("animator", &PlayerMove::animator)
      .field("jumpSound", &PlayerMove::jumpSound)
      .field("landSound", &PlayerMove::landSound)
      .field("accel", &PlayerMove::accel)
      .field("airAccel", &PlayerMove::airAccel)
      .field("decel", &PlayerMove::decel)
      .field("airDecel", &PlayerMove::airDecel)
      .field("rotateSpeed", &PlayerMove::rotateSpeed)
      .field("airRotateSpeed", &PlayerMove::airRotateSpeed)
      .field("maxSpeed", &PlayerMove::maxSpeed)
      .field("slopeLimit", &PlayerMove::slopeLimit)
      .field("slideAmount", &PlayerMove::slideAmount)
      .field("movingPlatformFriction", &PlayerMove::movingPlatformFriction)
      .field("jumpForce", &PlayerMove::jumpForce)
      .field("secondJumpForce", &PlayerMove::secondJumpForce)
      .field("thirdJumpForce", &PlayerMove::thirdJumpForce)
      .field("jumpDelay", &PlayerMove::jumpDelay)
      .field("jumpLeniancy", &PlayerMove::jumpLeniancy)
      .field("onEnemyBounce", &PlayerMove::onEnemyBounce)
      .field("isMobile", &PlayerMove::isMobile)
      .field("joyAxis", &PlayerMove::joyAxis)
      .field("trex", &PlayerMove::trex);
  r.method("JumpPressed", &PlayerMove::JumpPressed).method("JumpUnPressed", &PlayerMove::JumpUnPressed);
}

void PlayerMove::awake() {
  Engine& e = engine();
  airPressTime = kNoPress;
  if (const InputSystem* input = e.system<InputSystem>(); input && input->isMobilePlatform()) isMobile = true;
  if (!floorChecks.get()) {
    SceneObject& checks = e.createObject("FloorChecks", &object());
    e.createObject("Check1", &checks);
    floorChecks = &checks;
    e.log().warning("No 'floorChecks' assigned to PlayerMove script, so a single floorcheck has been created");
  }
  if (!object().compareTag("Player")) {
    object().setTag("Player");
    e.log().warning("PlayerMove script assigned to object without the tag 'Player', tag has been assigned automatically");
  }
  mainCam = e.findWithTag("MainCamera");
  dealDamage = getComponent<DealDamage>();
  characterMotor = getComponent<CharacterMotor>();
  body_ = getComponent<Rigidbody>();
  source_ = getComponent<AudioSource>();
  // Only the first solid collider on this object is kept; triggers are passed over because their
  // size says nothing about where the feet are.
  for (Collider* c : object().getComponents<Collider>())
    if (!c->isTrigger() && !collider_.get()) collider_ = c;
  floorCheckers.clear();
  // The list is taken once, so points added under floorChecks later are not cast from.
  for (const auto& child : floorChecks->children()) floorCheckers.emplace_back(child.get());
  startRoutine(bleat());
}

Routine PlayerMove::bleat() {
  for (;;) {
    // The wait comes before the sound, so nothing bleats at the moment of creation, and each pass
    // draws a new delay.
    co_await WaitForSeconds{static_cast<float>(engine().random().range(4, 10))};
    playAudioEvent(engine(), "Bleat");
  }
}

void PlayerMove::update() {
  if (!GameManager::hasGameStarted) return;
  // Runs before the rates are chosen: a jump clears grounded, so the air values below already
  // apply in the frame of the jump.
  jumpLogic();
  curAccel = grounded ? accel : airAccel;
  curDecel = grounded ? decel : airDecel;
  curRotateSpeed = grounded ? rotateSpeed : airRotateSpeed;

  const SceneObject* cam = mainCam.get();
  // Only the camera's yaw is used. Its pitch would tilt the target point into or away from the
  // ground. Without a camera the heading is 0 and input follows the world axes.
  const float heading = cam ? cam->transform().eulerAngles().y : 0.f;
  screenMovementSpace = glm::angleAxis(glm::radians(heading), axis::up);
  screenMovementForward = screenMovementSpace * axis::forward;
  screenMovementRight = screenMovementSpace * axis::right;

  float h = 0.f, v = 0.f;
  if (isMobile) {
    h = joyAxis.x;
    v = joyAxis.y;
  } else if (const InputSystem* input = engine().system<InputSystem>()) {
    h = input->getAxisRaw("Horizontal");
    v = input->getAxisRaw("Vertical");
  }
  direction = sidescroller ? axis::right * h : screenMovementForward * v + screenMovementRight * h;
  // Despite its name this is a world position, the point to move toward. With no input it is the
  // creature's own position. Input of 1 on both axes puts it about 1.41 units away, since
  // direction is not normalized.
  moveDirection = transform().position() + direction;
}

void PlayerMove::fixedUpdate() {
  // Must come before the motor calls, because it also refreshes movingObjSpeed, which raises the
  // speed limit below. On a floor moving at 3, a maxSpeed of 9 becomes 12, so being carried does
  // not count as overspeed.
  grounded = floorCheck();
  CharacterMotor* motor = characterMotor.get();
  if (!motor) return;
  motor->moveTo(moveDirection, curAccel, 0.01f);
  if (rotateSpeed != 0.f && direction != Vec3(0.f)) motor->rotateToDirection(moveDirection, curRotateSpeed * 5.f);
  motor->manageSpeed(curDecel, maxSpeed + glm::length(movingObjSpeed));
  if (Animator* a = animator.get()) {
    a->setFloat("DistanceToTarget", motor->distanceToTarget());
    a->setBool("Grounded", grounded);
    const Rigidbody* body = motor->body();
    a->setFloat("YVelocity", body ? body->velocity().y : 0.f);
  }
}

// Casts down from each checker until one hits; that first hit alone decides slope, bounce and
// carrying, so their forces are applied at most once per step. movingObjSpeed is cleared first so
// that no early return leaves an old floor's speed behind.
bool PlayerMove::floorCheck() {
  movingObjSpeed = Vec3(0.f);
  if (leftGroundByJump_) {
    // Used up here, so a jump hides the ground for a single check.
    leftGroundByJump_ = false;
    return false;
  }
  PhysicsSystem* physics = engine().system<PhysicsSystem>();
  Rigidbody* body = body_.get();
  if (!physics || !body) return false;
  const Collider* own = collider_.get();
  // Half the shape's height plus a 0.05 margin. A shape 2 units tall gives a ray of 1.05, which
  // from a checker at its centre ends just below the feet.
  const float reach = (own ? own->bounds().extents.y : 0.5f) + 0.05f;
  for (const Ref<SceneObject>& checker : floorCheckers) {
    const SceneObject* from = checker.get();
    if (!from) continue;
    RaycastHit hit;
    // Triggers and the creature's own shapes never count as floor.
    if (!physics->raycast(from->transform().position(), -axis::up, reach, hit, kDefaultRaycastLayers,
                          QueryTriggers::Ignore, body))
      continue;
    SceneObject& floor = *hit.object;
    // The angle between the floor's normal and straight up: a dot product of 1 is level ground,
    // 0.766 about 40 degrees. The clamp matters because rounding can push the dot product just
    // past 1, where acos returns NaN.
    slope = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(hit.normal), axis::up), -1.f, 1.f)));
    if (slope > slopeLimit && !floor.compareTag("Pushable")) body->addForce({0.f, -slideAmount, 0.f}, ForceMode::Force);
    if (floor.compareTag("Enemy") && body->velocity().y < 0.f) {
      SceneObject* enemy = &floor;
      if (hit.rigidbody) enemy = &hit.rigidbody->object();
      enemyAI = nullptr;
      // The shape that was hit may be a child of the enemy, so both its object and the rigidbody's
      // object are searched, the hit one first. The first component with the method wins, and a
      // second pass over the same object cannot replace it.
      for (SceneObject* o : {&floor, enemy})
        for (const auto& c : o->components())
          if (!enemyAI.get() && c->typeInfo().method("BouncedOn")) enemyAI = c.get();
      if (Component* ai = enemyAI.get()) ai->call("BouncedOn");
      onEnemyBounce += 1;
      if (DealDamage* dd = dealDamage.get()) dd->Attack(floor, 1.f, 0.f, 0.f);
    } else {
      onEnemyBounce = 0;
    }
    if (floor.compareTag("MovingPlatform") || floor.compareTag("Pushable")) {
      // Vertical speed is left out, so a rising floor adds no upward push. A floor moving at 3
      // with friction 7.7 and a step of 0.02 s adds about 0.46 to the velocity in that step.
      if (const Rigidbody* under = hit.rigidbody) movingObjSpeed = {under->velocity().x, 0.f, under->velocity().z};
      body->addForce(movingObjSpeed * movingPlatformFriction * time().fixedDeltaTime(), ForceMode::VelocityChange);
    }
    return true;
  }
  return false;
}

// Standing on level ground with no input: the creature stops instead of creeping.
void PlayerMove::onCollisionStay(const Collision& c) {
  // Tagged floors are left alone: zeroing the velocity on a "MovingPlatform" or "Pushable" would
  // cancel the push floorCheck gives there.
  if (!c.collider || !c.collider->object().compareTag("Untagged")) return;
  if (!grounded || direction != Vec3(0.f) || slope >= slopeLimit) return;
  if (Rigidbody* body = body_.get(); body && glm::length(body->velocity()) < 2.f) body->setVelocity(Vec3(0.f));
}

// Tracks time on the ground, plays the landing sound, then decides whether a jump starts. A jump
// needs ground below slopeLimit plus a press in this frame, a held JumpPressed, or a press recent
// enough to fall within the leniency.
void PlayerMove::jumpLogic() {
  const float now = static_cast<float>(time().time());
  const Rigidbody* body = body_.get();
  const float vy = body ? body->velocity().y : 0.f;
  if (grounded) {
    groundedCount += time().deltaTime();
    AudioSource* source = source_.get();
    // Limits the landing sound to the first 0.25 s on the ground. The test against 0 skips frames
    // in which no time has passed.
    if (groundedCount < 0.25f && groundedCount != 0.f && source && !source->isPlaying() && !landSound.empty() &&
        vy < 1.f) {
      // A harder landing is louder: a vertical speed of -10 gives a volume of 0.25.
      source->volume = std::fabs(vy) / 40.f;
      source->clip = landSound;
      source->play();
    }
  } else {
    groundedCount = 0.f;
  }

  const InputSystem* input = engine().system<InputSystem>();
  const bool pressed = input && input->getButtonDown("Jump");
  const bool held = isJumpPressed;
  if (pressed) airPressTime = now;
  if (!grounded) {
    // Holding the touch button keeps the press time fresh in the air, so letting go just before
    // touchdown still counts as a recent press.
    if (held && !pressed) airPressTime = now;
    return;
  }
  if (slope >= slopeLimit) return;
  // With a leniency of 0.17, a press at 10.00 s still jumps on a landing at 10.15 s but not at
  // 10.20 s. kNoPress plus any finite leniency stays minus infinity, so it never passes.
  if (!pressed && !held && !(now < airPressTime + jumpLeniancy)) return;
  // groundedCount restarts at every landing. Jumping again within 0.1 s raises onJump from 0 to 1
  // for the second force, then to 2 for the third, where it stays while the chain lasts. A longer
  // stay on the ground starts over with jumpForce.
  if (groundedCount < jumpDelay) {
    onJump = std::min(2, onJump + 1);
    Jump(onJump == 1 ? secondJumpForce : thirdJumpForce);
  } else {
    onJump = 0;
    Jump(jumpForce);
  }
}

void PlayerMove::Jump(const Vec3& jumpVelocity) {
  if (AudioSource* source = source_.get(); source && !jumpSound.empty()) {
    source->volume = 1.f;
    source->clip = jumpSound;
    source->play();
  }
  if (Rigidbody* body = body_.get()) {
    Vec3 v = body->velocity();
    // Dropping the vertical speed first makes the impulse give the same lift whether the body was
    // sinking or rising.
    v.y = 0.f;
    body->setVelocity(v);
    body->addRelativeForce(jumpVelocity, ForceMode::Impulse);
  }
  // Forgetting the press stops one tap from jumping twice, and clearing grounded stops a further
  // frame before the next physics step from jumping again.
  airPressTime = kNoPress;
  grounded = false;
  leftGroundByJump_ = true;
  if (SceneObject* t = trex.get()) t->sendMessage("Jump");
}

}  // namespace hf
