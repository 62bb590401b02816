// Input: named axes (raw and smoothed) and buttons from keyboard, mouse, game pad and the on-screen
// joystick kit, and keys. Events enter through pushEvent at the start of a frame, so runs can be
// scripted and replayed; "went down this frame" is the same for every component in a frame.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace hf {

enum class Platform { Desktop, MacOS, Android, IOS };

enum class Key {
  Unknown, Space, Escape, Return, Backspace, Tab, Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, F11, AndroidBack,
  MouseLeft, MouseRight, MouseMiddle,
  Count
};

struct InputEvent {
  enum class Type { KeyDown, KeyUp, MouseMove, MouseDelta, PointerDown, PointerUp, Axis, ButtonDown, ButtonUp, Text };
  Type type = Type::KeyDown;
  Key key = Key::Unknown;
  std::string name;    // axis or button name ("Horizontal", "Bite"), or typed text
  float value = 0.f;   // axis value
  Vec2 position{0.f};  // pointer position in window pixels, y down; mouse delta
  int pointer = 0;     // touch finger or mouse (0)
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

  Platform platform() const { return platform_; }
  void setPlatform(Platform p) { platform_ = p; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool v) { cursorVisible_ = v; }

 protected:
  Platform platform_ = Platform::Desktop;
  bool cursorVisible_ = true;
};

}  // namespace hf
