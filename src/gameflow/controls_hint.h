// The start panel's line that names the controls: the keys on a desktop, the on-screen joystick and
// buttons on phones. It sets the Label on its own object once, before the first frame; the texts are
// level data, and "{Bite}" in the keyboard's text is the key the action named there has now.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/input/input_bindings.h"

namespace hf {

class ControlsHint : public Component {
  HF_COMPONENT(ControlsHint, Component)
 public:
  static void reflect(Reflector& r);

  std::string keyboardText;  // desktop and macOS
  std::string touchText;     // Android and iOS

  void start() override;
  // `text` with every "{ActionId}" (game_controls.h) as the key that action has in `bindings`.
  static std::string withKeysInForce(const std::string& text, const InputBindings& bindings);
};

}  // namespace hf
