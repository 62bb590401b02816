// Input: named axes (raw and smoothed) and buttons from keyboard, mouse, game pad and the on-screen
// joystick kit, and keys. Events enter through pushEvent at the start of a frame, so runs can be
// scripted and replayed; "went down this frame" is the same for every component in a frame.
//
// Events, as the window and the script player push them:
//   KeyDown/KeyUp      `key` (repeats of a held key are ignored)
//   MouseMove          `position` of pointer `pointer` in window pixels, y down (the mouse is
//                      pointer 0; touch fingers are pointers 1 and up and move with this event too)
//   MouseDelta         `position` holds how far the mouse moved, in pixels (relative mode)
//   PointerDown/Up     pointer `pointer` pressed or released at `position` (finger, or for
//                      pointer 0 the left mouse button; KeyDown/Up of Key::MouseLeft is the same)
//   Axis               a game pad stick (pad_names.h) or scripted axis `name` now reads `value`
//                      (-1..1), until changed
//   ButtonDown/Up      a game pad button (pad_names.h) or scripted button `name`
//   Text               typed text in `name`
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace hf {

struct InputBindings;

enum class Platform { Desktop, MacOS, Android, IOS };

enum class Key {
  Unknown, Space, Escape, Return, Backspace, Tab, Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, F11, AndroidBack,
  MouseLeft, MouseRight, MouseMiddle,
  Comma, Period, F12,
  Count
};

struct InputEvent {
  enum class Type { KeyDown, KeyUp, MouseMove, MouseDelta, PointerDown, PointerUp, Axis, ButtonDown, ButtonUp, Text };
  Type type = Type::KeyDown;
  Key key = Key::Unknown;
  std::string name;    // axis or button name ("Vertical", "pad A"), or typed text
  float value = 0.f;   // axis value
  Vec2 position{0.f};  // pointer position in window pixels, y down; mouse delta
  int pointer = 0;     // touch finger or mouse (0)
};

// A mouse or a finger as of this frame.
struct PointerState {
  int id = 0;
  Vec2 position{0.f};  // window pixels, y down
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

class InputSystem : public EngineSystem {
 public:
  virtual void pushEvent(const InputEvent& e) = 0;

  virtual float getAxis(std::string_view name) const = 0;     // smoothed, -1..1
  virtual float getAxisRaw(std::string_view name) const = 0;  // -1, 0 or 1 for keys; the value for sticks
  virtual bool getButton(std::string_view name) const = 0;
  virtual bool getButtonDown(std::string_view name) const = 0;
  virtual bool getButtonUp(std::string_view name) const = 0;
  virtual bool getKey(Key k) const = 0;
  virtual bool getKeyDown(Key k) const = 0;
  virtual bool getKeyUp(Key k) const = 0;
  virtual Vec2 mousePosition() const = 0;

  // The on-screen joystick-and-buttons kit alone (no keyboard, no pad): its axes and buttons by name.
  // A disabled on-screen button never reads as pressed.
  virtual float onScreenAxis(std::string_view /*name*/) const { return 0.f; }
  virtual bool onScreenButton(std::string_view /*name*/) const { return false; }
  virtual bool onScreenButtonDown(std::string_view /*name*/) const { return false; }
  virtual bool onScreenButtonUp(std::string_view /*name*/) const { return false; }
  // Every pointer that is down or changed this frame; text typed this frame.
  virtual std::vector<PointerState> pointers() const { return {}; }
  virtual std::string typedText() const { return {}; }

  // The bindings in force (null for an input system without any), and a new set in their place from
  // the next frame on: a game that lets the player choose keys hands over its set whenever it changes.
  virtual const InputBindings* activeBindings() const { return nullptr; }
  virtual void rebind(const InputBindings& /*bindings*/) {}

  Platform platform() const { return platform_; }
  void setPlatform(Platform p) { platform_ = p; }
  bool isMobilePlatform() const { return platform_ == Platform::Android || platform_ == Platform::IOS; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool v) { cursorVisible_ = v; }

  // Sees every event as it is pushed, before the frame reads it (a recording of the run's input).
  using EventTap = std::function<void(const InputEvent&)>;
  void setEventTap(EventTap tap) { tap_ = std::move(tap); }

 protected:
  void tapped(const InputEvent& e) const {
    if (tap_) tap_(e);
  }
  Platform platform_ = Platform::Desktop;
  bool cursorVisible_ = true;
  EventTap tap_;
};

}  // namespace hf
