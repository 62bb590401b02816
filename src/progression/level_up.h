// The experience bar of a game (on the object named "Level"): kills fill it, each full bar raises the
// creature's level by one, shows the level-up banner and tells the subscribers of HasLeveledUp.
// RemoveHealthSlow takes 0.1 of health from the Health on its object every 3 s, for as long as it runs.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Slider;
class Label;
class Health;

class LevelUp : public Component {
  HF_COMPONENT(LevelUp, Component)
 public:
  static void reflect(Reflector& r);

  using LeveledUp = std::function<void()>;
  struct Subscription {
    int id = 0;
    explicit operator bool() const { return id != 0; }
  };

  static inline int level = 1;
  Ref<Slider> slider;  // replaced on creation by the slider of this object
  Ref<Label> lText;    // shows "LVL " + level

  void UpdateLevel(float f);
  // The experience toward the next level, 0..1 (what the bar shows).
  float experience() const { return bar_; }

  // HasLeveledUp: raised once per level gained; subscribers are called in the order they subscribed.
  static Subscription subscribeHasLeveledUp(LeveledUp handler);
  static void unsubscribeHasLeveledUp(Subscription& s);
  static std::size_t hasLeveledUpSubscribers() { return hasLeveledUp_.size(); }

  static void resetStatics();
  void awake() override;

 private:
  void showBar();
  static void raiseHasLeveledUp();

  float bar_ = 0.f;
  static inline std::vector<std::pair<int, LeveledUp>> hasLeveledUp_;
  static inline int nextSubscription_ = 1;
};

class RemoveHealthSlow : public Component {
  HF_COMPONENT(RemoveHealthSlow, Component)
 public:
  static void reflect(Reflector& r);
  void start() override;

 private:
  Routine drain();
  Ref<Health> playerHealth;
};

}  // namespace hf
