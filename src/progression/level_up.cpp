/*
 * Adds fractions of a level to a bar kept in 0..1. A full bar raises the shared level, shows the
 * banner and calls the subscribers, and the label is written last. The level and the subscriber
 * list are static, so they belong to no single component: awake puts the level back to 1 but
 * leaves the subscribers in place. The health drain at the end is a separate routine that shares
 * nothing with the bar.
 */
#include "progression/level_up.h"

#include <algorithm>

#include "combat/health.h"
#include "gameflow/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/ui/widgets.h"

namespace hf {

void LevelUp::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("slider", &LevelUp::slider).field("lText", &LevelUp::lText);
  r.method("UpdateLevel", &LevelUp::UpdateLevel);
}

void LevelUp::resetStatics() {
  level = 1;
  hasLeveledUp_.clear();
  nextSubscription_ = 1;
}

void LevelUp::awake() {
  level = 1;
  if (Slider* own = getComponent<Slider>()) slider = own;
  if (!slider) engine().log().warning("LevelUp on \"" + object().name() + "\" has no slider: the bar is not shown");
  bar_ = 0.f;
  showBar();
  if (Label* l = lText.get()) l->setText("LVL " + std::to_string(level));
}

void LevelUp::showBar() {
  if (Slider* s = slider.get()) s->setValue(bar_);
}

void LevelUp::UpdateLevel(float f) {
  // With the bar at 0.75, a gain of 0.5 raises the level and leaves 0.5 - 0.25 = 0.25. A gain of
  // 2.5 leaves 2.25, cut to a full bar, so the next call levels again even with 0.
  const float v = bar_;
  if (v + f >= 1.f) {
    // The experience beyond a full bar carries over, but one call raises one level at most.
    bar_ = std::clamp(f - (1.f - v), 0.f, 1.f);
    // Raised before the handlers run, because they read the new level.
    ++level;
    showBar();
    if (UIManager* ui = UIManager::Instance.get()) ui->ShowLevelUp();
    raiseHasLeveledUp();
  } else {
    bar_ = std::clamp(v + f, 0.f, 1.f);
    showBar();
  }
  if (Label* l = lText.get()) l->setText("LVL " + std::to_string(level));
}

LevelUp::Subscription LevelUp::subscribeHasLeveledUp(LeveledUp handler) {
  const int id = nextSubscription_++;
  hasLeveledUp_.emplace_back(id, std::move(handler));
  return Subscription{id};
}

void LevelUp::unsubscribeHasLeveledUp(Subscription& s) {
  if (!s) return;
  hasLeveledUp_.erase(std::remove_if(hasLeveledUp_.begin(), hasLeveledUp_.end(),
                                     [&](const auto& e) { return e.first == s.id; }),
                      hasLeveledUp_.end());
  // Zeroing the caller's handle turns a second unsubscribe into a no-op.
  s = {};
}

void LevelUp::raiseHasLeveledUp() {
  // A handler may subscribe or unsubscribe while being told; tell the ones subscribed now.
  const auto handlers = hasLeveledUp_;
  for (const auto& [id, fn] : handlers)
    if (fn) fn();
}

void RemoveHealthSlow::reflect(Reflector& r) { Base::reflect(r); }

void RemoveHealthSlow::start() {
  playerHealth = getComponent<Health>();
  if (!playerHealth) {
    engine().log().warning("RemoveHealthSlow on \"" + object().name() + "\" has no Health on its object");
    return;
  }
  startRoutine(drain());
}

Routine RemoveHealthSlow::drain() {
  while (true) {
    engine().log().info("removing health" + object().name());
    if (Health* h = playerHealth.get()) h->currentHealth -= 0.1f;
    co_await WaitForSeconds{3.f};
  }
}

}  // namespace hf
