/*
 * Chooses between two level texts by platform and writes the choice to a sibling Label, once at
 * start.
 */
#include "gameflow/controls_hint.h"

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
  // Without an input system the keyboard text is used, as on a desktop.
  label->setText(input && input->isMobilePlatform() ? touchText : keyboardText);
}

}  // namespace hf
