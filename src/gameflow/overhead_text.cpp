#include "gameflow/overhead_text.h"

#include "combat/health.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/floating_text.h"
#include "platform/ui/widgets.h"

namespace hf {

void XPOverheadText::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("healthBarTemplate", &XPOverheadText::healthBarTemplate)
      .field("lookAt", &XPOverheadText::lookAt)
      .field("thisTrans", &XPOverheadText::thisTrans)
      .field("player", &XPOverheadText::player)
      .field("healthBar", &XPOverheadText::healthBar);
}

void XPOverheadText::start() {
  thisTrans = &object();
  player = engine().findWithTag("Player");
  FloatingTextRoot* root = FloatingTextRoot::find(engine());
  if (!root) {
    engine().destroy(*this);  // no floating bars in a level without a root for them
    return;
  }
  if (!healthBarTemplate) {
    engine().log().warning("XPOverheadText on \"" + object().name() + "\" has no healthBarTemplate");
    return;
  }
  SceneObject* made = engine().instantiate(*healthBarTemplate, &root->object());
  if (!made) return;
  bar_ = made;
  overheadText_ = made->getComponentInChildren<Label>(true);
  healthBar = made->getComponentInChildren<EnemyHealthBar>(true);
  if (EnemyHealthBar* b = healthBar.get()) b->health = getComponent<Health>();
  FollowTarget* follow = made->addComponent<FollowTarget>();
  follow->target = lookAt ? lookAt.get() : &object();
  follow_ = follow;
}

void XPOverheadText::update() {
  const SceneObject* p = player.get();
  if (!p) return;
  const Vec3 d = transform().position() - p->transform().position();
  const bool near = glm::dot(d, d) <= 50.f;
  if (barResting_ && !near) return;  // hidden and still far: the bar is not even looked at
  EnemyHealthBar* b = healthBar.get();
  if (!b) return;
  b->isVisible = near;
  if (near) letBarRest(false);
  else if (const Slider* s = b->slider.get(); s && s->color.a == 0.f) letBarRest(true);  // hidden already
}

void XPOverheadText::letBarRest(bool rest) {
  if (barResting_ == rest) return;
  barResting_ = rest;
  if (EnemyHealthBar* b = healthBar.get()) {
    b->pauseFrameHooks(rest);
    // Switched off, the hidden slider is not even visited when the UI is drawn (a level has many).
    if (Slider* s = b->slider.get()) s->setEnabled(!rest);
  }
  if (FollowTarget* f = follow_.get()) f->pauseFrameHooks(rest);
}

void EnemyHealthBar::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("health", &EnemyHealthBar::health).field("slider", &EnemyHealthBar::slider).field("isVisible", &EnemyHealthBar::isVisible);
}

void EnemyHealthBar::update() {
  const Health* h = health.get();
  Slider* s = slider.get();
  if (!h || !s) return;
  s->setValue(h->currentHealth);
  s->color.a = (h->currentHealth <= 0.f || !isVisible) ? 0.f : 1.f;
}

}  // namespace hf
