// Ready-made tweens set up on an object in a scene: each plays forward (from -> to) and backward
// (to -> from) on its own object, and fires onFinished at either end. The menus slide and fade
// their panels with these. They run in their own update, so an inactive object's tween waits.
#pragma once
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/ui/tween_system.h"

namespace hf {

class Tweener : public Component {
  HF_ABSTRACT_COMPONENT(Tweener, Component)
 public:
  static void reflect(Reflector& r);
  float duration = 0.3f;
  float delay = 0.f;       // waited at the start of every play
  bool realTime = true;    // plays while the game is paused
  Ease ease = Ease::InOutQuad;
  bool playOnEnable = false;  // from the start, forward, each time it is enabled
  Event onFinished;

  void PlayForward();        // from where it stands toward `to`
  void PlayReverse();        // from where it stands toward `from`
  void ResetToBeginning();   // back to `from` at once, stopped
  void PlayFromStart();      // ResetToBeginning, then PlayForward
  void stop() { direction_ = 0; }
  void sample(float factor);  // places it at that share of the way, stopped or not

  float factor() const { return factor_; }  // 0 at `from`, 1 at `to`
  bool isPlaying() const { return direction_ != 0; }
  bool playingForward() const { return direction_ > 0; }

  void onEnable() override;
  void update() override;

 protected:
  virtual void apply(float eased) = 0;

 private:
  void play(int direction);
  float factor_ = 0.f;
  int direction_ = 0;  // 1 forward, -1 backward, 0 stopped
  float waited_ = 0.f;
};

// The alpha of the CanvasGroup on the object, or else of every widget's colour there.
class TweenAlpha : public Tweener {
  HF_COMPONENT(TweenAlpha, Tweener)
 public:
  static void reflect(Reflector& r);
  float from = 0.f;
  float to = 1.f;

 protected:
  void apply(float eased) override;
};

class TweenPosition : public Tweener {
  HF_COMPONENT(TweenPosition, Tweener)
 public:
  static void reflect(Reflector& r);
  Vec3 from{0.f};
  Vec3 to{0.f};

 protected:
  void apply(float eased) override;  // the local position
};

class TweenScale : public Tweener {
  HF_COMPONENT(TweenScale, Tweener)
 public:
  static void reflect(Reflector& r);
  Vec3 from{0.f};
  Vec3 to{1.f};

 protected:
  void apply(float eased) override;  // the local scale
};

}  // namespace hf
