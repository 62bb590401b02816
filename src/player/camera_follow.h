// The follow camera: CameraFollow follows the creature from an offset with a smooth lag, looks at it,
// orbits it on an input axis, pulls in in front of level geometry that would come between them (never
// nearer than a distance that grows with the creature, so a grown creature stays framed), and shows
// the water filter while the camera is in water; while no game runs (a game's end, the goal's results)
// it stays above the water, so a creature that drowned is seen from the air. CamManager holds the views and steps through them on
// the camera button; LerpCam slides its object along its own depth axis while the player
// pushes forward.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class SceneObject;

class CameraFollow : public Component {
  HF_COMPONENT(CameraFollow, Component)
 public:
  static void reflect(Reflector& r);

  Ref<SceneObject> target;               // what the camera follows
  Vec3 targetOffset{0.f, 3.5f, 7.f};     // the camera's place in the frame of the follow point
  bool lockRotation = false;             // the follow point turns with the target
  float followSpeed = 6.f;
  float inputRotationSpeed = 100.f;      // degrees a second of orbit per unit of input
  bool mouseFreelook = false;            // orbit by the mouse instead of "CamHorizontal"
  float rotateDamping = 100.f;           // 0 looks straight at the target
  Ref<SceneObject> waterFilter;          // optional full-screen overlay, shown only in water
  std::vector<std::string> avoidClippingTags;
  // The pull-in stops this far from a target of unit size (0: it comes all the way to the obstacle).
  // Scaled by the largest world scale of sizeReference (the creature's model, which grows each level).
  float minDistance = 0.f;
  Ref<SceneObject> sizeReference;        // optional; the target itself when unset

  SceneObject* followPoint() const { return followTarget.get(); }

  void awake() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void follow();
  float minPullInDistance() const;  // minDistance at the target's present size
  // Puts the camera above the water volume it is in, if any; the top of that volume, or nothing.
  std::optional<float> keepAboveWater();
  // How far above the top of a water volume the camera is held while no game runs.
  static constexpr float kAboveWater = 0.6f;
  Ref<SceneObject> followTarget;  // "Camera Target", made on creation
  // A target that jumps further than this in one frame was put somewhere (back at a checkpoint, a new
  // game): the camera cuts to it instead of sweeping there through the level.
  static constexpr float kCutDistance = 5.f;
  Vec3 lastTargetPos_{0.f};
  bool seenTarget_ = false;
  bool cut_ = false;  // this frame's follow cut to the target
};

class CamManager : public Component {
  HF_COMPONENT(CamManager, Component)
 public:
  static void reflect(Reflector& r);

  int currentCam = 0;
  std::vector<Vec3> camPositions;  // the views' offsets; behind, behindFixed and highUp join at the end
  Vec3 behind{0.f};
  Vec3 behindFixed{0.f};
  Vec3 highUp{0.f};

  // The next view; the second view turns with the creature. Also on the button "Camera".
  void UpdateCam();
  void SetCam(const Vec3& c);

  void start() override;
  void update() override;

 private:
  Ref<CameraFollow> camFollowScript;
};

class LerpCam : public Component {
  HF_COMPONENT(LerpCam, Component)
 public:
  static void reflect(Reflector& r);

  float startPos = 0.f;  // local depth with no forward input
  float endPos = 0.f;    // ... while pushing forward

  void update() override;

 private:
  float moveDirection = 0.f;
};

}  // namespace hf
