// The game's ready-made clip sets for its models, by the names of their parts (an Animation with
// "preset": "creature" plays them; tracks of parts a model lacks are skipped):
//   creature: Body, Head, Jaw, Tail, LegFL, LegFR, LegBL, LegBR   clips idle, move, attack, Jump, death
//   person:   Body, Head, ArmL, ArmR, LegL, LegR                  clips idle, walk, run, attack, death
//   critter:  Body, Head, Tail, LegFL, LegFR, LegBL, LegBR         clips idle, walk, death
// Registered at start-up (app/game_types.cpp).
#pragma once
#include "platform/anim/anim_presets.h"

namespace hf {
AnimPresets gameAnimationPresets();
}
