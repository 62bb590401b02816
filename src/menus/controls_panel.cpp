/*
 * Runs one wait for a new binding at a time. ChooseKey() starts it, update() offers the first
 * press of a later frame to ControlBindings, and endWait() closes it and has refresh() rewrite the
 * labels. A wait is on while waitingFor_ is not empty; holding_ is separate because the menu's
 * navigation stays held until a frame after the wait has ended.
 */
#include "menus/controls_panel.h"

#include "gameflow/control_bindings.h"
#include "menus/xp_menu_world_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/input/pad_names.h"
#include "platform/ui/tween_components.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {

// The order matters only when several go down in one frame: the first in this list is taken.
const char* const kPads[] = {pad::A,          pad::B,         pad::X,           pad::Y,
                             pad::Start,      pad::LeftStick, pad::RightStick,  pad::LeftShoulder,
                             pad::RightShoulder, pad::LeftTrigger, pad::RightTrigger, pad::Up,
                             pad::Down,       pad::Left,      pad::Right};

// Mouse buttons are passed over in the scan, so a click during a wait is not taken as the new key.
bool pointerKey(Key k) { return k == Key::MouseLeft || k == Key::MouseRight || k == Key::MouseMiddle; }

}  // namespace

void ControlsPanel::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("settingsPanel", &ControlsPanel::settingsPanel).field("message", &ControlsPanel::message);
  r.method("Open", &ControlsPanel::Open)
      .method("Close", &ControlsPanel::Close)
      .method("ChooseKey", &ControlsPanel::ChooseKey)
      .method("Defaults", &ControlsPanel::Defaults);
}

void ControlsPanel::start() { refresh(); }

void ControlsPanel::Open() {
  // Drops a wait that was still on, and the empty line clears the old message.
  endWait("");
  refresh();
  XPMenuWorldManager::Hide(settingsPanel.get());
  XPMenuWorldManager::Show(getComponent<Tweener>());
}

void ControlsPanel::Close() {
  endWait("");
  XPMenuWorldManager::Show(settingsPanel.get());
  XPMenuWorldManager::Hide(getComponent<Tweener>());
}

void ControlsPanel::ChooseKey(const std::string& actionId) {
  const ControlAction* action = controlAction(actionId);
  if (!action) {
    engine().log().warning("ControlsPanel: there is no action named \"" + actionId + "\"");
    return;
  }
  // Choosing a second action during a wait would otherwise leave "..." in the first one's cell.
  refresh();
  waitingFor_ = action->id;
  waitFrame_ = time().frameCount();
  hold(true);
  if (SceneObject* cell = object().findChild(waitingFor_ + "KeyButton/Text"))
    if (Label* l = cell->getComponent<Label>()) l->setText("...");
  say(std::string("Press a key or a pad button for ") + action->label + " (Esc cancels)");
}

void ControlsPanel::Defaults() {
  ControlBindings::restoreDefaults(engine());
  endWait("Every control is back to its default");
}

void ControlsPanel::update() {
  const InputSystem* input = engine().system<InputSystem>();
  // After a wait that ended in frame 100 this lets go in frame 101 at the earliest. It stands
  // before the early return below, which leaves whenever nothing is waited for.
  if (holding_ && !waiting() && time().frameCount() > releaseFrame_) hold(false);
  if (!input || !waiting() || time().frameCount() == waitFrame_) return;
  // Not tested for null: waitingFor_ is only set from an action that ChooseKey() has found.
  const ControlAction* action = controlAction(waitingFor_);
  // Tested before the scan, so Escape cancels and never gets bound.
  if (input->getKeyDown(Key::Escape)) {
    endWait(std::string(action->label) + " is unchanged");
    return;
  }
  // Starts at 1, so the key of value 0 is never offered. One press is handled a frame: the lowest
  // key wins, and a key goes before a pad button.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (pointerKey(key) || !input->getKeyDown(key)) continue;
    // An empty answer means the key was accepted; otherwise it is the line to show, and
    // waitingFor_ stays set for another try.
    const std::string refused = ControlBindings::chooseKey(engine(), waitingFor_, key);
    if (refused.empty()) endWait(std::string(action->label) + " is now " + keyLabel(key));
    else say(refused);
    return;
  }
  for (const char* p : kPads) {
    if (!input->getButtonDown(p)) continue;
    const std::string refused = ControlBindings::choosePad(engine(), waitingFor_, p);
    if (refused.empty()) endWait(std::string(action->label) + " is now pad " + padLabel(p));
    else say(refused);
    return;
  }
}

// Lets go at once, as the delayed release would need another update().
void ControlsPanel::onDisable() {
  waitingFor_.clear();
  hold(false);
}

// Leaves the hold on and only notes the frame; update() releases it later. refresh() also replaces
// the "..." in the waiting cell.
void ControlsPanel::endWait(const std::string& line) {
  waitingFor_.clear();
  releaseFrame_ = time().frameCount();  // the key that ended it is not the menu's too
  refresh();
  say(line);
}

void ControlsPanel::hold(bool on) {
  holding_ = on;
  if (UiSystem* ui = engine().system<UiSystem>()) ui->navigation().setHeld(on);
}

void ControlsPanel::say(const std::string& line) {
  if (Label* l = message.get()) l->setText(line);
}

void ControlsPanel::refresh() {
  const InputSystem* input = engine().system<InputSystem>();
  const InputBindings defaults = gameInputBindings();
  // now may refer to the local defaults, when there is no input system or it has no active
  // bindings, so defaults must outlive the loop.
  const InputBindings& now = input && input->activeBindings() ? *input->activeBindings() : defaults;
  for (const ControlAction& a : controlActions()) {
    const ControlChoice c = choiceInForce(now, a);
    const std::string id = a.id;
    if (SceneObject* o = object().findChild(id + "KeyButton/Text"))
      if (Label* l = o->getComponent<Label>()) l->setText(keyLabel(c.key));
    if (SceneObject* o = object().findChild(id + "PadButton/Text"))
      if (Label* l = o->getComponent<Label>()) l->setText(padLabel(c.pad));
  }
}

}  // namespace hf
