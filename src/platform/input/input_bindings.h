// How device inputs make the named axes and buttons that components read: keys, the mouse and game pad
// words (pad_names.h). The engine has no names of its own; a game registers its set once at start-up
// (InputBindings::registered()), or hands a set to the input system it makes. Scripts and the
// on-screen kit reach axes and buttons by name directly, without a binding.
#pragma once
#include <string>
#include <vector>

#include "platform/input/input_system.h"

namespace hf {

enum class AxisSource { Keys, MouseX, MouseY };

struct AxisBinding {
  std::string name;
  AxisSource source = AxisSource::Keys;
  std::vector<Key> negative, positive;
  std::vector<std::string> padAxes;                   // pad sticks, read as they stand ("pad LX")
  std::vector<std::string> padNegative, padPositive;  // pad buttons read as -1 and +1 (the d-pad)
  float sensitivity = 3.f;  // units a second toward a pressed key's direction
  float gravity = 3.f;      // units a second back to 0 when the keys are released
  bool snap = true;         // reversing jumps to 0 first
};

struct ButtonBinding {
  std::string name;
  std::vector<Key> keys;
  std::vector<std::string> padButtons;  // "pad A"
};

// A pad button that presses a key, for code that reads the key itself.
struct PadKeyBinding {
  std::string padButton;
  Key key = Key::Unknown;
};

struct InputBindings {
  std::vector<AxisBinding> axes;
  std::vector<ButtonBinding> buttons;
  std::vector<PadKeyBinding> padKeys;

  // The set a game registered (empty until it does): what a StandardInput made without one uses.
  static InputBindings& registered();
};

}  // namespace hf
