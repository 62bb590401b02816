// One line per audio event and per clip; a new sound is a recipe (game_sound_recipes.h) and a line.
#include "gameflow/game_sounds.h"

#include "gameflow/game_sound_recipes.h"

namespace hf {

SoundBank gameSounds() {
  using B = AudioBus;
  namespace r = recipes;
  SoundBank bank;
  // event, clip, bus, volume, loop, voices at once
  bank.events = {
      {"Track1", "Track1", B::Music, 0.8f, true, 1},                 // the level's music
      {"MenuMusic", "MenuMusic", B::Music, 0.8f, true, 1},           // the main menu's music
      {"Score", "Score", B::Effects, 0.7f, false, 4},                // points scored
      {"TrackHit", "TrackHit", B::Effects, 1.f, false, 2},           // the horn button
      {"AlternativeSound", "AlternativeSound", B::Effects, 1.f, false, 1},  // time is up
      {"GameOver", "GameOver", B::Effects, 0.9f, false, 1},          // the game has ended
      {"Bleat", "Bleat", B::Effects, 0.9f, false, 2},                // the creature's call
      {"Eat", "Eat", B::Effects, 1.f, false, 3},                     // a person is caught
      {"Munch", "Munch", B::Effects, 1.f, false, 3},                 // ... and chewed
      {"Foot", "Foot", B::Effects, 0.6f, true, 1},                   // footsteps while walking
      {"Fire", "Fire", B::Effects, 0.8f, false, 1},                  // a tree burns
      {"Fire2", "Fire2", B::Effects, 0.9f, false, 1},                // the poison cloud
      {"Invisible", "Invisible", B::Effects, 0.7f, true, 1},         // invisibility lasts
  };
  // clip, recipe, made to loop
  bank.clips = {
      {"Track1", r::track1, true},
      {"MenuMusic", r::menuMusic, true},
      {"Score", r::score, false},
      {"TrackHit", r::horn, false},
      {"AlternativeSound", r::buzzer, false},
      {"GameOver", r::gameOver, false},
      {"Bleat", r::bleat, false},
      {"Eat", r::eat, false},
      {"Munch", r::munch, false},
      {"Foot", r::foot, true},
      {"Fire", r::fire, false},
      {"Fire2", r::whoosh, false},
      {"Invisible", r::shimmer, true},
      {"Jump", r::jump, false},
      {"Land", r::land, false},
      {"Impact", r::impact, false},
      {"Dead", r::dead, false},
      {"Heartbeat", r::heartbeat, true},
      {"Bounce", r::bounce, false},
      {"Coin", r::coin, false},
      {"Break", r::breakSound, false},
      {"Click", r::click, false},
  };
  // Every press of a menu or panel button.
  bank.uiPressClip = "Click";
  bank.uiPressVolume = 0.8f;
  return bank;
}

}  // namespace hf
