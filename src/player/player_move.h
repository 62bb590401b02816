// The creature's movement: the two input axes become a target point relative to the camera's heading,
// which the character motor pushes and turns the body toward; a floor check each physics step (one
// ray per floor checker at most) knows the ground, slides the creature off too-steep slopes, carries
// it on moving floors, and bounces it off enemies it lands on; a three-stage jump with a short input
// leniency; the idle bleat at random moments. It steers only while a game runs.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;
class Animator;
class CharacterMotor;
class DealDamage;
class AudioSource;
class Rigidbody;

class PlayerMove : public Component {
  HF_COMPONENT(PlayerMove, Component)
 public:
  static void reflect(Reflector& r);

  bool sidescroller = false;       // along the world's X axis only, by the horizontal axis
  Ref<SceneObject> mainCam;        // replaced on creation by the object tagged "MainCamera"
  Ref<SceneObject> floorChecks;    // parent of the floor-check points; made when missing
  Ref<Animator> animator;          // optional: "DistanceToTarget", "Grounded", "YVelocity"
  std::string jumpSound;           // optional clip played on every jump
  std::string landSound;           // optional clip played on landing
  float accel = 70.f;
  float airAccel = 18.f;
  float decel = 7.6f;
  float airDecel = 1.1f;
  float rotateSpeed = 0.7f;        // 0 switches turning off
  float airRotateSpeed = 0.4f;
  float maxSpeed = 9.f;            // braking doubles above it
  float slopeLimit = 40.f;         // degrees
  float slideAmount = 35.f;        // downward force on too-steep ground
  float movingPlatformFriction = 7.7f;
  Vec3 jumpForce{0.f, 13.f, 0.f};        // impulses in the creature's own frame
  Vec3 secondJumpForce{0.f, 13.f, 0.f};
  Vec3 thirdJumpForce{0.f, 13.f, 0.f};
  float jumpDelay = 0.1f;          // a jump this soon after landing chains to the next stage
  float jumpLeniancy = 0.17f;      // a press this long before landing still jumps
  int onEnemyBounce = 0;           // floor checks in a row that found an enemy under the falling creature
  bool isMobile = false;           // input from joyAxis instead of the raw axes (phones)
  Vec2 joyAxis{0.f};
  Ref<SceneObject> trex;           // optional: gets the message "Jump" on every jump

  void Jump(const Vec3& jumpVelocity);
  void JumpPressed() { isJumpPressed = true; }
  void JumpUnPressed() { isJumpPressed = false; }

  // What the last checks found, for the inspector and tests.
  bool isGrounded() const { return grounded; }
  int jumpStage() const { return onJump; }
  float groundSlope() const { return slope; }
  const Vec3& inputDirection() const { return direction; }
  const Vec3& targetPoint() const { return moveDirection; }
  const Vec3& floorSpeed() const { return movingObjSpeed; }

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionStay(const Collision& c) override;

 private:
  bool floorCheck();
  void jumpLogic();
  Routine bleat();

  int onJump = 0;
  bool grounded = false;
  std::vector<Ref<SceneObject>> floorCheckers;
  Quat screenMovementSpace{1, 0, 0, 0};
  float airPressTime = 0.f;
  float groundedCount = 0.f;
  float curAccel = 0.f, curDecel = 0.f, curRotateSpeed = 0.f;
  float slope = 0.f;
  Vec3 direction{0.f};
  Vec3 moveDirection{0.f};
  Vec3 screenMovementForward{0.f, 0.f, 1.f}, screenMovementRight{1.f, 0.f, 0.f};
  Vec3 movingObjSpeed{0.f};
  Ref<CharacterMotor> characterMotor;
  Ref<Component> enemyAI;  // the enemy last landed on: the component of it that answers "BouncedOn"
  Ref<DealDamage> dealDamage;
  bool isJumpPressed = false;
  Ref<Rigidbody> body_;
  Ref<AudioSource> source_;
  Ref<Collider> collider_;  // the creature's own solid shape: its height sets the floor check's reach
  // A jump leaves the ground at once: the floor check of the step right after it, made before the body
  // has moved, would still find the ground and chain a held jump into a second stage.
  bool leftGroundByJump_ = false;
};

}  // namespace hf
