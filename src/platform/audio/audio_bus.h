// The two mix buses, each with the player's volume setting: music and effects.
#pragma once

namespace hf {

enum class AudioBus { Music = 0, Effects = 1 };

}  // namespace hf
