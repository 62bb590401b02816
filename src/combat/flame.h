// The poison spit and what it burns. Flame: locked at the start of every game, unlocked by the creature
// stats at level 3, which brings up its button; a press winds up for 1.3 s, shows the cloud for the
// poison item's duration and rests for its cooldown; from the press until the cloud ends every body in
// the bite zone takes the item's damage each frame, and bites kill. BurnTree: a tree that burns and
// scores once a game. FireFXController: shows a particle object for good or for 3 s. IgniteOnTouch: on
// the poison cloud, sets alight the trees it touches.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class OnScreenButton;
class SceneObject;
class XPLoadData;
class BiteZoneTrigger;
class ShowInfo;
class ScoreMaf;

class Flame : public Component {
  HF_COMPONENT(Flame, Component)
 public:
  static void reflect(Reflector& r);

  Ref<OnScreenButton> flameButton;  // its object is inactive until the unlock
  Ref<SceneObject> flame;           // the visible poison cloud
  bool isFlaming = false;
  Ref<XPLoadData> loadData;  // the poison item's duration, cooldown (seconds) and damage (per frame)
  Ref<BiteZoneTrigger> biteZoneTrigger;

  // Unlocks the spit: shows the poison button and makes it usable.
  void SetButtonActive();
  // Starts a spit unless one is running.
  void BreatheFire();
  // One damage pass over the bite zone, up to the first destroyed or kinematic body.
  void Fire();

  void update() override;

 private:
  Routine iBreatheFire();
};

class BurnTree : public Component {
  HF_COMPONENT(BurnTree, Component)
 public:
  static void reflect(Reflector& r);

  bool hasScored = false;
  std::string name = "Tree";
  int score = 10;

  void Burn();
  void start() override;

 private:
  Routine burn();
  Ref<ShowInfo> showInfo;
  Ref<ScoreMaf> scoreMaf;
};

class FireFXController : public Component {
  HF_COMPONENT(FireFXController, Component)
 public:
  static void reflect(Reflector& r);

  Ref<SceneObject> particle;

  // Shows the particle; unless `loop`, for 3 s of scaled time.
  void ParticleOn(bool loop);
  void ParticleOff();
};

// How the level sets trees burning: while the poison cloud shows, a tree it touches burns (BurnTree),
// shows its fire for 3 s (a FireFXController on the tree) and turns to its burnt look (a SwapModel).
class IgniteOnTouch : public Component {
  HF_COMPONENT(IgniteOnTouch, Component)
 public:
  static void reflect(Reflector& r);
  void onTriggerEnter(Collider& other) override;
};

}  // namespace hf
