// The one way the game changes scene: it writes the scene it wants where the loader scene reads it,
// then loads the loader, which waits, loads that scene and shows its progress.
#pragma once
#include <string>

namespace hf {

class Engine;

// A build without the loader scene loads `wanted` directly (with a warning) rather than leaving the
// player stuck where they are.
void loadThroughLoader(Engine& engine, const std::string& wanted);

}  // namespace hf
