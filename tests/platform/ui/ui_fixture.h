// An engine with the UI's systems and types for UI tests, with helpers that build canvases and
// widgets in code, and a component that records the calls events make to it by name.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_codecs.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace hf::test {

// Bound to widget events in tests: counts calls and keeps the last argument of each kind.
class UiProbe : public Component {
  HF_COMPONENT(UiProbe, Component)
 public:
  static void reflect(Reflector& r) {
    r.method("Hit", &UiProbe::Hit).method("Took", &UiProbe::Took).method("Flag", &UiProbe::Flag);
    r.method("Text", &UiProbe::Text);
  }
  int hits = 0;
  std::vector<float> numbers;
  std::vector<bool> flags;
  std::vector<std::string> texts;
  void Hit() { ++hits; }
  void Took(float v) { numbers.push_back(v); }
  void Flag(bool v) { flags.push_back(v); }
  void Text(std::string s) { texts.push_back(std::move(s)); }
};

class UiTest : public EngineTest {
 protected:
  UiTest() {
    registerUiTypes();
    TypeRegistry::global().add<UiProbe>();
    tweens = &engine.addSystem(std::make_unique<TweenSystem>(engine));
    ui = &engine.addSystem(std::make_unique<UiSystem>(engine));
  }

  Canvas& makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Canvas* c = engine.createObject(name).addComponent<Canvas>();
    c->sortOrder = sortOrder;
    return *c;
  }
  SceneObject& child(SceneObject& parent, const std::string& name) { return engine.createObject(name, &parent); }
  template <class W>
  W& widget(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 offset = {0, 0}) {
    W* w = child(parent, name).addComponent<W>();
    w->anchor = anchor;
    w->pivot = pivot;
    w->size = size;
    w->offset = offset;
    return *w;
  }
  // A widget filling a rectangle given by its lower-left corner and size, on the canvas.
  template <class W>
  W& boxAt(SceneObject& parent, const std::string& name, Vec2 corner, Vec2 size) {
    return widget<W>(parent, name, {0, 0}, {0, 0}, size, corner);
  }
  // A canvas point as a pointer position, on the screen the UiSystem knows (the reference size if none).
  static Vec2 pointerAt(const Canvas& c, Vec2 unit) { return c.canvasToScreen(unit, c.screenPixels()); }

  TweenSystem* tweens = nullptr;
  UiSystem* ui = nullptr;
};

inline void expectRect(const Vec4& got, const Vec4& want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
  EXPECT_NEAR(got.w, want.w, eps);
}

}  // namespace hf::test
