// An engine with the standard input system, and short ways to push events.
#pragma once
#include "platform/input/standard_input.h"
#include "support/engine_fixture.h"

namespace hf::test {

class InputTest : public EngineTest {
 protected:
  StandardInput& input = engine.addSystem(std::make_unique<StandardInput>(engine));

  using T = InputEvent::Type;
  void key(Key k, bool down) { input.pushEvent({down ? T::KeyDown : T::KeyUp, k, {}, 0.f, Vec2(0.f), 0}); }
  void button(const char* name, bool down) {
    input.pushEvent({down ? T::ButtonDown : T::ButtonUp, Key::Unknown, name, 0.f, Vec2(0.f), 0});
  }
  void axis(const char* name, float v) { input.pushEvent({T::Axis, Key::Unknown, name, v, Vec2(0.f), 0}); }
  void pointer(int id, Vec2 at, T type) { input.pushEvent({type, Key::Unknown, {}, 0.f, at, id}); }
};

}  // namespace hf::test
