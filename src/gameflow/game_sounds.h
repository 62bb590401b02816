// The game's sounds: its named audio events ("Track1", "Score", "Bleat"...) and the clips that audio
// sources name ("Jump", "Impact"...), each with its recipe. Registered at start-up (app/game_types.cpp).
#pragma once
#include "platform/audio/sound_bank.h"

namespace hf {
SoundBank gameSounds();
}
