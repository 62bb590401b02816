// A sign of the level whose 3D texts (the TextMeshes of its direct children) light up while the
// creature stands in its trigger volume.
#pragma once
#include "platform/core/component.h"

namespace hf {

class DemoTextFade : public Component {
  HF_COMPONENT(DemoTextFade, Component)
 public:
  static void reflect(Reflector& r);
  void awake() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void showTexts(bool on);
};

}  // namespace hf
