// The game's controls: which keys, mouse moves and game pad buttons make the axes and buttons its
// components read ("Horizontal", "Jump", "Bite"...). Registered at start-up (app/game_types.cpp).
#pragma once
#include "platform/input/input_bindings.h"

namespace hf {
InputBindings gameInputBindings();
}
