// A course's own air: the colour and distances of its fog and its ambient light, set on the scene's
// render settings when the course is built. Whether the fog is on, and the sky, are the level
// setup's to choose (LoadLevelStuff).
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class CourseLook : public Component {
  HF_COMPONENT(CourseLook, Component)
 public:
  static void reflect(Reflector& r);

  Color fogColor{0.7f, 0.75f, 0.8f, 1.f};
  float fogStart = 20.f;
  float fogEnd = 120.f;
  Color ambient{0.35f, 0.35f, 0.4f, 1.f};

  void awake() override;
};

}  // namespace hf
