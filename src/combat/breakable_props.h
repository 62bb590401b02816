// Props that make the level lively. Two death effects from the pool "Shapes": a broken box whose pieces
// fly apart and are put back 4 s later before it returns to the pool (ManageBrokenBox, with a
// RememberWhereBoxWas on each piece), and debris pushed outward and returned after a delay
// (DestroyObject). On props in the level: XPHealth scores a point when knocked, RandomProp shows one
// of its variants, SwapModel replaces one model by another.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;
class ScoreMaf;

class ManageBrokenBox : public Component {
  HF_COMPONENT(ManageBrokenBox, Component)
 public:
  static void reflect(Reflector& r);
  std::vector<Ref<SceneObject>> bitsOfBox;  // the pieces, its direct children in child order

  void start() override;
  void onEnable() override;

 private:
  Routine putBackAndReturn();
};

class RememberWhereBoxWas : public Component {
  HF_COMPONENT(RememberWhereBoxWas, Component)
 public:
  static void reflect(Reflector& r);

  // The piece stops under physics and goes back to where it was when last enabled.
  void BackToStart();
  Vec3 startPosition() const { return startPos; }

  void onEnable() override;

 private:
  Vec3 startPos{0.f};
  Quat startRot{1, 0, 0, 0};
};

// Every time the pool hands it out, the debris lies as it was made, its pieces are pushed outward and
// spun, it sounds, and `delay` seconds later it returns to the pool.
class DestroyObject : public Component {
  HF_COMPONENT(DestroyObject, Component)
 public:
  static void reflect(Reflector& r);
  std::string destroySound;     // played once at the object's place
  float delay = 3.f;            // seconds before it returns to the pool
  float pushChildAmount = 0.f;  // strength of the outward push; 0: no push

  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;

 private:
  Routine returnLater();
  struct Piece {
    Ref<SceneObject> object;
    Vec3 position;
    Quat rotation;
  };
  std::vector<Piece> pieces_;  // the direct children as made, local placement
  bool pushPending_ = false;
};

// Scores a point with its impact sound when a body knocks into the prop; contacts while the sound
// plays score nothing.
class XPHealth : public Component {
  HF_COMPONENT(XPHealth, Component)
 public:
  static void reflect(Reflector& r);
  std::string impactSound;

  void start() override;
  void onCollisionEnter(const Collision& c) override;

 private:
  Ref<ScoreMaf> scoreMaf;
};

class RandomProp : public Component {
  HF_COMPONENT(RandomProp, Component)
 public:
  static void reflect(Reflector& r);
  std::vector<Ref<SceneObject>> props;  // at least one
  Ref<SceneObject> choosen;             // the variant shown

  void start() override;
};

class SwapModel : public Component {
  HF_COMPONENT(SwapModel, Component)
 public:
  static void reflect(Reflector& r);
  Ref<SceneObject> original;
  Ref<SceneObject> swap;

  void DoSwap();
};

}  // namespace hf
