// Opens what a run draws on (kept apart from the rest of the setup: it is the only place that needs
// the window and GL headers).
#pragma once
#include <string>

#include "app/command_line.h"

namespace hf {

class Engine;

struct DisplaySetup {
  bool ok = true;
  std::string error;
};

// Adds the window's event pump (when there is a window). Call before the input system is added.
DisplaySetup addDisplayEvents(Engine& engine, const CommandLine& options);
// Adds the drawing system: GL in a window, GL off-screen for a headless screenshot, or nothing drawn.
void addRenderSystem(Engine& engine, const CommandLine& options);
// Writes the last drawn frame as PNG; false (with the reason logged and printed) when nothing was drawn.
bool writeScreenshot(Engine& engine, const std::string& path);

}  // namespace hf
