// The input system the game runs on: keyboard keys, mouse, game pad and scripted events, and the
// on-screen joystick kit, read as named axes and buttons (input_bindings.h says which device inputs
// make which names).
// Everything is worked out once a frame in beginFrame from the events queued since the last frame,
// so every component reads the same values in a frame; events pushed later wait for the next one.
// Where several sources feed one name, the largest magnitude wins (any held source holds a button).
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input/input_bindings.h"
#include "platform/input/input_system.h"

namespace hf {

class Engine;
class OnScreenControl;

class StandardInput : public InputSystem {
 public:
  // With the bindings the game registered, or a set of its own.
  explicit StandardInput(Engine& engine, InputBindings bindings = InputBindings::registered());

  void pushEvent(const InputEvent& e) override;

  float getAxis(std::string_view name) const override;
  float getAxisRaw(std::string_view name) const override;
  bool getButton(std::string_view name) const override;
  bool getButtonDown(std::string_view name) const override;
  bool getButtonUp(std::string_view name) const override;
  bool getKey(Key k) const override;
  bool getKeyDown(Key k) const override;
  bool getKeyUp(Key k) const override;
  Vec2 mousePosition() const override { return mouse_; }
  Vec2 mouseDelta() const { return mouseDelta_; }

  float onScreenAxis(std::string_view name) const override;
  bool onScreenButton(std::string_view name) const override;
  bool onScreenButtonDown(std::string_view name) const override;
  bool onScreenButtonUp(std::string_view name) const override;
  std::vector<PointerState> pointers() const override;
  std::string typedText() const override { return text_; }

  // Mouse axes: pixels moved in a frame times this.
  float mouseSensitivity = 0.1f;

  void beginFrame() override;
  // Losing focus: whatever is held is let go (its release would never arrive).
  void appPaused(bool paused) override;

  // Kit side: controls join while enabled on an active object.
  void addControl(OnScreenControl& c);
  void removeControl(OnScreenControl& c);
  // The named button as scripts push it, or a pad button bound to it (the kit's buttons follow it too).
  bool eventButtonHeld(std::string_view name) const;
  // The named axis as scripts push it, or a pad stick or pad buttons bound to it (the kit's joystick
  // follows it too), or 0.
  float eventAxis(std::string_view name) const;
  const InputBindings& bindings() const { return bindings_; }
  const InputBindings* activeBindings() const override { return &bindings_; }
  // What is held stays held; a button whose keys changed reads from its new keys at the next frame.
  void rebind(const InputBindings& bindings) override;
  const PointerState* pointer(int id) const;
  Engine& engine() const { return engine_; }

 private:
  struct Edge {
    bool held = false, down = false, up = false;
  };
  struct AxisValue {
    float keysSmoothed = 0.f;
    float raw = 0.f;
    float smoothed = 0.f;
  };
  void apply(const InputEvent& e);
  void setPointer(int id, Vec2 position, bool down);
  OnScreenControl* controlAt(Vec2 pixel) const;
  void updateAxes(float dt);
  void updateButtons();
  void updateControls();
  void warnUnknown(std::string_view what, std::string_view name) const;
  static Edge merge(const Edge& previous, bool heldNow, bool wentDown, bool wentUp);
  bool padHeld(const std::vector<std::string>& padButtons) const;

  Engine& engine_;
  InputBindings bindings_;
  std::vector<InputEvent> queue_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> keyHeld_{}, keyDown_{}, keyUp_{};
  std::map<int, PointerState> pointers_;
  Vec2 mouse_{0.f};
  Vec2 mouseDelta_{0.f};
  std::string text_;
  std::map<std::string, float, std::less<>> eventAxes_;
  std::map<std::string, Edge, std::less<>> eventButtons_;
  std::map<std::string, AxisValue, std::less<>> axes_;
  std::map<std::string, Edge, std::less<>> buttons_;
  std::map<std::string, float, std::less<>> kitAxes_;
  std::map<std::string, Edge, std::less<>> kitButtons_;
  std::vector<OnScreenControl*> controls_;
  std::map<int, OnScreenControl*> captured_;  // pointer id -> the control it pressed
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace hf
