/*
 * Feeds player input to the base character controller as tank steering. handleInput stores speed,
 * axes and buttons in the inherited fields, and calcDesiredVelocity and updateRotation turn those
 * into a velocity along the facing and a turn of the body.
 */
#include "player/my_character_controller.h"

#include "gameflow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/rigidbody.h"
#include "progression/snake_stats.h"

namespace hf {

void MyCharacterController::reflect(Reflector& r) { Base::reflect(r); }

void MyCharacterController::handleInput() {
  if (!GameManager::hasGameStarted) {
    jump = false;  // a Jump held when the game ended does not go on jumping
    return;
  }
  speed = SnakeStats::speed;
  const InputSystem* input = engine().system<InputSystem>();
  if (!input) return;
  if (input->getKeyDown(Key::P)) pause = !pause;
  crouch = input->getKey(Key::C);
  const GameManager* gm = GameManager::Instance.get();
  float h = 0.f, v = 0.f;
  if (gm && gm->mobile) {
    h = input->onScreenAxis("Horizontal");
    v = input->onScreenAxis("Vertical");
  } else {
    h = input->getAxisRaw("Horizontal");
    v = input->getAxisRaw("Vertical");
  }
  moveDirection = {h, 0.f, v};
  jump = input->getButton("Jump");
}

Vec3 MyCharacterController::calcDesiredVelocity() {
  if (!GameManager::hasGameStarted) return Vec3(0.f);
  // The axis keeps its sign: at speed 4, a vertical axis of -0.5 gives 2 units per second
  // backward.
  return transform().forward() * speed * moveDirection.z;
}

void MyCharacterController::updateRotation() {
  Rigidbody* rb = body();
  if (!rb) return;
  const float yaw = moveDirection.x * angularSpeed * time().deltaTime();
  if (yaw == 0.f) return;
  // Multiplying on the right turns the body about its own up axis; normalizing keeps rounding
  // errors from building up over many small turns.
  rb->moveRotation(glm::normalize(rb->rotation() * glm::angleAxis(glm::radians(yaw), axis::up)));
}

void MyCharacterController::fixedUpdate() {
  Base::fixedUpdate();
  // Read after the base step, so that a jump made in this step is the one reported.
  if (const CharacterMovement* m = movement(); m && m->jumped() && !pause) object().sendMessage("Jump");
}

}  // namespace hf
