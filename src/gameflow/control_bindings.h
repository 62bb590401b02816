// The player's choice of keys and pad buttons, kept in the preference store ("Controls.Bite.Key" =
// "B", "Controls.Bite.Pad" = "pad X") and handed to the engine's input at start-up and at every change.
// A stored value that names no key or pad button, or one another action already has, gets one warning
// and that action keeps its default.
#pragma once
#include <string>

#include "gameflow/game_controls.h"

namespace hf {

class Engine;
class Log;
class PrefStore;

namespace ControlBindings {

std::string keyPref(std::string_view actionId);  // "Controls.Bite.Key"
std::string padPref(std::string_view actionId);  // "Controls.Bite.Pad"

// Every action's choice as the store holds it, checked; with `log`, each bad value is one warning.
ControlChoices load(const PrefStore& prefs, Log* log);
// Gives `actionId` the key (or the pad button): stored and handed to the input at once. Refused,
// with the line the player reads, when it is kept or another action has it; empty when done.
std::string chooseKey(Engine& engine, std::string_view actionId, Key key);
std::string choosePad(Engine& engine, std::string_view actionId, std::string_view pad);
// Every action back to its default (the store's entries removed).
void restoreDefaults(Engine& engine);
// The stored choices handed to the engine's input (at start-up with warnings).
void apply(Engine& engine, bool warn = false);

}  // namespace ControlBindings

}  // namespace hf
