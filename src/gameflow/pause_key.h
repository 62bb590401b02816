// The keyboard freeze for taking screenshots: F12 holds the level at a time scale of 0.00001 (not the
// pause button's 0.000001) with no panel, and F12 again gives back the time scale and pause flag it
// replaced. Space is the keyboard's Jump, so the freeze has a key of its own; giving back what it
// replaced means a freeze on the start panel never sets the level running behind the panel.
#pragma once
#include "platform/core/component.h"
#include "platform/input/input_system.h"

namespace hf {

class PauseGameScreenShot : public Component {
  HF_COMPONENT(PauseGameScreenShot, Component)
 public:
  static constexpr float kScreenshotScale = 0.00001f;
  static constexpr Key kFreezeKey = Key::F12;
  static void reflect(Reflector& r);
  void update() override;
  // This freeze holds the level now (nothing has changed the time scale since it began).
  bool frozen() const;

 private:
  bool freezing_ = false;
  float replacedScale_ = 1.f;
  bool replacedPaused_ = false;
};

}  // namespace hf
