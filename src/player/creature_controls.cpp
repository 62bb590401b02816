/*
 * Decides which of two movement components is enabled and feeds the on-screen stick to one of
 * them. The choice lives in steering_: awake() settles it, setSteering() changes and stores it,
 * and both pass it on through apply(). JoystickToPlayer is independent of that choice and keeps
 * writing the stick's position whichever component is on.
 */
#include "player/creature_controls.h"

#include "gameflow/game_manager.h"
#include "gameflow/show_info.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/prefs/pref_store.h"
#include "player/my_character_controller.h"
#include "player/player_move.h"

namespace hf {

// ---- SteeringChoice -------------------------------------------------------------------------

void SteeringChoice::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("playerMove", &SteeringChoice::playerMove)
      .field("tankSteering", &SteeringChoice::tankSteering);
  r.method("ToggleSteering", &SteeringChoice::ToggleSteering);
}

void SteeringChoice::awake() {
  if (!playerMove.get()) playerMove = getComponent<PlayerMove>();
  if (!tankSteering.get()) tankSteering = getComponent<MyCharacterController>();
  const InputSystem* input = engine().system<InputSystem>();
  const bool phone = input && input->isMobilePlatform();
  steering_ = phone ? Steering::Tank : Steering::Camera;
  PrefStore& prefs = engine().prefs();
  // A stored choice outranks the platform's, but only 0 and 1 are accepted: a stored 2 logs the
  // warning and leaves a phone on tank steering. The default itself is not written back, so it
  // follows the platform until setSteering() stores something.
  if (prefs.hasKey(kPrefKey)) {
    const int stored = prefs.getInt(kPrefKey, 0);
    if (stored == 0 || stored == 1) steering_ = static_cast<Steering>(stored);
    else
      engine().log().warning("SteeringChoice: the stored \"Steering\" " + std::to_string(stored) +
                             " is neither 0 (camera) nor 1 (tank); the platform's steering is used");
  }
  apply();
}

// Every component has been created by now, the game controller too.
void SteeringChoice::start() {
  const InputSystem* input = engine().system<InputSystem>();
  // This flag follows the platform alone; toggling the steering leaves it unchanged.
  if (GameManager* gm = GameManager::Instance.get()) gm->mobile = input && input->isMobilePlatform();
  apply();
}

void SteeringChoice::update() {
  const InputSystem* input = engine().system<InputSystem>();
  if (input && input->getButtonDown("Steering")) ToggleSteering();
}

void SteeringChoice::ToggleSteering() {
  setSteering(steering_ == Steering::Tank ? Steering::Camera : Steering::Tank);
  // The choice has already switched here, so the text names the new steering. Without the label
  // the switch still takes effect.
  if (SceneObject* label = engine().find("LabelInfo2"))
    if (ShowInfo* info = label->getComponent<ShowInfo>())
      info->ShowInfoText(steering_ == Steering::Tank ? "Tank steering" : "Steering follows the camera");
}

void SteeringChoice::setSteering(Steering s) {
  steering_ = s;
  // The enum's number is what gets stored, so renumbering Steering would change the meaning of
  // saved choices.
  engine().prefs().setInt(kPrefKey, static_cast<int>(s));
  apply();
}

void SteeringChoice::apply() {
  const bool tank = steering_ == Steering::Tank;
  // The two flags are opposites, so with both components present exactly one is enabled; a missing
  // one is skipped.
  if (PlayerMove* pm = playerMove.get()) pm->setEnabled(!tank);
  if (MyCharacterController* mc = tankSteering.get()) mc->setEnabled(tank);
}

// ---- JoystickToPlayer -----------------------------------------------------------------------

void JoystickToPlayer::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("playerMove", &JoystickToPlayer::playerMove)
      .field("horizontalAxis", &JoystickToPlayer::horizontalAxis)
      .field("verticalAxis", &JoystickToPlayer::verticalAxis);
}

void JoystickToPlayer::awake() {
  if (!playerMove.get()) playerMove = getComponent<PlayerMove>();
}

void JoystickToPlayer::update() {
  PlayerMove* pm = playerMove.get();
  const InputSystem* input = engine().system<InputSystem>();
  if (!pm || !input) return;
  // Both axes are overwritten each frame, so a released stick brings joyAxis back to rest.
  pm->joyAxis = {input->onScreenAxis(horizontalAxis), input->onScreenAxis(verticalAxis)};
}

}  // namespace hf
