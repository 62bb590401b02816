// Keyboard and game-pad use of the widgets: a focus that the arrow keys or the pad's cross move
// between the controls on show, Return or pad A presses the focused control, and Escape, the back key
// or pad B clicks the cancel button on show (Button::cancel). Only canvases with `navigation` set take
// part. A control is on show when a press at its centre, inside the screen, would reach it: so panels
// slid off the screen, faded out, locked or covered by a popup are skipped.
// The focus is drawn (see ui_draw_list) once a key or the pad has moved it; a press with the pointer
// puts it on the control pressed, unseen.
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Engine;
class InputSystem;
class UiElement;
class UiSystem;

enum class NavDirection { Up, Down, Left, Right };

class UiNavigation {
 public:
  UiNavigation(Engine& engine, UiSystem& ui) : engine_(engine), ui_(ui) {}

  UiElement* focus() const { return focus_.get(); }
  bool focusVisible() const { return visible_ && focus_.get() != nullptr; }
  // A Button, Toggle or interactable Slider on a navigating canvas; null clears the focus.
  void setFocus(UiElement* control, bool visible);

  // The controls on show, in hierarchy order (canvases by sort order).
  std::vector<UiElement*> controlsOnShow() const;
  bool onShow(const UiElement& control) const;

  // An arrow: the focus goes to the nearest control on show that way (a focused slider takes left and
  // right itself). With no focus yet, or an unseen one, the focus first shows. True when it changed.
  bool move(NavDirection d);
  // Presses the focused control: a button clicks, a toggle flips. A focus not yet seen only shows.
  bool submit();
  // Clicks the topmost cancel button on show.
  bool cancel();

  // Once a frame: a focus in use that left the screen (or went with its control) goes to the first
  // control on show, as soon as there is one; then the keys and the pad are read.
  void update(const InputSystem& input);
  void clear() { focus_ = nullptr, visible_ = false, held_ = false; }
  // While held, update reads no keys or pad buttons (a screen that waits for any key to be pressed
  // takes them itself); the focus stays where it is.
  void setHeld(bool held) { held_ = held; }
  bool held() const { return held_; }

 private:
  Vec2 centreOnScreen(const UiElement& e) const;  // pixels from the top-left, y down
  Engine& engine_;
  UiSystem& ui_;
  Ref<UiElement> focus_;
  bool visible_ = false;
  bool held_ = false;
};

// Whether the control's navigation lets an arrow that way move the focus off it.
bool navigationAllows(const UiElement& control, NavDirection d);

}  // namespace hf
