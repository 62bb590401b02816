// Opening what a run draws on: a visible window with its event pump and a GL renderer, or, for
// headless runs, a hidden window whose GL renderer draws off-screen (screenshots). When there is no
// display (or GL fails) the result says why and has no renderer; the caller then uses a NullRenderer.
//
//   DisplayResult d = openDisplay(engine, settings, headless);
//   if (d.window) engine.addSystem(std::move(d.window));   // before the input system: events first
//   engine.addSystem(std::make_unique<RenderSystem>(engine, d.renderer ? std::move(d.renderer)
//       : std::make_unique<NullRenderer>(&engine.log(), Vec2(1280, 720), d.error)));
#pragma once
#include <memory>
#include <string>

#include "backends/sdl/sdl_gl_window.h"
#include "backends/sdl/sdl_window.h"
#include "platform/render/renderer.h"

namespace hf {

class Engine;
class Log;

struct DisplayResult {
  std::unique_ptr<SdlWindow> window;   // null when headless or when opening failed
  std::unique_ptr<Renderer> renderer;  // null when opening failed
  std::string error;                   // why there is no renderer
};

// `headless`: a hidden window, no event pump, no vsync.
DisplayResult openDisplay(Engine& engine, WindowSettings settings, bool headless);
// Only the renderer, on a window of its own (hidden when asked); null with `error`. For tools and tests.
std::unique_ptr<Renderer> openRenderer(Log& log, WindowSettings settings, std::string& error);

}  // namespace hf
