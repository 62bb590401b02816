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
}

void XPOverheadText::update() {
  EnemyHealthBar* b = healthBar.get();
  const SceneObject* p = player.get();
  if (!b || !p) return;
  const Vec3 d = transform().position() - p->transform().position();
  b->isVisible = glm::dot(d, d) <= 50.f;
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
