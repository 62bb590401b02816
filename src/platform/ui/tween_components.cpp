// Forward and backward play of the ready-made tween components.
#include "platform/ui/tween_components.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/ui_codecs.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
// Moves a factor between 0 and 1 over time and hands its eased value to apply, which each subclass
// turns into an alpha, position or scale. The play methods only set a direction; update does the
// moving, and sample is the one place where the factor changes. Both ends return the stored value
// itself, free of rounding.
template <class T>
T mixTo(const T& a, const T& b, float e) {
  return e == 1.f ? b : (e == 0.f ? a : a + (b - a) * e);
}
}  // namespace

void Tweener::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("duration", &Tweener::duration)
      .field("delay", &Tweener::delay)
      .field("realTime", &Tweener::realTime)
      .field("ease", &Tweener::ease)
      .field("playOnEnable", &Tweener::playOnEnable)
      .field("onFinished", &Tweener::onFinished)
      .method("PlayForward", &Tweener::PlayForward)
      .method("PlayReverse", &Tweener::PlayReverse)
      .method("ResetToBeginning", &Tweener::ResetToBeginning)
      .method("PlayFromStart", &Tweener::PlayFromStart);
}

void Tweener::play(int direction) {
  // The factor is left alone, so reversing halfway turns back from there; only the delay is
  // counted anew.
  direction_ = direction;
  waited_ = 0.f;
}

void Tweener::PlayForward() { play(1); }
void Tweener::PlayReverse() { play(-1); }

void Tweener::ResetToBeginning() {
  direction_ = 0;
  sample(0.f);
}

void Tweener::PlayFromStart() {
  ResetToBeginning();
  PlayForward();
}

void Tweener::sample(float f) {
  // Both ends are clamped here, which lets update overshoot freely and then test for exactly 0 or
  // 1.
  factor_ = std::isfinite(f) ? clamp01(f) : 0.f;
  apply(applyEase(ease, factor_));
}

void Tweener::onEnable() {
  if (playOnEnable) PlayFromStart();
}

void Tweener::update() {
  if (direction_ == 0) return;
  float dt = realTime ? time().unscaledDeltaTime() : time().deltaTime();
  if (waited_ < delay) {
    waited_ += dt;
    if (waited_ < delay) return;
    // Time beyond the delay is not lost: with a delay of 0.5 and 0.48 waited, a 0.05 s frame moves
    // the tween by 0.03 s.
    dt = waited_ - delay;
  }
  // A duration that is zero, negative or not finite covers the whole way in one step.
  const float step = duration > 0.f && std::isfinite(duration) ? dt / duration : 1.f;
  sample(factor_ + static_cast<float>(direction_) * step);
  const bool atEnd = direction_ > 0 ? factor_ >= 1.f : factor_ <= 0.f;
  if (!atEnd) return;
  // Stopped before the event, so a handler can start the opposite play.
  direction_ = 0;
  onFinished.invoke({}, &engine().log());
}

void TweenAlpha::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("from", &TweenAlpha::from).field("to", &TweenAlpha::to);
}

void TweenAlpha::apply(float eased) {
  const float a = mixTo(from, to, eased);
  if (CanvasGroup* g = getComponent<CanvasGroup>()) {
    g->setAlpha(a);
    return;
  }
  // Clamped because an easing such as OutBack passes 1 on its way.
  for (UiElement* e : object().getComponents<UiElement>()) e->color.a = clamp01(a);
}

void TweenPosition::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("from", &TweenPosition::from).field("to", &TweenPosition::to);
}

void TweenPosition::apply(float eased) { transform().setLocalPosition(mixTo(from, to, eased)); }

void TweenScale::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("from", &TweenScale::from).field("to", &TweenScale::to);
}

void TweenScale::apply(float eased) { transform().setLocalScale(mixTo(from, to, eased)); }

}  // namespace hf
