// Pointer and keyboard input to the widgets, and the screen size the canvases scale to.
// Pointer positions are screen pixels from the top-left corner, y down, as InputEvent gives them.
// Does not draw anything; the renderer reads the widgets' state.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_navigation.h"

namespace hf {

class Engine;
class Component;
class UiElement;
class Slider;
class TextField;
class Camera;
class SceneObject;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);

  // The screen in the pixels pointer positions are given in (zero: not known; canvases then use
  // their reference size). Layout depends only on its aspect, so window or drawable pixels both do.
  void setScreenSize(Vec2 pixels) { screen_ = pixels; }
  Vec2 screenSize() const { return screen_; }

  // The topmost widget that catches the pointer at `screen`: canvases by sort order (scene order
  // among equals), widgets in hierarchy order, later on top. Widgets that are not raycast targets,
  // under a group that lets the pointer through, or faded out completely by their groups are skipped.
  UiElement* raycast(Vec2 screen);
  // The control a press at `screen` goes to: the first Button, Toggle, TextField or draggable Slider
  // on the widget hit or above it. Null when the topmost widget has none, or it is not interactable
  // (a widget on top blocks those below it, as a popup covers the screen behind it).
  Component* controlAt(Vec2 screen);

  // A press, drag and release of one pointer (the mouse is 0, fingers 1 and up; each works on its
  // own, so a finger can press a button while another holds the joystick). A release over the
  // control pressed clicks it: a button fires, a toggle flips, a text field takes the focus; a
  // slider follows the pointer while held.
  void pointerDown(Vec2 screen, int pointer = 0);
  void pointerMove(Vec2 screen, int pointer = 0);
  Component* pointerUp(Vec2 screen, int pointer = 0);  // the control clicked, or null

  // Typing into the focused text field; Return and Escape end the edit, Backspace removes a letter.
  void typeText(std::string_view text);
  void pressKey(Key key);
  TextField* focusedField() const { return focused_.get(); }
  void focus(TextField* field);  // null: none; the field losing the focus fires onEndEdit

  // The keyboard and pad focus of canvases that navigate (see ui_navigation.h).
  UiNavigation& navigation() { return nav_; }
  const UiNavigation& navigation() const { return nav_; }

  // When the engine has an InputSystem, its pointers, typed text, Backspace, Return and Escape are
  // read after the routines each frame; with no text field in edit, the arrows, Return, Escape and
  // the pad's cross, A and B work the focus.
  // Off: the app calls the functions above itself.
  void setReadInput(bool on) { readInput_ = on; }

  // The camera that draws (see findActiveCamera), looked up once a frame: many floating bars ask.
  Camera* activeCamera();

  // Told of every control the pointer clicks (not of clicks by name or by the keyboard's focus): a
  // recording of the run keeps them as clicks by name.
  using PointerClickTap = std::function<void(Component& control)>;
  void setPointerClickTap(PointerClickTap tap) { clickTap_ = std::move(tap); }

  void afterRoutines() override;
  void sceneUnloading() override;

 private:
  void pointerReleased(Vec2 screen, int pointer);
  PointerClickTap clickTap_;
  Ref<Camera> camera_;
  std::uint64_t cameraFrame_ = ~0ull;
  struct Press {
    int pointer = 0;
    Ref<Component> control;  // what the press began on (null: nothing that takes presses)
    Ref<Slider> slider;      // being dragged
  };
  Press* pressOf(int pointer);
  Press takePress(int pointer);

  Engine& engine_;
  UiNavigation nav_{engine_, *this};
  Vec2 screen_{0.f, 0.f};
  std::vector<Press> presses_;
  Ref<TextField> focused_;
  bool readInput_ = true;
};

// The screen size the UiSystem knows (zero when there is none or it was not told).
Vec2 screenSizeFor(Engine& engine);

// The active object of that name whose Button or Toggle a press would reach now (else the first that
// can be clicked, else the first with a control, else the first of that name), or the object at
// that path; null when there is none.
SceneObject* findControlByName(Engine& engine, std::string_view objectName);
// Where a press reaches that control (its widget's centre, in pointer pixels), so that a driver
// outside the game (a browser test) can press it as a player would; nothing while a press there
// would not reach it (no such control, hidden, faded out, covered, not interactable). An object
// with a widget but neither a button nor a toggle (an on-screen joystick) is reached where it is
// the topmost widget.
std::optional<Vec2> controlScreenCenter(Engine& engine, std::string_view objectName);
// Whether a press at the centre of that control would reach it now (on show, uncovered,
// interactable): a screen uses it to leave keys alone while a popup or an alert covers it.
bool pressReaches(Engine& engine, SceneObject& control);

// Clicks the Button (or flips the Toggle) of the object findControlByName gives: of the active ones
// of that name, the one a press would reach, else the first whose control can be clicked now (else
// the first with a control, which then refuses).
// False, with a warning, when there is no such object or it has neither; false when it is not
// interactable. Scripts and tests use it: {"t":2.5,"click":"MenuStartButton"}.
bool clickByName(Engine& engine, std::string_view objectName);

}  // namespace hf
