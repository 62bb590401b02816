// SDL key codes as the engine's keys.
#pragma once
#include <cstdint>

#include "platform/input/input_system.h"

namespace hf {
// Key::Unknown for keys the game has no name for.
Key keyFromSdl(std::int32_t sdlKeycode);
}  // namespace hf
