// Puts a run together: which component types scene files may name, and which systems (real or null
// backends) the engine gets.
#pragma once
#include <string>

#include "app/backend_table.h"
#include "app/command_line.h"

namespace hf {

class Engine;

// Registers every component type of the engine's modules, the demo and the game, and the game's
// controls, sounds and clip sets (once).
void registerAllTypes();

struct SetupResult {
  bool ok = true;
  std::string error;
};

// Adds the systems for a run, with the backends its command line names (backend_table.h): a window,
// GL drawing and the sound card unless headless.
SetupResult addSystems(Engine& engine, const CommandLine& options);
// The same with the backends named apart (tests, tools).
SetupResult addSystems(Engine& engine, const CommandLine& options, const BackendNames& names);

}  // namespace hf
