// The game's skies: the looks its scenes and courses name ("SkyDay", "SkyDusk"). Registered at
// start-up (app/game_types.cpp).
#pragma once
#include "platform/render/sky.h"

namespace hf {
SkyLooks gameSkyLooks();
}
