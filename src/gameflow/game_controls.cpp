// One line per axis or button; add a control by adding a line.
#include "gameflow/game_controls.h"

#include "platform/input/pad_names.h"

namespace hf {

InputBindings gameInputBindings() {
  using K = Key;
  using S = AxisSource;
  InputBindings b;
  // name, source, negative keys, positive keys, pad sticks, pad buttons for -1, pad buttons for +1
  b.axes = {
      {"Horizontal", S::Keys, {K::Left, K::A}, {K::Right, K::D}, {pad::LeftX}, {pad::Left}, {pad::Right}},
      {"Vertical", S::Keys, {K::Down, K::S}, {K::Up, K::W}, {pad::LeftY}, {pad::Down}, {pad::Up}},
      {"CamHorizontal", S::Keys, {K::Q, K::Comma}, {K::E, K::Period}, {pad::RightX}, {}, {}},
      {"CamVertical", S::Keys, {}, {}, {pad::RightY}, {}, {}},
      {"Mouse X", S::MouseX, {}, {}, {}, {}, {}},
      {"Mouse Y", S::MouseY, {}, {}, {}, {}, {}},
  };
  // name, keys, pad buttons
  b.buttons = {
      {"Jump", {K::Space}, {pad::A}},
      {"Spit", {K::F, K::LeftControl}, {pad::B}},
      {"Invisible", {K::R}, {pad::Y}},
      {"Bite", {K::B, K::RightControl}, {pad::X, pad::RightTrigger}},
      {"Poison", {K::G}, {}},
      {"Camera", {K::V}, {pad::RightShoulder}},
      {"Steering", {K::T}, {pad::LeftShoulder}},
      {"Submit", {K::Return}, {}},
      {"Cancel", {K::Escape, K::AndroidBack}, {}},
  };
  // Start pauses as the P key does; Back goes back as Escape does.
  b.padKeys = {
      {pad::Start, K::P},
      {pad::Back, K::Escape},
  };
  return b;
}

}  // namespace hf
