#include "gameflow/overhead_text.h"

#include <cmath>

#include "combat/health.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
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
  NearBarWatch::on(root->object());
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
  const bool near = XPOverheadText::near(transform().position(), p->transform().position());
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
  // Only an object the physics world can find is left to the watch; others keep looking each frame.
  const Collider* own = getComponent<Collider>();
  if (!rest || (own && own->inWorld())) pauseFrameHooks(rest);
}

bool XPOverheadText::near(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) <= kNearSquared;
}

void XPOverheadText::wakeIfNear(const Vec3& creature) {
  // Its own frame, later in this one, shows the bar as when it looked for itself.
  if (barResting_ && frameHooksPaused() && near(transform().position(), creature)) pauseFrameHooks(false);
}

void NearBarWatch::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("player", &NearBarWatch::player);
}

NearBarWatch& NearBarWatch::on(SceneObject& root) {
  if (NearBarWatch* w = root.getComponent<NearBarWatch>()) return *w;
  return *root.addComponent<NearBarWatch>();
}

void NearBarWatch::start() { player = engine().findWithTag("Player"); }

void NearBarWatch::update() {
  const SceneObject* p = player.get();
  PhysicsSystem* physics = engine().system<PhysicsSystem>();
  if (!p || !physics) return;
  const Vec3 at = p->transform().position();
  const Vec3 reach(std::sqrt(XPOverheadText::kNearSquared) + 1.f);
  for (Collider* c : physics->overlapBounds(at - reach, at + reach))
    if (XPOverheadText* bar = c->getComponent<XPOverheadText>()) bar->wakeIfNear(at);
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
  // At zero health the bar hides even when the creature is near.
  s->color.a = (h->currentHealth <= 0.f || !isVisible) ? 0.f : 1.f;
}

}  // namespace hf
