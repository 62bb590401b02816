// The window as an engine system: each frame's beginFrame pumps SDL's events and turns them into the
// engine's input events (keys, mouse, touch, game pads), app pause and resume (focus, minimise,
// background) and quit requests; F11 toggles full screen; moves, resizes and switches of full
// screen reach the placement listener of the window's settings (window_placement.h).
//
// Input events it sends (positions in drawable pixels from the top-left corner, y down):
//   keys                  KeyDown/KeyUp with the key (repeats are dropped); typed text as Text
//   mouse                 MouseMove (pointer 0) and MouseDelta (position = motion in window pixels);
//                         the left button as PointerDown/PointerUp (pointer 0) and every button as
//                         KeyDown/KeyUp of MouseLeft/MouseRight/MouseMiddle
//   touch                 PointerDown/PointerUp/MouseMove with pointers 1..n (the lowest free number)
//   game pad sticks       Axis "pad LX", "pad LY", "pad RX", "pad RY" (up is +1), see pad_names.h
//   game pad buttons      ButtonDown/ButtonUp "pad A", "pad Start", "pad Up" (the d-pad), "pad RT" (a
//                         trigger past half its travel)...; the game's bindings say what they do
// A pad that is unplugged lets go of everything it held. Without a GL window (the tests of this
// translation, which need no display) positions stay in window units and F11 does nothing.
#pragma once
#include <functional>
#include <map>
#include <memory>

#include "backends/sdl/sdl_gl_window.h"
#include "platform/core/engine_system.h"
#include "platform/input/input_system.h"

union SDL_Event;

namespace hf {

class Engine;

class SdlWindow : public EngineSystem {
 public:
  SdlWindow(Engine& engine, std::shared_ptr<SdlGlWindow> window);  // window may be null (see above)
  ~SdlWindow() override;

  SdlGlWindow& window() { return *window_; }
  const std::shared_ptr<SdlGlWindow>& sharedWindow() const { return window_; }

  void beginFrame() override;
  // One SDL event, as beginFrame handles each.
  void handle(const SDL_Event& e);
  // Where input events go; by default to the engine's InputSystem when it has one.
  void setEventSink(std::function<void(const InputEvent&)> sink) { sink_ = std::move(sink); }

 private:
  // The steps of handle(), one kind of event each.
  void handleAppEvent(const SDL_Event& e);
  void handleKey(const SDL_Event& e);
  void handleMouse(const SDL_Event& e);
  void handleFinger(const SDL_Event& e);
  void handlePadDevice(const SDL_Event& e);
  void handlePadAxis(const SDL_Event& e);
  void handlePadButton(const SDL_Event& e);

  void send(const InputEvent& e);
  void axis(const char* name, float value);
  void button(const char* name, bool down);
  Vec2 toDrawable(float windowX, float windowY) const;
  int fingerPointer(std::int64_t finger, bool allocate);

  Engine& engine_;
  std::shared_ptr<SdlGlWindow> window_;
  std::function<void(const InputEvent&)> sink_;
  std::map<std::int32_t, void*> pads_;      // joystick instance id -> SDL_GameController
  std::map<std::int64_t, int> fingers_;      // touch finger id -> pointer number
  std::map<std::string, float> axisValues_;  // last value sent per axis name
  std::map<std::string, bool> buttonsDown_;  // last state sent per pad button name
};

}  // namespace hf
