/*
 * Shows the on-screen controls on mobile platforms, and elsewhere only once a touch has been seen,
 * until a key is pressed.
 */
#include "player/touch_controls.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/ui/widgets.h"

namespace hf {

void TouchControls::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("group", &TouchControls::group);
}

void TouchControls::awake() {
  if (!group.get()) group = getComponent<CanvasGroup>();
  if (!group.get()) group = object().addComponent<CanvasGroup>();
}

// Settles visibility at once instead of leaving the old state up until the next update.
void TouchControls::onEnable() { update(); }

void TouchControls::update() {
  const InputSystem* input = engine().system<InputSystem>();
  if (!input) return show(false);
  if (input->isMobilePlatform()) return show(true);
  for (const PointerState& p : input->pointers())
    if (p.id > 0 && p.pressedThisFrame) touchSeen_ = true;  // pointer 0 is the mouse
  // Mouse buttons are left out, so a click does not hide the controls. This runs after the touch
  // test, so a key pressed in the same frame wins.
  for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (key != Key::MouseLeft && key != Key::MouseRight && key != Key::MouseMiddle && input->getKeyDown(key))
      touchSeen_ = false;
  }
  show(touchSeen_);
}

void TouchControls::show(bool on) {
  shown_ = on;
  if (CanvasGroup* g = group.get()) {
    // Alpha alone would leave invisible controls still catching touches, so all three settings
    // change together.
    g->setAlpha(on ? 1.f : 0.f);
    g->interactable = on;
    g->blocksRaycasts = on;
  }
}

}  // namespace hf
