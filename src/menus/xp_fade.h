// Small components of the menus: XPFade fades every widget of a panel in or out; ApplicationManager
// quits the app from a button (phones have no such button); LoadScene loads the scene named "2" a
// second after its scene starts; and markers that carry no behaviour.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace hf {

class UiElement;

class XPFade : public Component {
  HF_COMPONENT(XPFade, Component)
 public:
  static void reflect(Reflector& r);
  static constexpr float kSeconds = 1.3f;
  static constexpr float kBackdropAlpha = 0.2f;  // a graphic on an object named "BG"
  static constexpr float kButtonAlpha = 0.7f;    // a graphic on an object that carries a button

  // Every widget of the panel (its own object and active children) from opacity 0 up to `alpha`
  // (backdrops and buttons to their own opacities), over 1.3 s of real time.
  void DoFadeIn(float alpha);
  // From full opacity (a backdrop from 0.2) down to `alpha`, then the widgets are switched off.
  void DoFadeOut(float alpha);
  static void SetOn(UiElement& graphic);
  static void SetOff(UiElement& graphic);

 private:
  std::vector<UiElement*> graphics() const;
};

class ApplicationManager : public Component {
  HF_COMPONENT(ApplicationManager, Component)
 public:
  static void reflect(Reflector& r);
  void Quit();
  // Phone apps are left by the system, not by a button of their own: on a phone the button goes.
  void start() override;
};

class LoadScene : public Component {
  HF_COMPONENT(LoadScene, Component)
 public:
  static void reflect(Reflector& r);
  void start() override;
  void Go();
};

// Markers: they sit on menu objects and do nothing.
class MoveUI : public Component {
  HF_COMPONENT(MoveUI, Component)
 public:
  static void reflect(Reflector& r) { Base::reflect(r); }
};
class XPSocialMedia : public Component {
  HF_COMPONENT(XPSocialMedia, Component)
 public:
  static void reflect(Reflector& r) { Base::reflect(r); }
};
class XPSpecialFX : public Component {
  HF_COMPONENT(XPSpecialFX, Component)
 public:
  static void reflect(Reflector& r) { Base::reflect(r); }
};
class XPVideoButton : public Component {
  HF_COMPONENT(XPVideoButton, Component)
 public:
  static void reflect(Reflector& r) { Base::reflect(r); }
};
}  // namespace hf
