// An engine with a render system on a counting renderer, for tests of what a frame holds.
#pragma once
#include "backends/headless/null_renderer.h"
#include "platform/render/render_system.h"
#include "support/engine_fixture.h"

namespace hf::test {

class RenderTest : public EngineTest {
 protected:
  RenderTest() {
    auto r = std::make_unique<NullRenderer>(&engine.log());
    null = r.get();
    render = &engine.addSystem(std::make_unique<RenderSystem>(engine, std::move(r)));
  }
  const FrameDesc& frame() {
    frames(1);
    return render->frame();
  }
  NullRenderer* null = nullptr;
  RenderSystem* render = nullptr;
};

}  // namespace hf::test
