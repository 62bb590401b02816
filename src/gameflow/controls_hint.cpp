/*
 * Fills a Label with help on the controls, picking the touch or the keyboard text by platform and
 * replacing action names in braces with the keys in force.
 */
#include "gameflow/controls_hint.h"

#include "gameflow/game_controls.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/ui/widgets.h"

namespace hf {

void ControlsHint::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("keyboardText", &ControlsHint::keyboardText).field("touchText", &ControlsHint::touchText);
}

void ControlsHint::start() {
  Label* label = getComponent<Label>();
  if (!label) {
    engine().log().warning("ControlsHint on \"" + object().name() + "\" has no Label to write the controls on");
    return;
  }
  const InputSystem* input = engine().system<InputSystem>();
  if (input && input->isMobilePlatform()) {
    label->setText(touchText);
    return;
  }
  // These stand in when there is no input system or it has no active bindings yet.
  const InputBindings defaults = gameInputBindings();
  label->setText(withKeysInForce(keyboardText, input && input->activeBindings() ? *input->activeBindings() : defaults));
}

std::string ControlsHint::withKeysInForce(const std::string& text, const InputBindings& bindings) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // An unclosed brace or unknown name stays as written, and the scan moves on by one character.
    // So "{{Bite}" keeps its first brace and still has the inner name replaced.
    const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
    const ControlAction* action = close == std::string::npos ? nullptr : controlAction(text.substr(i + 1, close - i - 1));
    if (!action) {
      out += text[i++];
      continue;
    }
    out += keyLabel(choiceInForce(bindings, *action).key);
    i = close + 1;
  }
  return out;
}

}  // namespace hf
