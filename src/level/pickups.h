// The level's pick-ups and markers. Coin: spins; once the creature is within its pick-up radius it
// spins faster and flies to it, and touching it refills the countdown. Checkpoint: the creature that
// passes it comes back here after a death with respawn set. Goal: lifts what stands in it and, once
// the creature has stayed long enough, loads the next scene through the loader. GUIManager: the debug
// overlay of the creature's health and the coins collected. DeathZone: where the creature cannot live
// (the bottom of deep water): it dies there after a moment, and with respawn set comes back at its
// checkpoint.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class GUIManager;
class Health;
class Rigidbody;
class SceneObject;
class TriggerParent;

class Coin : public Component {
  HF_COMPONENT(Coin, Component)
 public:
  static void reflect(Reflector& r);

  std::string collectSound;           // clip played at the coin when it is collected
  Vec3 rotation{0.f, 80.f, 0.f};      // degrees a second about the world axes
  Vec3 rotationGain{10.f, 20.f, 10.f};  // added to the spin every frame once attracted
  float startSpeed = 3.f;             // share a second of the way left to the creature while attracted
  float speedGain = 0.2f;             // added to startSpeed every frame once attracted

  bool attracted() const { return collected; }

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void collect();

  bool collected = false;
  Ref<SceneObject> player;
  Ref<TriggerParent> triggerParent;
  Ref<GUIManager> gui;
  bool taken_ = false;  // collected already (one touch of two colliders counts once)
};

class Checkpoint : public Component {
  HF_COMPONENT(Checkpoint, Component)
 public:
  static void reflect(Reflector& r);
  void awake() override;
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  Ref<Health> health;
};

class DeathZone : public Component {
  HF_COMPONENT(DeathZone, Component)
 public:
  static void reflect(Reflector& r);
  float delay = 0.f;  // seconds the creature lasts in it (it sinks out of sight first)

  void awake() override;
  void fixedUpdate() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  float inside_ = 0.f;  // seconds the creature has been in it
  bool seen_ = false;   // it was in it at this physics step
};

class Goal : public Component {
  HF_COMPONENT(Goal, Component)
 public:
  static void reflect(Reflector& r);

  float lift = 0.f;        // upward force on bodies inside
  float loadDelay = 0.f;   // seconds the creature must stay inside
  int nextLevelIndex = 0;  // build index of the scene to load
  // Seconds (of real time) the level's results panel shows what the game earned before the next scene.
  float resultsTime = 4.f;
  static constexpr float kLongestResults = 30.f;  // a scene's larger value waits this long

  float timeInside() const { return counter; }

  void awake() override;
  void fixedUpdate() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void loadNext();
  Routine loadAfterResults(std::string scene);
  float counter = 0.f;
  bool loading_ = false;
  std::vector<Rigidbody*> liftedThisStep_;  // bodies lifted in this physics step (compared, never used)
};

// How the overlay draws: where its column starts (pixels from the top left), its text size and colour.
struct GuiSkin {
  Vec2 origin{10.f, 150.f};
  float fontSize = 18.f;
  Color color{1.f, 1.f, 1.f, 1.f};
};

class GUIManager : public Component {
  HF_COMPONENT(GUIManager, Component)
 public:
  static void reflect(Reflector& r);

  GuiSkin guiSkin;
  int coinsCollected = 0;

  int coinsInLevel() const { return coinsInLevel_; }
  // Whether this build draws the overlay: debug builds only (it is a developer's readout).
  static bool shownInThisBuild();

  void start() override;
  void onGui() override;

 private:
  int coinsInLevel_ = 0;
  Ref<Health> health;
};

}  // namespace hf
