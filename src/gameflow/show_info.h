// The floating information line of a level ("LabelInfo", "LabelInfo2"): a message rises, stays two
// seconds and sinks back. A message that comes while another is on screen is dropped, not queued.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Label;
class ParticleSystem;
class Transform;

class ShowInfo : public Component {
  HF_COMPONENT(ShowInfo, Component)
 public:
  static void reflect(Reflector& r);

  Ref<ParticleSystem> particle;  // plays while a message shows

  void ShowInfoText(std::string text);
  bool canShow() const { return canShow_; }
  const std::string& text() const { return theText_; }

  void start() override;

 private:
  Routine ShowText();
  Label* label();

  std::string theText_;
  bool canShow_ = true;
  Ref<Label> label_;
  Transform* t_ = nullptr;
  Vec3 OldPos_{0.f};
};

}  // namespace hf
