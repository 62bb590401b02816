// Which keys drive which named axes and buttons on a keyboard, and how key axes are smoothed.
// Game pads and scripts reach the same names through Axis and Button events; the on-screen kit
// through its controls' names.
#pragma once
#include <string_view>
#include <vector>

#include "platform/input/input_system.h"

namespace hf {

enum class AxisSource { Keys, MouseX, MouseY };

struct AxisBinding {
  std::string_view name;
  AxisSource source = AxisSource::Keys;
  std::vector<Key> negative, positive;
  float sensitivity = 3.f;  // units a second toward a pressed direction
  float gravity = 3.f;      // units a second back to 0 when released
  bool snap = true;         // reversing jumps to 0 first
};

struct ButtonBinding {
  std::string_view name;
  std::vector<Key> keys;
};

const std::vector<AxisBinding>& defaultAxisBindings();
const std::vector<ButtonBinding>& defaultButtonBindings();

}  // namespace hf
