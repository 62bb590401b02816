// The menu scenes ("Loader", "XPMenu") from data/, in a fresh engine with the systems a run has:
// input, UI, tweens, silent audio, recording ads and device, drawing on a null renderer.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/engine_setup.h"
#include "backends/headless/null_audio.h"
#include "backends/headless/null_renderer.h"
#include "backends/headless/recording_ads.h"
#include "backends/headless/recording_device.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/standard_input.h"
#include "platform/render/render_system.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"
#include "support/source_tree.h"

namespace hf::test {

class MenuTest : public EngineTest {
 protected:
  StandardInput* input = nullptr;
  UiSystem* ui = nullptr;
  AudioSystem* audio = nullptr;
  RecordingDevice* device = nullptr;
  RenderSystem* render = nullptr;

  void SetUp() override {
    registerAllTypes();
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    ui = &engine.addSystem(std::make_unique<UiSystem>(engine));
    engine.addSystem(std::make_unique<TweenSystem>(engine));
    engine.addSystem(std::make_unique<RecordingAds>());
    audio = &engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>()));
    device = &engine.addSystem(std::make_unique<RecordingDevice>(engine));
    render = &engine.addSystem(
        std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderer>(&engine.log(), Vec2(1280.f, 720.f))));
    std::string error;
    ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
  }

  void load(const std::string& name) {
    std::string error;
    ASSERT_TRUE(engine.scenes().loadNow(name, &error)) << error;
    frames(1);
  }
  const std::string& scene() { return engine.scenes().activeSceneName(); }
  // An object by name or path, active or not.
  SceneObject& object(const std::string& path) {
    SceneObject* o = engine.find(path);
    if (!o)
      engine.forEachObject([&](SceneObject& x) {
        if (!o && (x.path() == path || x.name() == path)) o = &x;
      });
    EXPECT_NE(o, nullptr) << path;
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& on(const std::string& path) {
    T* c = object(path).getComponent<T>();
    EXPECT_NE(c, nullptr) << path;
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
  }
  std::string labelText(const std::string& path) { return on<Label>(path).text; }
  bool click(const std::string& name) { return clickByName(engine, name); }
  void key(Key k) {
    input->pushEvent({InputEvent::Type::KeyDown, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
    input->pushEvent({InputEvent::Type::KeyUp, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
  }
  bool logHas(const std::string& text) { return engine.log().contains(text); }
};

}  // namespace hf::test
