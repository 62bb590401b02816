// Lets scene files name the game's components (registerGameTypes), and hands the game's static
// services the engine they work for (bindGameServices: the configuration store's preference store).
#pragma once

namespace hf {
class Engine;
void registerGameTypes();
// Call once the engine has its preference store; a later store (another run, a test) rebinds.
void bindGameServices(Engine& engine);
}
