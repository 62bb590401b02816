#include "platform/audio/audio_events.h"

namespace hf {

const std::vector<AudioEventDef>& audioEvents() {
  using B = AudioBus;
  static const std::vector<AudioEventDef> table = {
      {"Track1", "Track1", B::Music, 0.8f, true, 1},         // the level's music
      {"MenuMusic", "MenuMusic", B::Music, 0.8f, true, 1},   // the main menu's music
      {"Score", "Score", B::Effects, 0.7f, false, 4},        // points scored
      {"TrackHit", "TrackHit", B::Effects, 1.f, false, 2},   // the horn button
      {"AlternativeSound", "AlternativeSound", B::Effects, 1.f, false, 1},  // time is up
      {"Bleat", "Bleat", B::Effects, 0.9f, false, 2},        // the creature's call
      {"Eat", "Eat", B::Effects, 1.f, false, 3},             // a person is caught
      {"Munch", "Munch", B::Effects, 1.f, false, 3},         // ... and chewed
      {"Foot", "Foot", B::Effects, 0.6f, true, 1},           // footsteps while walking
      {"Fire", "Fire", B::Effects, 0.8f, false, 1},          // a tree burns
      {"Fire2", "Fire2", B::Effects, 0.9f, false, 1},        // the poison cloud
      {"Invisible", "Invisible", B::Effects, 0.7f, true, 1}, // invisibility lasts
  };
  return table;
}

const AudioEventDef* findAudioEvent(std::string_view name) {
  for (const AudioEventDef& e : audioEvents())
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace hf
