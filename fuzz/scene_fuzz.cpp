// Feeds arbitrary text to the scene loader and the template builder, in a headless game that knows
// every registered type of the engine, the demo and the game: it must report, never crash, and a
// scene that loads must run. Seeds: data/scenes and data/templates; dictionary: scene.dict.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto engine = hf::fuzz::makeHeadlessGame({}, error);
  if (!engine) __builtin_trap();  // the game itself cannot be put together: nothing to fuzz
  engine->scenes().addSceneText("Fuzz", text);
  if (engine->scenes().loadNow("Fuzz"))
    for (int i = 0; i < 3; ++i) engine->step(1.0 / 30);
  if (const hf::Template* t = engine->scenes().addTemplateText("FuzzTemplate", text, error)) {
    engine->instantiate(*t);
    engine->step(1.0 / 30);
  }
  engine->shutdown();
  return 0;
}
