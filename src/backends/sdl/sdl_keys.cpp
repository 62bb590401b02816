// The table from SDL key codes to the engine's keys.
#include "backends/sdl/sdl_keys.h"

#include <SDL.h>

namespace hf {

// Letters and digits are mapped by their distance from the start of their run, so the values from
// Key::A and from Key::Num0 must stay in unbroken order: SDLK_c lies 2 past SDLK_a and becomes
// Key::A + 2. Codes outside both runs go to the switch.
Key keyFromSdl(std::int32_t code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_AC_BACK: return Key::AndroidBack;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    // SdlWindow::handleKey drops Unknown, so a key without a case here sends no key event.
    default: return Key::Unknown;
  }
}

}  // namespace hf
