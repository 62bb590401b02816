// The retained UI toolkit's widgets: canvases, groups with alpha, images, labels, sliders, progress
// bars, buttons, toggles and text fields. State only; the renderer draws them, tests read them.
#pragma once
#include <string>

#include "platform/core/event.h"
#include "platform/ui/ui_element.h"

namespace hf {

// A screen-sized root of widgets. Its children are laid out in units of `referenceSize`, scaled to
// the screen keeping the aspect (match by the smaller side).
class Canvas : public Component {
  HF_COMPONENT(Canvas, Component)
 public:
  static void reflect(Reflector& r);
  Vec2 referenceSize{1280.f, 720.f};
  int sortOrder = 0;
};

// Fades and blocks a whole subtree of widgets.
class CanvasGroup : public Component {
  HF_COMPONENT(CanvasGroup, Component)
 public:
  static void reflect(Reflector& r);
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class Image : public UiElement {
  HF_COMPONENT(Image, UiElement)
 public:
  static void reflect(Reflector& r);
  std::string sprite;  // name of a built-in picture ("", "circle", "rounded", ...); empty: plain colour
};

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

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
  Color fillColor{0.2f, 0.8f, 0.3f, 1.f};
  Color backColor{0.1f, 0.1f, 0.1f, 0.6f};
  Event onValueChanged;

  float value() const { return value_; }
  void setValue(float v);  // clamped to [minValue, maxValue]; fires onValueChanged when it changed
  float normalized() const;

 private:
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
  Event onClick;
  // A press and release on the button (touch, mouse, script): fires onClick when interactable.
  // Returns whether it fired.
  bool click();
};

class Toggle : public UiElement {
  HF_COMPONENT(Toggle, UiElement)
 public:
  static void reflect(Reflector& r);
  bool interactable = true;
  Event onValueChanged;  // with the new value (bool)

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);                // fires onValueChanged when it changed
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }
  bool click();                         // flips it when interactable

 private:
  bool isOn_ = false;
};

class TextField : public UiElement {
  HF_COMPONENT(TextField, UiElement)
 public:
  static void reflect(Reflector& r);
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: none
  bool interactable = true;
  Event onEndEdit;  // with the text (string)
};

}  // namespace hf
