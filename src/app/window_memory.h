// The remembered window: its place, size and full screen come back at the next start from the
// preference store ("Window.X", "Window.Y", "Window.Width", "Window.Height", "Window.Fullscreen"),
// and every change the window reports is written there (the store saves itself soon after).
// --windowed, --fullscreen and --screensize win over what is stored, for that run.
#pragma once
#include <memory>

#include "app/command_line.h"
#include "backends/sdl/sdl_gl_window.h"

namespace hf {

class Log;
class PrefStore;

// The visible window's settings: the command line's over the stored ones. A stored value that is not
// a whole number in range gets one warning and is left out.
WindowSettings rememberedWindowSettings(const PrefStore& prefs, Log& log, const CommandLine& options);
// What writes the window's changes into the store.
std::shared_ptr<WindowPlacementListener> windowPlacementWriter(PrefStore& prefs);

}  // namespace hf
