// Reading, checking and writing the player's keys and pad buttons.
#include "gameflow/control_bindings.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/key_names.h"
#include "platform/prefs/pref_store.h"

namespace hf::ControlBindings {

std::string keyPref(std::string_view id) { return "Controls." + std::string(id) + ".Key"; }
std::string padPref(std::string_view id) { return "Controls." + std::string(id) + ".Pad"; }

// Works in two passes: each stored value is checked on its own, then clashes between actions are
// settled over the whole set. The store is only read, so a bad entry stays there and is turned
// down again at the next load.
ControlChoices load(const PrefStore& prefs, Log* log) {
  auto warn = [&](const std::string& line) {
    if (log) log->warning(line);
  };
  struct Slot {
    const ControlAction* action;
    ControlChoice choice;
    bool keyStored = false, padStored = false;
  };
  std::vector<Slot> slots;
  // With an empty set, keyTakenBy and padTakenBy see just the fixed keys and pad buttons. Checking
  // against the other actions' defaults here would refuse a plain swap, such as Forward on S with
  // Back on W, so those clashes wait for the loop below.
  const ControlChoices none;
  for (const ControlAction& a : controlActions()) {
    Slot s{&a, {a.key, a.pad}};
    const std::string kp = keyPref(a.id), pp = padPref(a.id);
    if (prefs.hasKey(kp)) {
      const std::string name = prefs.getString(kp, "");
      const std::optional<Key> named = prefs.typeOf(kp) == PrefType::String ? keyFromName(name) : std::nullopt;
      const Key key = named.value_or(Key::Unknown);  // a plain value: gcc's -O3 sees no uninitialised read
      std::string why;
      if (!named) why = "names no key";
      else if (std::string kept = keptKeyReason(key, a.id); !kept.empty()) why = "is refused (" + kept + ")";
      else if (std::string other = keyTakenBy(none, key, a.id); !other.empty()) why = "is already " + other + "'s";
      if (why.empty()) s.choice.key = key, s.keyStored = true;
      else warn("the stored " + kp + " \"" + name + "\" " + why + "; " + a.label + " keeps " + keyLabel(a.key));
    }
    if (prefs.hasKey(pp)) {
      // Unlike a key, an empty pad string is accepted and leaves the action with no pad button of
      // its own.
      const std::string pad = prefs.getString(pp, "-");
      std::string why;
      if (prefs.typeOf(pp) != PrefType::String || (!pad.empty() && !isBindablePad(pad))) why = "names no pad button";
      else if (std::string other = padTakenBy(none, pad, a.id); !other.empty()) why = "is already " + other + "'s";
      if (why.empty()) s.choice.pad = pad, s.padStored = true;
      else warn("the stored " + pp + " \"" + pad + "\" " + why + "; " + a.label + " keeps " + padLabel(a.pad));
    }
    slots.push_back(s);
  }
  // Two actions on one key: the one whose key was stored (the later, when both were) goes back to its
  // default, until no two share one. Defaults never share, so each round puts one stored value back.
  for (bool again = true; again;) {
    // A default that comes back can clash with a pair already passed, so each change restarts the
    // scan. With Forward stored as S and Back as D, Back meets Right's default D and returns to S;
    // the next round finds Forward on S too and returns it to W.
    again = false;
    for (std::size_t i = 0; i < slots.size() && !again; ++i)
      for (std::size_t j = i + 1; j < slots.size() && !again; ++j) {
        Slot& a = slots[i];
        Slot& b = slots[j];
        if (a.choice.key != Key::Unknown && a.choice.key == b.choice.key && (a.keyStored || b.keyStored)) {
          Slot& back = b.keyStored ? b : a;
          // The message reads the refused value, so it is built before the choice is reset.
          warn("the stored " + keyPref(back.action->id) + " \"" + std::string(keyName(back.choice.key)) +
               "\" is also " + (&back == &a ? b : a).action->label + "'s; " + back.action->label + " keeps " +
               keyLabel(back.action->key));
          back.choice.key = back.action->key;
          // A slot still marked as stored would be picked again for the same clash, and the loop
          // would not end.
          back.keyStored = false;
          again = true;
        } else if (!a.choice.pad.empty() && a.choice.pad == b.choice.pad && (a.padStored || b.padStored)) {
          Slot& back = b.padStored ? b : a;
          warn("the stored " + padPref(back.action->id) + " \"" + back.choice.pad + "\" is also " +
               (&back == &a ? b : a).action->label + "'s; " + back.action->label + " keeps " +
               padLabel(back.action->pad));
          back.choice.pad = back.action->pad;
          back.padStored = false;
          again = true;
        }
      }
  }
  ControlChoices out;
  for (const Slot& s : slots) out[s.action->id] = s.choice;
  return out;
}

namespace {

// Rebuilds the whole set of bindings from the choices; without an input system nothing is rebound.
void handOver(Engine& engine, const ControlChoices& choices) {
  if (InputSystem* input = engine.system<InputSystem>()) input->rebind(gameInputBindings(choices));
}

}  // namespace

// Both checks come before the write, so a refusal leaves store and input as they were.
// Key::Unknown is refused through keptKeyReason.
std::string chooseKey(Engine& engine, std::string_view id, Key key) {
  const ControlAction* a = controlAction(id);
  if (!a) return "there is no action named " + std::string(id);
  // Another action whose stored key was turned down counts here with its default, not with the raw
  // entry.
  ControlChoices now = load(engine.prefs(), nullptr);
  if (std::string kept = keptKeyReason(key, id); !kept.empty()) return kept + ": choose another key";
  if (std::string other = keyTakenBy(now, key, id); !other.empty())
    return keyLabel(key) + " is already used by " + other + ": choose another key";
  engine.prefs().setString(keyPref(id), keyName(key));
  now[std::string(id)].key = key;
  handOver(engine, now);
  return "";
}

// Follows chooseKey, but the list of bindable names takes the place of the kept keys, without
// load's exception for an empty name.
std::string choosePad(Engine& engine, std::string_view id, std::string_view pad) {
  const ControlAction* a = controlAction(id);
  if (!a) return "there is no action named " + std::string(id);
  if (!isBindablePad(pad)) return "that pad button cannot be used: choose another";
  ControlChoices now = load(engine.prefs(), nullptr);
  if (std::string other = padTakenBy(now, pad, id); !other.empty())
    return "pad " + padLabel(pad) + " is already used by " + other + ": choose another button";
  engine.prefs().setString(padPref(id), pad);
  now[std::string(id)].pad = std::string(pad);
  handOver(engine, now);
  return "";
}

void restoreDefaults(Engine& engine) {
  for (const ControlAction& a : controlActions()) {
    // With no entry left, load falls back to the defaults in the action table.
    engine.prefs().deleteKey(keyPref(a.id));
    engine.prefs().deleteKey(padPref(a.id));
  }
  handOver(engine, defaultControlChoices());
}

void apply(Engine& engine, bool warn) { handOver(engine, load(engine.prefs(), warn ? &engine.log() : nullptr)); }

}  // namespace hf::ControlBindings
