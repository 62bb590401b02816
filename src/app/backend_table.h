// Which backend serves each service of a run, by name, and the one table that makes them. The command
// line decides the names once (backendNamesFor); no other setup code asks whether a run is headless.
//   display   "window" (SDL window, GL drawing, events), "offscreen" (GL in a hidden window, for
//             headless screenshots), "none" (nothing drawn, no window, no frame built:
//             the headless game), "frames" (no window, each frame built as for one and given to a
//             renderer that skips only the drawing: benches)
//   audio     "sdl" (the sound card), "null" (silent)
//   device    "sdl" (the system browser), "recording" (records the calls)
//   physics   "bullet", "null" (keeps bodies, simulates nothing)
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"

namespace hf {

class AudioOutput;
class Engine;
class EngineSystem;
class GameDevice;
class PhysicsSystem;
class Renderer;

struct BackendNames {
  std::string display = "window";
  std::string audio = "sdl";
  std::string device = "sdl";
  std::string physics = "bullet";
};

BackendNames backendNamesFor(const CommandLine& options);

// What a display gives a run: the window's event pump (when there is a window) and the renderer
// (null when nothing is drawn, with the reason).
struct DisplayParts {
  std::unique_ptr<EngineSystem> events;
  std::unique_ptr<Renderer> renderer;
  std::string why = "the run is headless";
};

struct Backends {
  DisplayParts display;
  std::unique_ptr<AudioOutput> audio;
  std::unique_ptr<GameDevice> device;
  std::unique_ptr<PhysicsSystem> physics;
  Backends();
  ~Backends();
  Backends(Backends&&) noexcept;
};

// Makes the backend of each name; false with `error` for a name the table does not have or a window
// that cannot open.
bool makeBackends(Engine& engine, const CommandLine& options, const BackendNames& names, Backends& out,
                  std::string& error);
// The names the table has for a service ("display", "audio", "device", "physics").
std::vector<std::string> backendChoices(std::string_view service);

}  // namespace hf
