// PhysicsSystem's step: transforms into the world, one world step, poses back into transforms,
// contact events, and the interpolated poses shown between steps.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/pose_sync.h"
#include "platform/physics/rigidbody.h"

namespace hf {

// Runs physics steps and keeps scene transforms and backend poses in agreement around them.
// physicsStep() flushes queued builds, pushes transforms that code changed, steps the backend,
// pulls the new poses back and then dispatches contacts. The synced pose is the reference for
// spotting changes: a transform that differs from it was moved by code. beginFrame() must come
// before the frame's steps, because it takes back the interpolated poses and counts the steps
// expected. Resting bodies and settled colliders are skipped until something wakes them.
void PhysicsSystem::pushTransforms() {
  std::vector<Rigidbody*>& rebuild = rebuild_;
  rebuild.clear();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (resting_[i]) continue;  // not moved since it fell asleep: nothing to push
    Rigidbody* b = bodies_[i];
    if (!b->handle_) continue;
    Transform& t = b->transform();
    Vec3 p;
    Quat q;
    pose::read(t, p, q);
    if (p != b->syncedPosition_ || q != b->syncedRotation_) {  // moved by code: teleport
      backend_->setPose(b->handle_, p, q, true);
      // Previous and current pose both jump to the new place, so interpolation does not slide the
      // body across the gap.
      b->syncedPosition_ = b->prevPosition_ = b->currPosition_ = p;
      b->syncedRotation_ = b->prevRotation_ = b->currRotation_ = q;
    }
    bool reshaped = pose::rescaled(pose::scale(t), b->syncedScale_);
    for (Collider* c : b->shapes_) {
      if (reshaped) break;
      // Detached colliders leave null entries in shapes_. One on the body's own object cannot
      // shift relative to it, and its scale was compared above.
      if (!c || &c->object() == &b->object()) continue;
      Vec3 rp;
      Quat rq;
      colliderPoseInBody(*c, *b, rp, rq);
      // q and -q are the same rotation, hence fabs. The dot product is the cosine of half the
      // angle, so 0.999999 allows about 0.16 degrees.
      reshaped = glm::length(rp - c->relPosition_) > 1e-5f || std::fabs(glm::dot(rq, c->relRotation_)) < 0.999999f ||
                 pose::rescaled(pose::scale(c->transform()), c->syncedScale_);
    }
    if (reshaped) rebuild.push_back(b);
    if (b->hasMovePosition_ || b->hasMoveRotation_) {
      Vec3 cp;
      Quat cq;
      // The backend's current pose fills in whichever half, position or rotation, was not
      // requested.
      backend_->pose(b->handle_, cp, cq);
      backend_->setPose(b->handle_, b->hasMovePosition_ ? b->movePosition_ : cp,
                        b->hasMoveRotation_ ? b->moveRotation_ : cq, !b->kinematic_);
      b->hasMovePosition_ = b->hasMoveRotation_ = false;
      // Without this flag pullTransforms() would skip a kinematic body and its transform would not
      // follow the move.
      b->movedThisStep_ = true;
    }
  }
  for (Rigidbody* b : rebuild) buildBody(*b);
  // Triggers ride on their bodies; stand-alone colliders follow their transforms.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (resting_[i]) continue;
    Rigidbody* b = bodies_[i];
    if (!b->handle_) continue;
    // Read before the step so pullTransforms() can tell a body that slept throughout from one that
    // fell asleep during it.
    b->sleptBefore_ = backend_->sleeping(b->handle_);
    b->preStepVelocity_ = b->sleptBefore_ ? Vec3(0.f) : backend_->linearVelocity(b->handle_);  // asleep: at rest
    if (b->triggers_.empty()) continue;
    Vec3 bp;
    Quat bq;
    backend_->pose(b->handle_, bp, bq);
    for (Collider* c : b->triggers_) {
      if (!c->handle_) continue;
      if (&c->object() != &b->object()) colliderPoseInBody(*c, *b, c->relPosition_, c->relRotation_);
      // The offset turns with the body: at (10, 0, 0), turned 90 degrees about z, an offset of (1,
      // 0, 0) lands at (10, 1, 0).
      const Vec3 p = bp + bq * c->relPosition_;
      const Quat q = bq * c->relRotation_;
      // A newly built trigger has a NaN synced position, which equals nothing, so its first pose
      // always goes through.
      if (p == c->syncedPosition_ && q == c->syncedRotation_) continue;  // the world has it there already
      backend_->setPose(c->handle_, p, q, true);
      c->syncedPosition_ = p;
      c->syncedRotation_ = q;
    }
  }
  // Rebuilds wait until the loop ends, because buildStandalone() removes and appends entries in
  // standalone_.
  rescale_.clear();
  for (Collider* c : standalone_) {
    if (c->settled_) continue;  // not moved since it was last synced
    Transform& t = c->transform();
    Vec3 p;
    Quat q;
    pose::read(t, p, q);
    if (p != c->syncedPosition_ || q != c->syncedRotation_) {
      backend_->setPose(c->handle_, p, q, true);
      c->syncedPosition_ = p;
      c->syncedRotation_ = q;
      c->stillSteps_ = 0;
    } else if (++c->stillSteps_ >= kStillStepsToSettle) {
      // From here moved() has to unsettle the collider before its transform is read again.
      settle(*c);
    }
    if (pose::rescaled(pose::scale(t), c->syncedScale_)) rescale_.push_back(c);
  }
  for (Collider* c : rescale_) buildStandalone(*c);
}

void PhysicsSystem::pullTransforms() {
  // Bodies the step woke from their rest take part again, from this step's pose on.
  woken_.clear();
  backend_->takeWoken(woken_);
  // Done before the loop so that the cleared resting_ flags let these bodies be pulled in this
  // same pass.
  for (BodyOwner* owner : woken_)
    if (auto* b = dynamic_cast<Rigidbody*>(owner)) touched(*b);
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (resting_[i]) continue;
    Rigidbody* b = bodies_[i];
    if (!b->handle_) continue;
    if (b->kinematic_ && !b->movedThisStep_) {
      // With both poses equal, interpolation holds the body still instead of replaying its last
      // move.
      b->prevPosition_ = b->currPosition_;
      b->prevRotation_ = b->currRotation_;
      continue;
    }
    if (!b->kinematic_ && b->sleptBefore_ && backend_->sleeping(b->handle_)) {
      b->prevPosition_ = b->currPosition_;
      b->prevRotation_ = b->currRotation_;
      if (mayRest(*b)) rest(*b);
      continue;
    }
    b->movedThisStep_ = false;
    Vec3 p;
    Quat q;
    backend_->pose(b->handle_, p, q);
    // Checked before anything is stored, so the synced pose is still the last finite one to go
    // back to.
    if (!pose::finite(p) || !pose::finite(q)) {
      b->warn("its motion became invalid (not a number); it was put back where it last stood, at rest");
      backend_->setPose(b->handle_, b->syncedPosition_, b->syncedRotation_, true);
      backend_->setLinearVelocity(b->handle_, Vec3(0.f));
      backend_->setAngularVelocity(b->handle_, Vec3(0.f));
      continue;
    }
    pose::write(b->transform(), p, q);
    b->syncedPosition_ = p;
    b->syncedRotation_ = q;
    b->prevPosition_ = b->currPosition_;
    b->prevRotation_ = b->currRotation_;
    b->currPosition_ = p;
    b->currRotation_ = q;
    // Comes after the write, since a resting body is skipped from now on and its final pose would
    // otherwise be lost.
    if (!b->kinematic_ && backend_->sleeping(b->handle_) && mayRest(*b)) rest(*b);  // it fell asleep
  }
}

void PhysicsSystem::showPoses(float alpha) {
  alpha = std::clamp(alpha, 0.f, 1.f);
  const float fixed = engine_.time().fixedDeltaTime();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (resting_[i]) continue;  // resting bodies are never interpolated
    Rigidbody* b = bodies_[i];
    if (!b->handle_ || b->interpolation_ == RigidbodyInterpolation::None) continue;
    Transform& t = b->transform();
    Vec3 p;
    Quat q;
    pose::read(t, p, q);
    if (p != b->syncedPosition_ || q != b->syncedRotation_) continue;  // code moved it since the step
    Vec3 sp = b->currPosition_;
    Quat sq = b->currRotation_;
    if (b->interpolation_ == RigidbodyInterpolation::Interpolate) {
      // Shows the body up to one step behind: x going from 2 to 4 with alpha 0.25 is shown at 2.5.
      sp = glm::mix(b->prevPosition_, b->currPosition_, alpha);
      sq = glm::slerp(b->prevRotation_, b->currRotation_, alpha);
    } else if (!b->kinematic_ && !backend_->sleeping(b->handle_)) {
      // Runs ahead of the last step instead: speed 6, alpha 0.5 and a 0.02 step add 0.06.
      sp += backend_->linearVelocity(b->handle_) * (alpha * fixed);
    }
    pose::write(t, sp, sq);
    // Remembered so restorePoses() can tell its own write from a move by code; the synced pose
    // stays untouched.
    b->shownPosition_ = sp;
    b->shownRotation_ = sq;
    b->showing_ = true;
  }
}

void PhysicsSystem::restorePoses() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (resting_[i]) continue;
    Rigidbody* b = bodies_[i];
    if (!b->showing_) continue;
    b->showing_ = false;
    Transform& t = b->transform();
    Vec3 p;
    Quat q;
    pose::read(t, p, q);
    // The moved transform then differs from the synced pose, so the next pushTransforms()
    // teleports the body there.
    if (p != b->shownPosition_ || q != b->shownRotation_) continue;  // code moved it: that wins
    pose::write(t, b->syncedPosition_, b->syncedRotation_);
  }
}

void PhysicsSystem::beginFrame() {
  restorePoses();
  // Mirrors the engine's accumulator so the poses shown between steps are set once, after a frame's
  // last step (or now, when the frame has none).
  const float fixed = engine_.time().fixedDeltaTime();
  if (fixed <= 0.f) return;
  if (accumulator_ >= fixed) accumulator_ = std::fmod(accumulator_, static_cast<double>(fixed));
  accumulator_ += engine_.time().deltaTime();
  stepsExpected_ = 0;
  // With 0.05 accumulated and a 0.02 step, two steps are expected and 0.01 is left, which gives
  // alpha 0.5 after the last.
  for (double a = accumulator_; a >= fixed && stepsExpected_ < 8; a -= fixed) ++stepsExpected_;
  stepsTaken_ = 0;
  if (stepsExpected_ == 0) showPoses(static_cast<float>(accumulator_ / fixed));
}

void PhysicsSystem::physicsStep(float dt) {
  if (!(dt > 0.f) || !std::isfinite(dt)) return;
  flushPending();
  pushTransforms();
  // While this is set flushPending() returns at once, so a query made during the step cannot
  // rebuild bodies under the backend.
  stepping_ = true;
  backend_->step(dt);
  stepping_ = false;
  ++steps_;
  pullTransforms();
  rawPairs_.clear();
  rawPoints_.clear();
  backend_->wantedContacts(rawPairs_, rawPoints_, contacts_);
  contacts_.collect(rawPairs_, rawPoints_);
  // Dispatched after the pull and with stepping_ cleared, so handlers see the new transforms and
  // their queries can flush.
  contacts_.dispatch();

  accumulator_ = std::max(0.0, accumulator_ - dt);
  if (++stepsTaken_ == stepsExpected_) {
    if (stepsTaken_ == 8) accumulator_ = 0;  // the engine drops the rest when far behind
    showPoses(static_cast<float>(accumulator_ / dt));
  }
}

}  // namespace hf
