// The graphics toggle of the settings panel: high graphics runs at 60 frames a second, low at 30.
// The choice is stored under "graphics" and restored when the panel starts.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Toggle;

class XPUserSettings : public Component {
  HF_COMPONENT(XPUserSettings, Component)
 public:
  static void reflect(Reflector& r);

  bool isHighGraphics = true;
  Ref<Toggle> t;  // its value-changed event is bound to ToggleGraphics

  void ToggleGraphics(bool value);
  void start() override;
};

}  // namespace hf
