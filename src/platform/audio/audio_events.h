// The game's named audio events: which sound each plays, on which bus, how loud, whether it loops,
// and how many of it may sound at once (a new one beyond that replaces the oldest).
#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio_bus.h"

namespace hf {

struct AudioEventDef {
  std::string_view name;
  std::string_view clip;
  AudioBus bus = AudioBus::Effects;
  float volume = 1.f;
  bool loop = false;
  int maxVoices = 4;
};

// Null for a name the game does not have.
const AudioEventDef* findAudioEvent(std::string_view name);
const std::vector<AudioEventDef>& audioEvents();

}  // namespace hf
