#include "player/smack_object.h"

#include "platform/core/field_codecs.h"
#include "platform/input/on_screen_controls.h"

namespace hf {

void SmackObject::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("biteButton", &SmackObject::biteButton).field("isBiting", &SmackObject::isBiting);
  r.method("ResetStuff", &SmackObject::ResetStuff);
}

void SmackObject::ResetStuff() {
  isBiting = false;
  if (OnScreenButton* b = biteButton.get()) b->setButtonEnabled(true);
}

}  // namespace hf
