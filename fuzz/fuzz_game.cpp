/*
 * Sets up what a fuzz target runs on: one function assembles an engine step by step and gives up
 * at the first refusal, the other two provide a private folder and put the input there as a file.
 */
#include "fuzz_game.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/engine_setup.h"
#include "app/statics.h"

namespace hf::fuzz {

std::unique_ptr<Engine> makeHeadlessGame(const CommandLine& options, std::string& error) {
  registerAllTypes();
  resetGameStatics();
  auto engine = std::make_unique<Engine>();
  engine->log().setKeepLines(false);
  engine->setClock(std::make_unique<ManualClock>());
  if (!engine->scenes().open(std::string(HF_SOURCE_DIR) + "/data", error)) return nullptr;
  CommandLine headless = options;
  // Set on a copy, so the game is headless whatever the caller's options say.
  headless.headless = true;
  const SetupResult setup = addSystems(*engine, headless);
  if (!setup.ok) {
    error = setup.error;
    return nullptr;
  }
  return engine;
}

std::string freshScratchFolder(const char* name) {
  // In memory where the machine has it: the store syncs every save, and a disk would make that slow.
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                              : std::filesystem::temp_directory_path();
  // The process id keeps fuzzers running side by side out of each other's files.
  const std::string dir = (base / (std::string(name) + "-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void writeFile(const std::string& path, std::string_view bytes) {
  // Truncating matters when a path is reused: a shorter input must not keep the tail of a longer
  // one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace hf::fuzz
