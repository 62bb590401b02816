#include "platform/input/input_bindings.h"

namespace hf {

const std::vector<AxisBinding>& defaultAxisBindings() {
  using K = Key;
  static const std::vector<AxisBinding> axes = {
      {"Horizontal", AxisSource::Keys, {K::Left, K::A}, {K::Right, K::D}},
      {"Vertical", AxisSource::Keys, {K::Down, K::S}, {K::Up, K::W}},
      {"CamHorizontal", AxisSource::Keys, {K::Q, K::Comma}, {K::E, K::Period}},
      {"Mouse X", AxisSource::MouseX, {}, {}},
      {"Mouse Y", AxisSource::MouseY, {}, {}},
  };
  return axes;
}

const std::vector<ButtonBinding>& defaultButtonBindings() {
  using K = Key;
  static const std::vector<ButtonBinding> buttons = {
      {"Jump", {K::Space}},
      {"Spit", {K::F, K::LeftControl}},
      {"Invisible", {K::E}},
      {"Bite", {K::B, K::RightControl}},
      {"Poison", {K::G}},
      {"Camera", {K::V}},
      {"Steering", {K::T}},
      {"Submit", {K::Return}},
      {"Cancel", {K::Escape, K::AndroidBack}},
  };
  return buttons;
}

}  // namespace hf
