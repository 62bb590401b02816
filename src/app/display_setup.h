// What a run draws on (kept apart from the rest of the setup: it is the only place that needs the
// window and GL backends), and the screenshot at the end of a run.
#pragma once
#include <string>

#include "app/backend_table.h"
#include "app/command_line.h"

namespace hf {

class Engine;

// A window with its event pump and GL drawing, or with `hidden` a hidden window that draws off-screen
// (no event pump). Without a renderer, `why` says what failed.
DisplayParts openDisplayFor(Engine& engine, const CommandLine& options, bool hidden);
// Writes the last drawn frame as PNG; false (with the reason logged and printed) when nothing was drawn.
bool writeScreenshot(Engine& engine, const std::string& path);

}  // namespace hf
