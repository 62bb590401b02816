// The retained UI toolkit's widgets: canvases, groups with alpha, images, labels, sliders, progress
// bars, buttons, toggles and text fields. State only; the renderer draws them, tests read them.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/ui/ui_element.h"

namespace hf {

// A screen-sized root of widgets. Its children are laid out in units of `referenceSize`, scaled to
// the screen keeping the aspect (match by the smaller side).
// Screen pixels here are counted from the top-left corner, y down (as pointer events give them);
// canvas units from the bottom-left corner, y up.
class Canvas : public Component {
  HF_COMPONENT(Canvas, Component)
 public:
  static void reflect(Reflector& r);
  Vec2 referenceSize{1280.f, 720.f};
  int sortOrder = 0;  // higher is drawn later, on top
  // Its controls take the keyboard and pad focus (see ui_navigation.h). Off for a game's HUD, where
  // the arrow keys steer.
  bool navigation = false;

  // Screen pixels per canvas unit on a screen of that size: the smaller of the two side ratios.
  float scaleFor(Vec2 screenPixels) const;
  // The canvas' size in units on that screen: the reference size, grown along the longer side.
  Vec2 unitsFor(Vec2 screenPixels) const;
  Vec2 screenToCanvas(Vec2 pixel, Vec2 screenPixels) const;
  Vec2 canvasToScreen(Vec2 unit, Vec2 screenPixels) const;

  // The engine's screen (see UiSystem::setScreenSize), or the reference size when it is not known.
  Vec2 screenPixels() const;
  float scale() const { return scaleFor(screenPixels()); }
  Vec4 fullRect() const;  // (0, 0, width, height) in units
};

// Fades and blocks a whole subtree of widgets. Values multiply down the hierarchy: a group inside
// a group at alpha 0.5 shows at half its own alpha. A disabled group has no effect.
class CanvasGroup : public Component {
  HF_COMPONENT(CanvasGroup, Component)
 public:
  static void reflect(Reflector& r);
  float alpha = 1.f;  // read clamped to 0..1
  bool interactable = true;
  bool blocksRaycasts = true;

  void setAlpha(float a);  // clamps to 0..1
  float effectiveAlpha() const;
  bool effectiveInteractable() const;
  bool effectiveBlocksRaycasts() const;
};

class Image : public UiElement {
  HF_COMPONENT(Image, UiElement)
 public:
  static void reflect(Reflector& r);
  std::string sprite;  // name of a built-in picture ("", "circle", "rounded", ...); empty: plain colour
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

// Which arrows may move the keyboard and pad focus away from a control: any, only up and down (left
// and right are left to the screen, a carousel's arrows say), only left and right, or none: the
// control never takes the focus.
enum class NavigationMode { Automatic = 0, Vertical = 1, Horizontal = 2, None = 3 };

class Label : public UiElement {
  HF_COMPONENT(Label, UiElement)
 public:
  static void reflect(Reflector& r);
  std::string text;
  float fontSize = 24.f;
  TextAlign alignment = TextAlign::Center;
  void setText(std::string t) { text = std::move(t); }
};

class Slider : public UiElement {
  HF_COMPONENT(Slider, UiElement)
 public:
  static void reflect(Reflector& r);
  float minValue = 0.f;
  float maxValue = 1.f;
  bool interactable = false;  // true: the player can drag it
  NavigationMode navigation = NavigationMode::Automatic;  // with the focus, left and right move it
  Color fillColor{0.2f, 0.8f, 0.3f, 1.f};
  Color backColor{0.1f, 0.1f, 0.1f, 0.6f};
  Event onValueChanged;  // with the new value (float)

  // Always inside [minValue, maxValue], even after the range was changed by hand.
  float value() const;
  void setValue(float v);  // clamped to [minValue, maxValue]; fires onValueChanged when it changed
  void setValueWithoutNotify(float v);
  float normalized() const;
  void setNormalized(float t);
  // Changes the range and clamps the value into it (firing onValueChanged when that moved it).
  void setRange(float lo, float hi);
  // Whether the player may drag it now (interactable, and not blocked by a group or an inactive object).
  bool canDrag() const;

  void awake() override;

 private:
  float clampToRange(float v) const;
  float value_ = 0.f;
};

// A progress bar is a slider the player cannot drag.
class ProgressBar : public Slider {
  HF_COMPONENT(ProgressBar, Slider)
 public:
  static void reflect(Reflector& r);
};

class Button : public UiElement {
  HF_COMPONENT(Button, UiElement)
 public:
  static void reflect(Reflector& r);
  bool interactable = true;
  NavigationMode navigation = NavigationMode::Automatic;
  bool cancel = false;  // the back key (Escape, pad B) clicks it while it is on show
  // Acts once per showing: the first click fires, every later one is refused until the button is
  // shown again (its object, or one above, activated again; or rearm() by the code that shows its
  // popup). For every button that pays, buys or confirms: a double click, a click in the frame
  // after or a key held down never pays twice.
  bool oncePerShowing = false;
  Event onClick;
  // A press and release on the button (touch, mouse, keys, pad, script): fires onClick when
  // interactable, with the sound bank's press sound. Returns whether it fired.
  bool click();
  // Interactable itself and through its groups, on an active object, enabled, and not spent.
  bool canClick() const;
  // A once-per-showing button that has acted in this showing.
  bool spent() const { return spent_; }
  // Its screen is shown again: it takes a press again.
  void rearm() { spent_ = false; }

  void onEnable() override { rearm(); }

 private:
  bool spent_ = false;
};

// Rearms every once-per-showing button in the subtree of `root` (a popup shown again without having
// been deactivated, as one brought back while it was still fading out).
void rearmButtons(SceneObject& root);

class Toggle : public UiElement {
  HF_COMPONENT(Toggle, UiElement)
 public:
  static void reflect(Reflector& r);
  bool interactable = true;
  NavigationMode navigation = NavigationMode::Automatic;
  Event onValueChanged;  // with the new value (bool)

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);                // fires onValueChanged when it changed
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }
  bool click();                         // flips it when interactable, with the press sound
  bool canClick() const;

 private:
  bool isOn_ = false;
};

// A line of text the player types into while it has the focus (see UiSystem, which gives the focus
// on a click and feeds it typed text and keys).
class TextField : public UiElement {
  HF_COMPONENT(TextField, UiElement)
 public:
  static void reflect(Reflector& r);
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: none; counted in letters, not bytes
  bool interactable = true;
  Event onEndEdit;  // with the text (string)
  Event onValueChanged;  // with the text (string), on every change typed

  bool focused() const { return focused_; }
  bool canFocus() const;
  // Takes the focus (false when not interactable). UiSystem keeps only one field focused.
  bool beginEdit();
  // Gives the focus up and fires onEndEdit; nothing when it had no focus.
  void endEdit();
  // Typing, while focused: text is cut at the character limit; backspace removes the last letter.
  void type(std::string_view typed);
  void backspace();

 private:
  bool focused_ = false;
};

// Letters (UTF-8 code points) in `s`, and the byte length of its first `letters` letters.
std::size_t letterCount(std::string_view s);
std::size_t bytesOfLetters(std::string_view s, std::size_t letters);

}  // namespace hf
