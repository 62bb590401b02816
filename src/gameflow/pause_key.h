// The keyboard pause for taking screenshots: Space freezes the level at a time scale of 0.00001
// (not the pause button's 0.000001) with no panel, and Space again lets it run.
#pragma once
#include "platform/core/component.h"

namespace hf {

class PauseGameScreenShot : public Component {
  HF_COMPONENT(PauseGameScreenShot, Component)
 public:
  static constexpr float kScreenshotScale = 0.00001f;
  static void reflect(Reflector& r);
  void update() override;
};

}  // namespace hf
