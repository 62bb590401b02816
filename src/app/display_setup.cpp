#include "app/display_setup.h"

#include <cstdio>

#include "backends/gl/gl_display.h"
#include "backends/headless/null_renderer.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace hf {

namespace {
// Made between the two calls: the window must pump events before input, the drawing comes later.
std::unique_ptr<Renderer> gPendingRenderer;
std::string gDisplayError = "the run is headless";
}  // namespace

DisplaySetup addDisplayEvents(Engine& engine, const CommandLine& options) {
  gPendingRenderer.reset();
  gDisplayError = "the run is headless";
  if (options.headless && options.screenshot.empty()) return {};
  WindowSettings ws;
  ws.width = options.width;
  ws.height = options.height;
  ws.fullscreen = options.fullscreen;
  DisplayResult d = openDisplay(engine, ws, options.headless);
  if (!d.renderer && !options.headless) return {false, "cannot open the game window: " + d.error};
  if (d.window) engine.addSystem(std::move(d.window));
  gPendingRenderer = std::move(d.renderer);
  if (!d.error.empty()) gDisplayError = d.error;
  return {};
}

void addRenderSystem(Engine& engine, const CommandLine& options) {
  std::unique_ptr<Renderer> r = std::move(gPendingRenderer);
  if (!r)
    r = std::make_unique<NullRenderer>(&engine.log(), Vec2(static_cast<float>(options.width),
                                                           static_cast<float>(options.height)), gDisplayError);
  engine.addSystem(std::make_unique<RenderSystem>(engine, std::move(r)));
}

bool writeScreenshot(Engine& engine, const std::string& path) {
  RenderSystem* render = engine.system<RenderSystem>();
  if (render && render->screenshot(path)) {
    engine.log().info("screenshot written to " + path);
    return true;
  }
  std::fprintf(stderr, "hornfield: no screenshot written to %s (%s)\n", path.c_str(),
               render ? "see the log" : "nothing is drawn in this run");
  return false;
}

}  // namespace hf
