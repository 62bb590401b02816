// The synthesised sounds of the game, one recipe each (mono samples, see platform/audio/synth.h).
// Which event and clip name uses which recipe is listed in game_sounds.cpp.
#pragma once
#include "platform/audio/synth.h"

namespace hf::recipes {
synth::Samples track1();
synth::Samples menuMusic();
synth::Samples score();
synth::Samples horn();
synth::Samples buzzer();
synth::Samples gameOver();
synth::Samples bleat();
synth::Samples eat();
synth::Samples munch();
synth::Samples foot();
synth::Samples fire();
synth::Samples whoosh();
synth::Samples shimmer();
synth::Samples jump();
synth::Samples land();
synth::Samples impact();
synth::Samples dead();
synth::Samples heartbeat();
synth::Samples bounce();
synth::Samples coin();
synth::Samples breakSound();
synth::Samples click();
}  // namespace hf::recipes
