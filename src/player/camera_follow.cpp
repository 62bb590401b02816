/*
 * Each frame the camera is placed, then turned, so the view direction comes from its final
 * position. CameraFollow works through a separate follow point: follow() sets that point beside
 * the target and moves the camera toward it, and update() then lifts the camera out of water if no
 * game runs and turns it last. CamManager changes the view by writing targetOffset and
 * lockRotation, which follow() reads on its next pass. LerpCam works alone on its own object's
 * local depth.
 */
#include "player/camera_follow.h"

#include <algorithm>
#include <optional>

#include "gameflow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_element.h"

namespace hf {

namespace {

// Turns `t` about the world point by `degrees` around `axisDir`: it moves round the point and turns with it.
void rotateAround(Transform& t, const Vec3& point, const Vec3& axisDir, float degrees) {
  // A zero axis cannot be normalised and would put NaN into the transform. As an example, 90
  // degrees about up round the origin takes (0, 0, 7) to (7, 0, 0).
  if (degrees == 0.f || glm::length(axisDir) < 1e-6f) return;
  const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axisDir));
  t.setPosition(point + q * (t.position() - point));
  t.setRotation(glm::normalize(q * t.rotation()));
}

// The filter's renderer: a mesh in front of the camera or a full-screen image.
void showFilter(SceneObject* filter, bool on) {
  if (!filter) return;
  for (const auto& c : filter->components())
    if (dynamic_cast<MeshRenderer*>(c.get()) || dynamic_cast<UiElement*>(c.get())) c->setEnabled(on);
}

}  // namespace

// ---- CameraFollow ---------------------------------------------------------------------------

void CameraFollow::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("target", &CameraFollow::target)
      .field("targetOffset", &CameraFollow::targetOffset)
      .field("lockRotation", &CameraFollow::lockRotation)
      .field("followSpeed", &CameraFollow::followSpeed)
      .field("inputRotationSpeed", &CameraFollow::inputRotationSpeed)
      .field("mouseFreelook", &CameraFollow::mouseFreelook)
      .field("rotateDamping", &CameraFollow::rotateDamping)
      .field("waterFilter", &CameraFollow::waterFilter)
      .field("avoidClippingTags", &CameraFollow::avoidClippingTags)
      .field("minDistance", &CameraFollow::minDistance)
      .field("sizeReference", &CameraFollow::sizeReference);
}

void CameraFollow::awake() {
  followTarget = &engine().createObject("Camera Target");
  showFilter(waterFilter.get(), false);
  if (!target.get()) engine().log().error("'CameraFollow script' has no target assigned to it");
  if (mouseFreelook) rotateDamping = 0.f;
}

void CameraFollow::update() {
  const SceneObject* t = target.get();
  // follow() dereferences both references unchecked, so this test has to come first.
  if (!t || !followTarget.get()) return;
  follow();
  Vec3 at = t->transform().position();
  // Held above the water, it looks at the place the creature went down rather than down into the deep.
  if (!GameManager::hasGameStarted)
    if (const std::optional<float> top = keepAboveWater()) at.y = std::max(at.y, *top);
  Transform& cam = transform();
  const Vec3 look = at - cam.position();
  if (glm::length(look) < 1e-5f) return;
  const Quat toTarget = lookRotation(glm::normalize(look), axis::up);
  // The slerp covers rotateDamping * dt of the remaining turn: the default 100 completes it at 60
  // frames a second and lags only when a frame is shorter than 0.01 s. A cut skips the lag
  // altogether.
  if (rotateDamping > 0.f && !cut_)
    cam.setRotation(glm::slerp(cam.rotation(), toTarget, std::clamp(rotateDamping * time().deltaTime(), 0.f, 1.f)));
  else
    cam.setRotation(toTarget);
}

void CameraFollow::follow() {
  Transform& point = followTarget->transform();
  const Transform& t = target->transform();
  const Vec3 targetPos = t.position();
  point.setPosition(targetPos);
  // The offset is applied in the point's own frame, whose rotation is kept from the last frame.
  // That is how orbiting adds up, since rotateAround turns the point as well as moving it. With
  // lockRotation the target's rotation overwrites it after this move, so orbit input does not
  // accumulate.
  point.translate(targetOffset, Space::Self);
  if (lockRotation) point.setRotation(t.rotation());

  const float dt = time().deltaTime();
  if (const InputSystem* input = engine().system<InputSystem>()) {
    if (mouseFreelook) {
      rotateAround(point, targetPos, axis::up, input->getAxis("Mouse X") * inputRotationSpeed * dt);
      rotateAround(point, targetPos, transform().right(), -(input->getAxis("Mouse Y") * inputRotationSpeed * dt));
    } else {
      rotateAround(point, targetPos, axis::up, input->getAxis("CamHorizontal") * inputRotationSpeed * dt);
    }
  }

  Transform& cam = transform();
  // This measures the target's own step, not its gap to the camera, so a new view offset glides
  // in. seenTarget_ keeps the first frame from being compared with the zero start value.
  cut_ = seenTarget_ && glm::length(targetPos - lastTargetPos_) > kCutDistance;
  lastTargetPos_ = targetPos;
  seenTarget_ = true;
  // At followSpeed 6 and 60 frames a second a tenth of the gap closes each frame; the clamp keeps
  // frames longer than 1/6 s from overshooting.
  const Vec3 next = cut_ ? point.position() : glm::mix(cam.position(), point.position(), std::clamp(followSpeed * dt, 0.f, 1.f));
  const Vec3 dir = next - targetPos;
  cam.setPosition(next);
  const float length = glm::length(dir);
  PhysicsSystem* physics = engine().system<PhysicsSystem>();
  if (!physics || length < 1e-5f) return;
  RaycastHit hit;
  // Trigger volumes (water, bite zones, sight cones) and the target's own shapes are not geometry the
  // camera can sink behind.
  const Rigidbody* own = target->getComponent<Rigidbody>();
  // The ray runs 0.3 past the camera so that a wall just behind it counts too, matching the gap
  // kept from the wall below.
  if (!physics->raycast(targetPos, dir, length + 0.3f, hit, kDefaultRaycastLayers, QueryTriggers::Ignore, own)) return;
  const bool avoided = std::any_of(avoidClippingTags.begin(), avoidClippingTags.end(),
                                   [&](const std::string& tag) { return hit.object->compareTag(tag); });
  if (!avoided) return;
  const Vec3 away = dir / length;
  // A wall right behind a grown creature would bring the camera into it: it stops at the nearest
  // distance that still frames the creature, and sees through the wall's back faces from there.
  const float nearest = std::min(length, minPullInDistance());
  // With length 7 and nearest 3, a wall 5 away puts the camera at 4.7; a wall 3.1 away would give
  // 2.8, so 3 is used. Capping nearest at length keeps this limit from pushing the camera further
  // out than it already was.
  if (nearest > 0.f && glm::dot(hit.point - targetPos, away) - 0.3f < nearest) cam.setPosition(targetPos + away * nearest);
  else cam.setPosition(hit.point - away * 0.3f);
}

std::optional<float> CameraFollow::keepAboveWater() {
  Transform& cam = transform();
  Vec3 at = cam.position();
  std::optional<float> top;
  for (SceneObject* water : engine().findAllWithTag("Water")) {
    const Collider* volume = water->getComponent<Collider>();
    if (!volume || !volume->inWorld()) continue;
    const Bounds b = volume->bounds();
    const Vec3 lo = b.min(), hi = b.max();
    const float surface = hi.y + kAboveWater;
    // A camera less than kAboveWater over the top is lifted too: with a top at 2, it goes from 2.3
    // to 2.6. At 2.6 or higher the volume is passed over, and with no other volume found update()
    // leaves the look point alone.
    if (at.x < lo.x || at.x > hi.x || at.z < lo.z || at.z > hi.z || at.y < lo.y || at.y >= surface) continue;
    at.y = surface;
    top = hi.y;
  }
  if (!top) return top;
  cam.setPosition(at);
  // The filter goes off here at once instead of waiting for onTriggerExit.
  showFilter(waterFilter.get(), false);
  return top;
}

float CameraFollow::minPullInDistance() const {
  if (minDistance <= 0.f) return 0.f;
  const SceneObject* ref = sizeReference.get() ? sizeReference.get() : target.get();
  if (!ref) return 0.f;
  // Mirrored models have a negative scale, hence the absolute value: minDistance 2 with scale (1,
  // 1.5, -3) gives 6.
  const Vec3 s = glm::abs(ref->transform().lossyScale());
  return minDistance * std::max({s.x, s.y, s.z});
}

void CameraFollow::onTriggerEnter(Collider& other) {
  if (other.object().compareTag("Water")) showFilter(waterFilter.get(), true);
}

void CameraFollow::onTriggerExit(Collider& other) {
  if (other.object().compareTag("Water")) showFilter(waterFilter.get(), false);
}

// ---- CamManager -----------------------------------------------------------------------------

void CamManager::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("currentCam", &CamManager::currentCam)
      .field("camPositions", &CamManager::camPositions)
      .field("behind", &CamManager::behind)
      .field("behindFixed", &CamManager::behindFixed)
      .field("highUp", &CamManager::highUp);
  r.method("UpdateCam", &CamManager::UpdateCam);
}

void CamManager::start() {
  camFollowScript = getComponent<CameraFollow>();
  // These join whatever camPositions already holds, so behindFixed has index 1, which UpdateCam
  // tests for, only if the list was empty. They also keep the fallback index 0 valid.
  camPositions.push_back(behind);
  camPositions.push_back(behindFixed);
  camPositions.push_back(highUp);
  currentCam = engine().prefs().getInt("CamPosition", 0);
  if (currentCam < 0 || currentCam >= static_cast<int>(camPositions.size())) {
    engine().log().warning("CamManager: the stored view \"CamPosition\" " + std::to_string(currentCam) +
                           " is not one of the " + std::to_string(camPositions.size()) + " views; the first is used");
    currentCam = 0;
  }
  SetCam(camPositions[static_cast<std::size_t>(currentCam)]);
}

void CamManager::update() {
  if (const InputSystem* input = engine().system<InputSystem>(); input && input->getButtonDown("Camera")) UpdateCam();
}

void CamManager::UpdateCam() {
  if (camPositions.empty()) return;
  currentCam = currentCam < static_cast<int>(camPositions.size()) - 1 ? currentCam + 1 : 0;
  SetCam(camPositions[static_cast<std::size_t>(currentCam)]);
  if (CameraFollow* f = camFollowScript.get()) f->lockRotation = currentCam == 1;
}

void CamManager::SetCam(const Vec3& c) {
  if (CameraFollow* f = camFollowScript.get()) f->targetOffset = c;
}

// ---- LerpCam --------------------------------------------------------------------------------

void LerpCam::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("startPos", &LerpCam::startPos).field("endPos", &LerpCam::endPos);
}

void LerpCam::update() {
  const InputSystem* input = engine().system<InputSystem>();
  const GameManager* gm = GameManager::Instance.get();
  // Without an input system the value is 0, so the object slides back to startPos.
  if (!input) moveDirection = 0.f;
  else moveDirection = gm && gm->mobile ? input->onScreenAxis("Vertical") : input->getAxisRaw("Vertical");
  const float goal = moveDirection > 0.f ? endPos : startPos;
  Vec3 p = transform().localPosition();
  // Even a slight forward push aims at the full endPos. At 60 frames a second a twelfth of the
  // remaining gap closes each frame: from 0 toward -3, the first step reaches -0.25.
  p.z = glm::mix(p.z, goal, std::clamp(time().deltaTime() * 5.f, 0.f, 1.f));
  transform().setLocalPosition(p);
}

}  // namespace hf
