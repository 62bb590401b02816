// Lets scene files name the on-screen kit's controls.
#include "platform/input/input_types.h"

#include "platform/input/on_screen_controls.h"

namespace hf {

void registerInputTypes() {
  TypeRegistry::global().add<OnScreenButton>();
  TypeRegistry::global().add<OnScreenJoystick>();
}

}  // namespace hf
