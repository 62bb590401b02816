// The menu scenes ("Loader", "XPMenu") from data/, in a fresh engine with the systems a run has:
// input, UI, tweens, silent audio, recording ads and device, drawing on a null renderer.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/engine_setup.h"
#include "app/game_types.h"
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
    bindGameServices(engine);
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    ui = &engine.addSystem(std::make_unique<UiSystem>(engine));
    engine.addSystem(std::make_unique<TweenSystem>(engine));
    engine.addSystem(std::make_unique<RecordingAds>());
    audio = &engine.addSystem(std::make_unique<AudioSystem>(engine, makeAudioOutput()));
    device = &engine.addSystem(std::make_unique<RecordingDevice>(engine));
    render = &engine.addSystem(
        std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderer>(&engine.log(), Vec2(1280.f, 720.f))));
    // An install whose player has answered the first start's question about adverts and their data,
    // which otherwise covers the menu until it is answered.
    engine.prefs().setInt("AdsConsent", 1);
    std::string error;
    ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
  }

  // Silent unless a test wants to hear what the menus play.
  virtual std::unique_ptr<AudioOutput> makeAudioOutput() { return std::make_unique<NullAudioOutput>(); }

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
  // The first active object of that name (or path) that carries a button, or null.
  Button* buttonNamed(const std::string& name) {
    if (name.find('/') != std::string::npos) {
      SceneObject* o = engine.find(name);
      return o ? o->getComponent<Button>() : nullptr;
    }
    Button* found = nullptr;
    engine.forEachObject(
        [&](SceneObject& o) {
          Button* b = o.name() == name ? o.getComponent<Button>() : nullptr;
          if (b && (!found || (!found->canClick() && b->canClick()))) found = b;
        },
        false);
    return found;
  }
  // Where a player clicks the button: the middle of it, in pointer pixels.
  Vec2 centreOf(const Button& b) {
    const Canvas* c = b.canvas();
    const Vec4 r = b.canvasRect();
    return c->canvasToScreen({r.x + r.z * 0.5f, r.y + r.w * 0.5f}, c->screenPixels());
  }
  // Two clicks of the mouse on the button, `gapFrames` frames apart (1: in the next frame; 3: 90 ms
  // at 30 frames a second, a real double click), then a frame for what they set going. The number
  // of clicks that fired.
  int doubleClick(const std::string& name, int gapFrames) {
    Button* b = buttonNamed(name);
    if (!b) return 0;
    const Vec2 at = centreOf(*b);
    auto clicks = std::make_shared<int>(0);
    b->onClick.addListener([clicks](const Value&) { ++*clicks; });
    for (int i = 0; i < 2; ++i) {
      input->pushEvent({InputEvent::Type::PointerDown, Key::Unknown, {}, 0.f, at, 0});
      input->pushEvent({InputEvent::Type::PointerUp, Key::Unknown, {}, 0.f, at, 0});
      frames(i == 0 ? gapFrames : 1);
    }
    return *clicks;
  }
  // A press and release of the mouse at the middle of the button, as a player clicks: it reaches the
  // button only when nothing covers it. Three frames: down, up, and one for what the click set going.
  bool press(const std::string& name) {
    Button* b = buttonNamed(name);
    if (!b) return false;
    const Canvas* c = b->canvas();
    const Vec4 r = b->canvasRect();
    const Vec2 at = c->canvasToScreen({r.x + r.z * 0.5f, r.y + r.w * 0.5f}, c->screenPixels());
    auto clicks = std::make_shared<int>(0);  // the listener stays with the button; the count with it
    b->onClick.addListener([clicks](const Value&) { ++*clicks; });
    input->pushEvent({InputEvent::Type::PointerDown, Key::Unknown, {}, 0.f, at, 0});
    frames(1);
    input->pushEvent({InputEvent::Type::PointerUp, Key::Unknown, {}, 0.f, at, 0});
    frames(2);
    return *clicks > 0;
  }
};

}  // namespace hf::test
