// The game's controls: which keys, mouse moves and game pad buttons make the axes and buttons its
// components read ("Horizontal", "Jump", "Bite"...). Registered at start-up (app/game_types.cpp).
// Each action the player may rebind has one key and one pad button of its own (ControlAction); the
// other keys of an action (the arrows, the Ctrl keys, comma and period) and the sticks stay as they are.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/input/input_bindings.h"

namespace hf {

struct ControlAction {
  const char* id;     // the store keys are "Controls." + id + ".Key" and ".Pad"
  const char* label;  // what the controls panel calls it
  Key key;            // the default key
  const char* pad;    // the default pad button ("" for none)
};

// Every action the player may rebind, in the order the controls panel lists them.
const std::vector<ControlAction>& controlActions();
const ControlAction* controlAction(std::string_view id);

// A key or pad button of an action.
struct ControlChoice {
  Key key = Key::Unknown;  // Unknown: no key of its own
  std::string pad;         // empty: no pad button of its own
};
using ControlChoices = std::map<std::string, ControlChoice, std::less<>>;  // by action id

// Every action's default.
ControlChoices defaultControlChoices();
// The game's bindings with `choices` in place of the defaults (an action left out keeps its default).
InputBindings gameInputBindings(const ControlChoices& choices = {});
// The key and pad button an action has in `bindings` (what gameInputBindings put first).
ControlChoice choiceInForce(const InputBindings& bindings, const ControlAction& action);

// Why `key` cannot be an action's key whatever the others have (Escape goes back, Return presses
// the menus' buttons, F11 and F12, the mouse), or empty.
std::string keptKeyReason(Key key, std::string_view actionId);
// The other thing that already has `key` (an action's label, or the fixed key of one), or empty. An
// action that `choices` leaves out holds no key or pad button of its own here.
std::string keyTakenBy(const ControlChoices& choices, Key key, std::string_view actionId);
std::string padTakenBy(const ControlChoices& choices, std::string_view pad, std::string_view actionId);
// The pad buttons an action may have.
bool isBindablePad(std::string_view pad);

// How the panel and the start panel write a key or a pad button ("Esc", "Space", "X", "RB", "-").
std::string keyLabel(Key key);
std::string padLabel(std::string_view pad);

}  // namespace hf
