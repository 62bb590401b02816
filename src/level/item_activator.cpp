/*
 * Switches registered props on or off by their distance from the player, in a repeating cycle.
 * Each prop's component finds the activator in awake and registers in start; update then launches
 * one checking routine at a time, guarded by running_. Entries outlast their prop being switched
 * off, which is what lets a later cycle switch it on again.
 */
#include "level/item_activator.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"

namespace hf {

void ItemActivator::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("m_player", &ItemActivator::m_player).field("timer", &ItemActivator::timer);
}

void ItemActivator::awake() {
  m_player = engine().findWithTag("Player");
  m_activatorItem.clear();
}

// Positions are compared exactly, so pass the one given at registration; every matching duplicate
// goes.
void ItemActivator::DeRegister(const ActivatorItem& item) {
  std::erase_if(m_activatorItem, [&](const ActivatorItem& a) {
    return a.m_item.get() == item.m_item.get() && a.m_itemPos == item.m_itemPos;
  });
}

void ItemActivator::update() {
  if (running_) return;
  running_ = true;
  startRoutine(checkActivation());
}

Routine ItemActivator::checkActivation() {
  std::vector<std::size_t> gone;  // entries whose prop was destroyed after it registered
  const SceneObject* player = m_player.get();
  for (std::size_t i = 0; i < m_activatorItem.size(); ++i) {
    const ActivatorItem& item = m_activatorItem[i];
    SceneObject* prop = item.m_item.get();
    if (!prop) {
      gone.push_back(i);
      continue;
    }
    // Judged by where the prop stood when it registered, wherever it has been pushed since.
    if (player) prop->setActive(glm::distance(player->transform().position(), item.m_itemPos) < m_distanceFromPlayer);
  }
  co_await WaitForSeconds{timer};
  // Erases from the back so that the remaining indices stay valid: with 1 and 3 gone, 3 goes
  // first. Each index is checked again because the list may have changed during the wait.
  for (auto i = gone.rbegin(); i != gone.rend(); ++i)
    if (*i < m_activatorItem.size() && !m_activatorItem[*i].m_item)
      m_activatorItem.erase(m_activatorItem.begin() + static_cast<std::ptrdiff_t>(*i));
  co_await WaitForSeconds{timer};
  running_ = false;
}

// Without this reset, update would see a cycle still running after re-enabling and never start
// another.
void ItemActivator::onDisable() { running_ = false; }  // its routine has ended with it

void DisableIfFarAway::reflect(Reflector& r) { Base::reflect(r); }

void DisableIfFarAway::awake() {
  m_itemActivatorObj = engine().find("ItemActivatorObject");
  if (SceneObject* o = m_itemActivatorObj.get()) m_activatonScript = o->getComponent<ItemActivator>();
}

void DisableIfFarAway::start() {
  if (ItemActivator* activator = m_activatonScript.get()) activator->Register({&object(), transform().position()});
}

}  // namespace hf
