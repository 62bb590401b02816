/*
 * Opens a run's display through the GL backend and hands its window and renderer on as
 * DisplayParts, then at the end of a run saves the picture through the engine's render system.
 * Whether the stored window placement counts is settled before openDisplay runs, since the
 * settings go in with that call.
 */
#include "app/display_setup.h"

#include <cstdio>

#include "app/app_identity.h"
#include "app/window_memory.h"
#include "backends/gl/gl_display.h"
#include "gameflow/game_icon.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace hf {

DisplayParts openDisplayFor(Engine& engine, const CommandLine& options, bool hidden) {
  // Only a desktop's visible window is remembered: off-screen pictures are the size the command line
  // says, and a browser's page sizes its canvas itself.
  WindowSettings ws;
  ws.title = kAppTitle;
  ws.iconSize = 64;
  ws.icon = paintGameIcon(ws.iconSize);
  ws.width = options.width;
  ws.height = options.height;
  ws.fullscreen = options.fullscreen;
#if defined(__EMSCRIPTEN__)
  const bool remembered = false;
#else
  const bool remembered = !hidden;
#endif
  if (remembered) {
    ws = rememberedWindowSettings(engine.prefs(), engine.log(), options);
    // Later moves and size changes go back to the same store that the settings came from, ready
    // for the next run.
    ws.placementListener = windowPlacementWriter(engine.prefs());
  }
  DisplayResult d = openDisplay(engine, ws, hidden);
  DisplayParts out;
  out.events = std::move(d.window);
  out.renderer = std::move(d.renderer);
  // Without an error, `why` keeps the value DisplayParts gave it.
  if (!d.error.empty()) out.why = d.error;
  return out;
}

bool writeScreenshot(Engine& engine, const std::string& path) {
  RenderSystem* render = engine.system<RenderSystem>();
  if (render && render->screenshot(path)) {
    engine.log().info("screenshot written to " + path);
    return true;
  }
  // A null `render` means the engine has no render system; otherwise the attempt itself failed.
  std::fprintf(stderr, "hornfield: no screenshot written to %s (%s)\n", path.c_str(),
               render ? "see the log" : "nothing is drawn in this run");
  return false;
}

}  // namespace hf
