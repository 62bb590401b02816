// Health bars that float over damageable objects and show only while the creature is near (within
// about 7.07 units). XPOverheadText makes the bar under the level's floating-text root; EnemyHealthBar
// on the bar shows the health it is given; NearBarWatch, on the root, wakes the bars that rest.
#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

struct Template;
class SceneObject;
class Health;
class Slider;
class Label;
class EnemyHealthBar;
class FollowTarget;

class XPOverheadText : public Component {
  HF_COMPONENT(XPOverheadText, Component)
 public:
  static void reflect(Reflector& r);

  const Template* healthBarTemplate = nullptr;  // the floating bar to create
  Ref<SceneObject> lookAt;                       // the point the bar floats over
  Ref<SceneObject> thisTrans;
  Ref<SceneObject> player;
  Ref<EnemyHealthBar> healthBar;

  Label* overheadText() const { return overheadText_.get(); }
  // The bar object this made, or null.
  SceneObject* bar() const { return bar_.get(); }

  void start() override;
  void update() override;

  // The creature at `creature` is near: a bar that rests, and this with it, is looked at again.
  void wakeIfNear(const Vec3& creature);
  static bool near(const Vec3& a, const Vec3& b);
  static constexpr float kNearSquared = 50.f;

 private:
  // A bar nobody can see (the creature is far, and it has hidden itself) sits out its per-frame
  // calls, its slider switched off, until the creature comes near again: a level has many of them.
  // When the object has a collider of its own, this sits them out too and the watch wakes it.
  void letBarRest(bool rest);
  Ref<Label> overheadText_;
  Ref<SceneObject> bar_;
  Ref<FollowTarget> follow_;
  bool barResting_ = false;
};

// Wakes the resting bars the creature comes near. It asks the physics world once a frame for the
// colliders about the creature (their bounds only), where each resting bar would otherwise look for
// the creature every frame itself. A collider is taken to lie within a unit of its object's origin.
class NearBarWatch : public Component {
  HF_COMPONENT(NearBarWatch, Component)
 public:
  static void reflect(Reflector& r);
  Ref<SceneObject> player;
  void start() override;
  void update() override;
  // The level's watch, made on the floating-text root when the first bar asks for it.
  static NearBarWatch& on(SceneObject& root);
};

class EnemyHealthBar : public Component {
  HF_COMPONENT(EnemyHealthBar, Component)
 public:
  static void reflect(Reflector& r);
  Ref<Health> health;
  Ref<Slider> slider;
  bool isVisible = false;
  void update() override;
};

}  // namespace hf
