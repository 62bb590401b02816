// Keeps the level's many props cheap: a prop that carries DisableIfFarAway registers with the one
// ItemActivator of the level (on the object "ItemActivatorObject"), which switches it on while the
// creature is within 10 of where the prop stood when it registered and off otherwise, in a slow cycle
// of two waits of `timer` seconds. It never moves a prop.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;

// One registered prop: the object and its position when it registered.
struct ActivatorItem {
  Ref<SceneObject> m_item;
  Vec3 m_itemPos{0.f};
  ActivatorItem(SceneObject* item, const Vec3& itemPos) : m_item(item), m_itemPos(itemPos) {}
};

class ItemActivator : public Component {
  HF_COMPONENT(ItemActivator, Component)
 public:
  static void reflect(Reflector& r);

  Ref<SceneObject> m_player;  // the object tagged "Player", found on creation
  std::vector<ActivatorItem> m_activatorItem;
  float timer = 0.f;  // seconds between the steps of a check cycle

  void Register(ActivatorItem item) { m_activatorItem.push_back(std::move(item)); }
  void DeRegister(const ActivatorItem& item);

  float distanceFromPlayer() const { return m_distanceFromPlayer; }
  bool cycleRunning() const { return running_; }

  void awake() override;
  void update() override;
  void onDisable() override;

 private:
  Routine checkActivation();
  float m_distanceFromPlayer = 10.f;
  bool running_ = false;  // the handle of the cycle now running, as a flag: it clears itself
};

class DisableIfFarAway : public Component {
  HF_COMPONENT(DisableIfFarAway, Component)
 public:
  static void reflect(Reflector& r);
  void awake() override;
  void start() override;

 private:
  Ref<SceneObject> m_itemActivatorObj;
  Ref<ItemActivator> m_activatonScript;
};

}  // namespace hf
