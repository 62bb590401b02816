// Feeds arbitrary bytes as the --script file of a headless run of the level: the script is
// refused with one message, or played into the game, which must never crash on what it is told.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_game.h"
#include "platform/input/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string script = hf::fuzz::freshScratchFolder("hf-script-fuzz") + "/script.jsonl";
  hf::fuzz::writeFile(script, {reinterpret_cast<const char*>(data), size});
  hf::CommandLine options;
  options.script = script;
  std::string error;
  auto engine = hf::fuzz::makeHeadlessGame(options, error);
  if (!engine) {
    // Refused, as the game refuses it: one line naming the file and the line.
    if (error.rfind("usage:" + script + ":", 0) != 0 && error != "usage:" + script + ": cannot read the script file")
      __builtin_trap();
    return 0;
  }
  if (!engine->scenes().loadNow("BuildLevel1", &error)) __builtin_trap();
  // Six seconds of play in frames of a tenth: enough for a start, a bite, a pause and a restart.
  auto* player = engine->system<hf::ScriptPlayer>();
  for (int frame = 0; frame < 60 && !(player && player->finished()); ++frame) engine->step(0.1);
  engine->shutdown();
  return 0;
}
