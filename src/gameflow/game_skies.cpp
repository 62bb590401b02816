#include "gameflow/game_skies.h"

namespace hf {

SkyLooks gameSkyLooks() {
  SkyLooks looks;
  // Course one and the menu: a clear day.
  looks.add("SkyDay", {true, {0.16f, 0.42f, 0.82f, 1.f}, {0.70f, 0.84f, 0.96f, 1.f}, {0.36f, 0.40f, 0.36f, 1.f},
                       {1.0f, 0.95f, 0.80f, 1.f}});
  // Course two: a moor at dusk.
  looks.add("SkyDusk", {true, {0.10f, 0.10f, 0.30f, 1.f}, {0.96f, 0.52f, 0.30f, 1.f}, {0.18f, 0.12f, 0.15f, 1.f},
                        {1.0f, 0.60f, 0.30f, 1.f}});
  return looks;
}

}  // namespace hf
