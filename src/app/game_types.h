// Lets scene files name the game's components (registerGameTypes), gives the engine the game's
// controls, sounds and clip sets (registerGameContent), and hands the game's static services the
// engine they work for (bindGameServices: the configuration store's preference store).
#pragma once

namespace hf {
class Engine;
void registerGameTypes();
// Before the input and audio systems are made; a second call does nothing.
void registerGameContent();
// Call once the engine has its preference store; a later store (another run, a test) rebinds.
void bindGameServices(Engine& engine);
}
