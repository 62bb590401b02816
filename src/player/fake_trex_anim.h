// The creature model's clips: idle or walking by the body's speed (with looping footsteps while
// walking), and the one-shot bite and jump clips that hold the idle and walk choice off while they
// play. SFX is the creature's sound-and-effect hook: its three calls do nothing of their own.
#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Rigidbody;
class Animation;

class FakeTrexAnim : public Component {
  HF_COMPONENT(FakeTrexAnim, Component)
 public:
  static void reflect(Reflector& r);

  Ref<Rigidbody> playerBody;  // its speed picks idle or walk; none reads as standing
  // The model's clips "idle", "move", "attack" and "Jump". The level holds every creature's model and
  // shows the one chosen in the menu, so when this is not set (or its model is off) the clips of the
  // model on show under this object are used.
  Ref<Animation> animation;

  void Bite();      // the bite clip with the creature's bleat
  void BiteDown();  // the longer bite
  void Jump();      // reached by the message "Jump" the movement sends on every jump

  bool canPlay() const { return canPlay_; }
  Animation* clips();

  void start() override;
  void onEnable() override;
  void update() override;

 private:
  bool oneShot(const char* clip, float holdSeconds);
  Routine hold(float seconds);
  bool canPlay_ = true;
};

class SFX : public Component {
  HF_COMPONENT(SFX, Component)
 public:
  static void reflect(Reflector& r);
  void DoBitten() {}       // a hit through DealDamage
  void DoInvisible() {}    // the invisibility power starts
  void DontInvisible() {}  // ... and ends
};

}  // namespace hf
