// Ready-made clip sets for the game's models, by the names of their parts. A model that names its
// parts this way animates with `"preset": "creature"` (or "person", "critter") on its Animation;
// tracks of parts a model lacks are skipped.
//   creature: Body, Head, Jaw, Tail, LegFL, LegFR, LegBL, LegBR
//             clips idle, move, attack, Jump, death
//   person:   Body, Head, ArmL, ArmR, LegL, LegR          clips idle, walk, run, attack, death
//   critter:  Body, Head, Tail, LegFL, LegFR, LegBL, LegBR  clips idle, walk, death
#pragma once
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"

namespace hf {

// Empty for an unknown preset name.
std::vector<AnimClip> animationPreset(std::string_view name);
std::vector<std::string_view> animationPresetNames();

}  // namespace hf
