// The invisibility power and its look. GoInvisible: one press hides the creature from every enemy for
// 14 s (11 s with the sound and the effect, 3 s more without) and the button comes back 3 s later.
// The effects hooks are reached by the messages "DoInvisible" and "DontInvisible" to the creature's
// object. InvisibleShimmer answers them: while on, the creature's model turns see-through and shimmers.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class OnScreenButton;
class SceneObject;
class MeshRenderer;

class GoInvisible : public Component {
  HF_COMPONENT(GoInvisible, Component)
 public:
  static void reflect(Reflector& r);

  Ref<OnScreenButton> invisibleButton;  // disabled while a use and its rest run
  static inline bool isInvisible = false;  // read by every enemy

  void GoInvisiblePressed();
  void SetButtonActive();  // enables the button; for the level's own wiring

  static void resetStatics() { isInvisible = false; }
  void start() override;
  void update() override;
  void onDisable() override;

 private:
  Routine iGoInvisible();
  bool using_ = false;  // the routine runs
};

class InvisibleShimmer : public Component {
  HF_COMPONENT(InvisibleShimmer, Component)
 public:
  static void reflect(Reflector& r);

  Ref<SceneObject> model;  // whose renderers fade; this object's when unset
  float alpha = 0.35f;     // how much of the creature still shows
  float shimmer = 0.15f;   // how far the alpha swings
  float speed = 7.f;       // radians a second of the swing
  Color tint{0.75f, 0.9f, 1.f, 1.f};  // a cold glint on the see-through body

  void DoInvisible();
  void DontInvisible();
  bool showing() const { return on_; }

  void update() override;
  void onDisable() override;

 private:
  struct Faded {
    Ref<MeshRenderer> renderer;
    Color color;  // as it was
    float phase;  // so the shimmer runs along the body
  };
  std::vector<Faded> faded_;
  bool on_ = false;
};

}  // namespace hf
