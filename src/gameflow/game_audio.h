// Plays a named audio event when the run has audio; a run without it (tests, tools) stays silent.
#pragma once
#include <string_view>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace hf {

inline void playAudioEvent(Engine& engine, std::string_view event) {
  if (AudioSystem* audio = engine.system<AudioSystem>()) audio->play(event);
}

}  // namespace hf
