// One line per axis, button or action; add a control by adding a line.
#include "gameflow/game_controls.h"

#include <algorithm>

#include "platform/input/key_names.h"
#include "platform/input/pad_names.h"

namespace hf {

namespace {

using K = Key;

// Where an action's key and pad button go: a button, or one side of an axis.
struct Target {
  // Must equal the name of an axis or button in gameInputBindings; a line whose name matches none
  // is skipped there without a message.
  const char* binding;
  int side;  // 0 a button, -1 or +1 the side of an axis
  // Bound whatever the player chooses. choiceInForce also uses these lists to tell an action's own
  // key from the ones that stay.
  std::vector<Key> fixedKeys;
  std::vector<std::string> fixedPads;
};

struct ActionLine {
  ControlAction action;
  Target target;
};

// id, label, default key, default pad button; where they go, the keys and pad buttons that stay.
const std::vector<ActionLine>& lines() {
  // The order matters beyond the panel: when two stored choices clash, load puts the later line
  // back to its default. The ids are part of the preference names, so renaming one orphans what
  // players have stored. Default keys and pad buttons must differ from each other and from the
  // fixed ones of other lines, because load cannot settle a clash between two defaults.
  static const std::vector<ActionLine> kLines = {
      {{"Forward", "Forward", K::W, pad::Up}, {"Vertical", +1, {K::Up}, {}}},
      {{"Back", "Back", K::S, pad::Down}, {"Vertical", -1, {K::Down}, {}}},
      {{"Left", "Left", K::A, pad::Left}, {"Horizontal", -1, {K::Left}, {}}},
      {{"Right", "Right", K::D, pad::Right}, {"Horizontal", +1, {K::Right}, {}}},
      {{"CameraLeft", "Camera left", K::Q, ""}, {"CamHorizontal", -1, {K::Comma}, {}}},
      {{"CameraRight", "Camera right", K::E, ""}, {"CamHorizontal", +1, {K::Period}, {}}},
      {{"View", "Change view", K::V, pad::RightShoulder}, {"Camera", 0, {}, {}}},
      {{"Jump", "Jump", K::Space, pad::A}, {"Jump", 0, {}, {}}},
      {{"Bite", "Bite", K::B, pad::X}, {"Bite", 0, {K::RightControl}, {pad::RightTrigger}}},
      {{"Spit", "Spit poison", K::F, pad::B}, {"Spit", 0, {K::LeftControl}, {}}},
      {{"Invisible", "Turn invisible", K::R, pad::Y}, {"Invisible", 0, {}, {}}},
      {{"Steering", "Tank steering", K::T, pad::LeftShoulder}, {"Steering", 0, {}, {}}},
      {{"Pause", "Pause", K::Escape, pad::Back}, {"Cancel", 0, {K::AndroidBack}, {}}},
  };
  return kLines;
}

// The keys of buttons no action owns.
struct FixedKey {
  Key key;
  const char* owner;
};
// Has to agree with the keys written straight into the buttons of gameInputBindings, here G for
// "Poison"; a key missing from this list could be given to an action as well.
const FixedKey kFixedKeys[] = {{K::G, "the poison button"}};

const char* const kBindablePads[] = {pad::A,         pad::B,         pad::X,           pad::Y,
                                     pad::Back,      pad::Start,     pad::LeftStick,   pad::RightStick,
                                     pad::LeftShoulder, pad::RightShoulder, pad::LeftTrigger, pad::RightTrigger,
                                     pad::Up,        pad::Down,      pad::Left,        pad::Right};

// For building bindings: a missing entry means the default, while an entry holding Key::Unknown or
// an empty pad is taken as it is.
ControlChoice choiceOf(const ControlChoices& choices, const ControlAction& a) {
  if (auto it = choices.find(a.id); it != choices.end()) return it->second;
  return {a.key, a.pad};
}

// An action that `choices` leaves out holds nothing (for the checks of what is taken).
ControlChoice heldBy(const ControlChoices& choices, const ControlAction& a) {
  if (auto it = choices.find(a.id); it != choices.end()) return it->second;
  return {Key::Unknown, ""};
}

// The front place is what marks a key or pad button as the action's own when choiceInForce reads
// the list back. With nothing to insert, a fixed one stays in front.
template <class T>
void putFirst(std::vector<T>& list, const T& value, bool has) {
  if (has) list.insert(list.begin(), value);
}

}  // namespace

// Copied once from the table and never changed, so pointers to its elements, as controlAction
// returns and load keeps in its slots, stay valid between calls.
const std::vector<ControlAction>& controlActions() {
  static const std::vector<ControlAction> kActions = [] {
    std::vector<ControlAction> out;
    for (const ActionLine& l : lines()) out.push_back(l.action);
    return out;
  }();
  return kActions;
}

// The match is exact, including case; an unknown id gives nullptr, which callers must check.
const ControlAction* controlAction(std::string_view id) {
  for (const ControlAction& a : controlActions())
    if (id == a.id) return &a;
  return nullptr;
}

ControlChoices defaultControlChoices() {
  ControlChoices out;
  for (const ControlAction& a : controlActions()) out[a.id] = {a.key, a.pad};
  return out;
}

// Starts from a frame of axes and buttons holding just what no action owns, then lets each line of
// the action table add its keys and pad buttons to the binding it names.
InputBindings gameInputBindings(const ControlChoices& choices) {
  using S = AxisSource;
  InputBindings b;
  // name, source, negative keys, positive keys, pad sticks, pad buttons for -1, pad buttons for +1
  // (the actions' own keys and pad buttons are put in front below)
  b.axes = {
      {"Horizontal", S::Keys, {}, {}, {pad::LeftX}, {}, {}},
      {"Vertical", S::Keys, {}, {}, {pad::LeftY}, {}, {}},
      {"CamHorizontal", S::Keys, {}, {}, {pad::RightX}, {}, {}},
      {"CamVertical", S::Keys, {}, {}, {pad::RightY}, {}, {}},
      {"Mouse X", S::MouseX, {}, {}, {}, {}, {}},
      {"Mouse Y", S::MouseY, {}, {}, {}, {}, {}},
  };
  // name, keys, pad buttons
  b.buttons = {
      {"Jump", {}, {}},   {"Spit", {}, {}},     {"Invisible", {}, {}}, {"Bite", {}, {}},
      {"Poison", {K::G}, {}}, {"Camera", {}, {}}, {"Steering", {}, {}},  {"Submit", {K::Return}, {}},
      {"Cancel", {}, {}},
  };
  // Start pauses as the P key does; Back goes back as Escape does.
  b.padKeys = {
      {pad::Start, K::P},
      {pad::Back, K::Escape},
  };
  for (const ActionLine& l : lines()) {
    const ControlChoice c = choiceOf(choices, l.action);
    const Target& t = l.target;
    std::vector<Key>* keys = nullptr;
    std::vector<std::string>* pads = nullptr;
    // The side picks the list, so two actions share one axis: Forward (+1) fills the positive
    // lists of "Vertical" and Back (-1) the negative ones. The pointers stay good because neither
    // vector of bindings grows during the loop.
    for (AxisBinding& a : b.axes)
      if (t.side != 0 && a.name == t.binding) {
        keys = t.side < 0 ? &a.negative : &a.positive;
        pads = t.side < 0 ? &a.padNegative : &a.padPositive;
      }
    for (ButtonBinding& bb : b.buttons)
      if (t.side == 0 && bb.name == t.binding) {
        keys = &bb.keys;
        pads = &bb.padButtons;
      }
    if (!keys) continue;
    // Fixed ones go in first and the action's own is then put before them: by default Bite ends
    // with the keys B, RightControl and the pad buttons X, RightTrigger.
    keys->insert(keys->end(), t.fixedKeys.begin(), t.fixedKeys.end());
    pads->insert(pads->end(), t.fixedPads.begin(), t.fixedPads.end());
    putFirst(*keys, c.key, c.key != Key::Unknown);
    putFirst(*pads, c.pad, !c.pad.empty());
  }
  return b;
}

// Reverses gameInputBindings and relies on its order. It does not fall back to the default: an
// action without a key of its own gives Key::Unknown.
ControlChoice choiceInForce(const InputBindings& b, const ControlAction& action) {
  ControlChoice out{Key::Unknown, ""};
  for (const ActionLine& l : lines()) {
    if (std::string_view(l.action.id) != action.id) continue;
    const Target& t = l.target;
    auto firstOwn = [&](const std::vector<Key>& keys, const std::vector<std::string>& pads) {
      // If Bite has no key of its own, its list starts with RightControl, which is one of its
      // fixed keys, so nothing is reported.
      if (!keys.empty() && std::find(t.fixedKeys.begin(), t.fixedKeys.end(), keys.front()) == t.fixedKeys.end())
        out.key = keys.front();
      if (!pads.empty() && std::find(t.fixedPads.begin(), t.fixedPads.end(), pads.front()) == t.fixedPads.end())
        out.pad = pads.front();
    };
    for (const AxisBinding& a : b.axes)
      if (t.side != 0 && a.name == t.binding)
        firstOwn(t.side < 0 ? a.negative : a.positive, t.side < 0 ? a.padNegative : a.padPositive);
    for (const ButtonBinding& bb : b.buttons)
      if (t.side == 0 && bb.name == t.binding) firstOwn(bb.keys, bb.padButtons);
  }
  return out;
}

std::string keptKeyReason(Key key, std::string_view actionId) {
  switch (key) {
    case K::Unknown: return "that key cannot be read";
    // Escape is Pause's default, so without this exception the player could not choose it for
    // Pause again after a change.
    case K::Escape: return actionId == "Pause" ? "" : "Esc is kept for going back";
    case K::Return: return "Return is kept for pressing the menus' buttons";
    case K::AndroidBack: return "the back key is kept for going back";
    case K::F11: return "F11 is kept for full screen";
    case K::F12: return "F12 is kept for freezing the picture";
    case K::MouseLeft:
    case K::MouseRight:
    case K::MouseMiddle: return "the mouse buttons are kept for the pointer";
    default: return "";
  }
}

// Looks at the other actions' own keys, then their fixed keys, then the keys no action owns. The
// action itself is passed over, so choosing the key it already has is no clash, but the last group
// is closed to every action.
std::string keyTakenBy(const ControlChoices& choices, Key key, std::string_view actionId) {
  for (const ActionLine& l : lines()) {
    const bool self = actionId == l.action.id;
    // Without the test for Key::Unknown, an action that holds no key would count as the owner of
    // an unknown one.
    if (!self && key != Key::Unknown && heldBy(choices, l.action).key == key) return l.action.label;
    for (Key fixed : l.target.fixedKeys)
      if (!self && fixed == key) return std::string(l.action.label) + " (as " + keyLabel(key) + ")";
  }
  for (const FixedKey& f : kFixedKeys)
    if (f.key == key) return f.owner;
  return "";
}

// Any number of actions may go without a pad button, so an empty name is never taken. Otherwise as
// keyTakenBy: Jump asking for RightTrigger is told that Bite has it.
std::string padTakenBy(const ControlChoices& choices, std::string_view pad, std::string_view actionId) {
  if (pad.empty()) return "";
  for (const ActionLine& l : lines()) {
    const bool self = actionId == l.action.id;
    if (!self && heldBy(choices, l.action).pad == pad) return l.action.label;
    for (const std::string& fixed : l.target.fixedPads)
      if (!self && fixed == pad) return std::string(l.action.label) + " (as " + padLabel(pad) + ")";
  }
  return "";
}

bool isBindablePad(std::string_view pad) {
  return std::any_of(std::begin(kBindablePads), std::end(kBindablePads), [&](const char* p) { return pad == p; });
}

// For display only: chooseKey stores the plain keyName, so a label such as "Esc" should not be
// written to the store.
std::string keyLabel(Key key) {
  if (key == K::Unknown) return "-";
  if (key == K::Escape) return "Esc";
  return std::string(keyName(key));
}

std::string padLabel(std::string_view pad) {
  if (pad.empty()) return "-";
  constexpr std::string_view prefix = "pad ";
  // Drops the prefix, so "pad X" shows as "X". Taking substr from 0 is fine for names shorter than
  // the prefix; they come back whole.
  return std::string(pad.substr(0, prefix.size()) == prefix ? pad.substr(prefix.size()) : pad);
}

}  // namespace hf
