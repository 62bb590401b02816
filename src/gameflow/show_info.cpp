/*
 * Shows one message at a time by moving and fading a label. ShowInfoText() stores the text and
 * starts the ShowText() routine, which holds canShow_ false from its first step until the label is
 * back at rest, about 2.3 seconds later. Without a TweenSystem the position and colour jump
 * straight to their end values.
 */
#include "gameflow/show_info.h"

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/render/render_components.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
constexpr float kFade = 0.3f;
}

void ShowInfo::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("particle", &ShowInfo::particle);
  r.method("ShowInfoText", &ShowInfo::ShowInfoText);
}

void ShowInfo::start() {
  t_ = &transform();
  label_ = getComponent<Label>();
  OldPos_ = t_->localPosition();
}

Label* ShowInfo::label() {
  if (!label_) label_ = getComponent<Label>();
  return label_.get();
}

void ShowInfo::ShowInfoText(std::string text) {
  if (!canShow_) return;
  theText_ = std::move(text);
  startRoutine(ShowText());
}

Routine ShowInfo::ShowText() {
  canShow_ = false;
  if (!t_) {  // a message before the first frame: take the rest position now
    t_ = &transform();
    OldPos_ = t_->localPosition();
  }
  TweenSystem* tweens = engine().system<TweenSystem>();
  Label* l = label();
  if (l) {
    l->setText(theText_);
    Color shown = l->color;
    shown.a = 1.f;
    if (tweens) tweens->color(*l, shown, kFade, TweenTime::Real);
    else l->color = shown;
  }
  if (ParticleSystem* p = particle.get()) p->play();
  // The rise is relative but the return goes to the stored OldPos_, so repeated messages do not
  // drift: a rest height of 10 goes to 15 and back to 10.
  const Vec3 raised = t_->localPosition() + Vec3(0, 5, 0);
  if (tweens) tweens->localPosition(object(), raised, kFade, TweenTime::Real);
  else t_->setLocalPosition(raised);
  co_await WaitForSeconds{2.f};

  if (tweens) tweens->localPosition(object(), OldPos_, kFade, TweenTime::Real);
  else t_->setLocalPosition(OldPos_);
  if ((l = label())) {
    Color hidden = l->color;
    hidden.a = 0.f;
    if (tweens) tweens->color(*l, hidden, kFade, TweenTime::Real);
    else l->color = hidden;
  }
  // The sinking must finish before canShow_ opens again, or the next message would measure its
  // rise from a point above the rest position.
  co_await WaitForSeconds{kFade};
  if (ParticleSystem* p = particle.get()) p->stop();
  canShow_ = true;
}

}  // namespace hf
