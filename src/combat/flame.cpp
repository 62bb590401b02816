#include "combat/flame.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/on_screen_controls.h"
#include "shop/xp_load_data.h"

namespace hf {

void Flame::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("flameButton", &Flame::flameButton)
      .field("flame", &Flame::flame)
      .field("isFlaming", &Flame::isFlaming)
      .field("loadData", &Flame::loadData);
  r.method("SetButtonActive", &Flame::SetButtonActive);
}

void Flame::SetButtonActive() {
  engine().log().info("Unlocking poison");
  if (OnScreenButton* b = flameButton.get()) {
    b->object().setActive(true);
    b->setButtonEnabled(true);
  }
}

}  // namespace hf
