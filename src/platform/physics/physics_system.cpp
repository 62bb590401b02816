// PhysicsSystem's membership: colliders and bodies joining, changing and leaving, and how they are built in
// the backend (compound bodies, stand-alone static colliders, triggers riding on bodies).
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/pose_sync.h"
#include "platform/physics/rigidbody.h"

namespace hf {

namespace {

// A drag as level editors give it (about the share of speed lost per second) as the backend's damping
// (the share lost per second when compounded every step), matched over one fixed step.
float dampingFor(float drag, float step) {
  if (drag <= 0.f || step <= 0.f) return 0.f;
  const float kept = 1.f - drag * step;
  if (kept <= 0.f) return 1.f;
  return std::clamp(1.f - std::pow(kept, 1.f / step), 0.f, 1.f);
}

template <class T>
void erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine, std::unique_ptr<PhysicsBackend> backend)
    : engine_(engine), backend_(std::move(backend)), contacts_(&engine.contactHooksVersion()) {
  backend_->setGravity(gravity_);
  // Objects that came to life before the system joined the engine take part too.
  engine_.forEachObject(
      [&](SceneObject& o) {
        for (Rigidbody* b : o.getComponents<Rigidbody>())
          if (b->enabled()) addBody(*b);
        for (Collider* c : o.getComponents<Collider>())
          if (c->enabled()) addCollider(*c);
      },
      false);
}

PhysicsSystem::~PhysicsSystem() {
  // Components may outlive the system (a test dropping it first): cut every link to it.
  for (auto& [o, count] : watched_) o->watchMoves(nullptr);
  for (Rigidbody* b : bodies_) {
    for (Collider* c : b->solids_) c->system_ = nullptr, c->body_ = nullptr;
    for (Collider* c : b->triggers_) c->system_ = nullptr, c->body_ = nullptr, c->handle_ = kNoBody;
    b->system_ = nullptr, b->handle_ = kNoBody, b->slot_ = -1;
  }
  for (Collider* c : standalone_) c->system_ = nullptr, c->handle_ = kNoBody, c->slot_ = -1, c->settled_ = false;
  for (Collider* c : pendingColliders_)
    if (c) c->system_ = nullptr, c->pending_ = false, c->pendingSlot_ = -1;
  for (Rigidbody* b : pendingBodies_)
    if (b) b->pendingSlot_ = -1;
}

void PhysicsSystem::setGravity(const Vec3& g) {
  if (!pose::finite(g)) {
    engine_.log().warning("physics: gravity must be finite; kept the old one");
    return;
  }
  gravity_ = g;
  backend_->setGravity(g);
}

// ---- membership ----------------------------------------------------------------------------

void PhysicsSystem::addCollider(Collider& c) {
  if (c.system_) return;
  c.system_ = this;
  c.id_ = nextId_++;
  queue(c);
}

void PhysicsSystem::removeCollider(Collider& c) {
  if (c.system_ != this) return;
  if (c.hasPairs_) contacts_.forget(c);
  c.hasPairs_ = false;
  detach(c);
  unqueue(c);
  c.system_ = nullptr;
}

void PhysicsSystem::colliderChanged(Collider& c) {
  if (c.system_ != this || c.pending_) return;
  queue(c);
}

void PhysicsSystem::addBody(Rigidbody& b) {
  if (b.system_) return;
  b.system_ = this;
  b.group_ = nextGroup_++;
  b.slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  resting_.push_back(0);
  bodyChanged(b);
  // Colliders below it that stood alone or belonged to a body higher up now belong to it.
  for (Collider* c : b.object().getComponentsInChildren<Collider>())
    if (c->system_ == this) colliderChanged(*c);
}

void PhysicsSystem::removeBody(Rigidbody& b) {
  if (b.system_ != this) return;
  touched(b);
  // Its colliders find their new place (static, or a body higher up) at the next flush.
  auto orphans = b.solids_;
  orphans.insert(orphans.end(), b.triggers_.begin(), b.triggers_.end());
  for (Collider* c : orphans) {
    detach(*c);
    colliderChanged(*c);
  }
  if (b.handle_) backend_->destroyBody(b.handle_);
  b.handle_ = kNoBody;
  if (b.slot_ >= 0) {
    const auto slot = static_cast<std::size_t>(b.slot_);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = b.slot_;
    resting_[slot] = resting_.back();
    bodies_.pop_back();
    resting_.pop_back();
    b.slot_ = -1;
  }
  unqueue(b);
  b.solids_.clear();
  b.shapes_.clear();
  b.triggers_.clear();
  b.velocity_ = Vec3(0.f);  // a body that comes back (a pooled object) starts at rest
  b.angularVelocity_ = Vec3(0.f);
  b.hasMovePosition_ = b.hasMoveRotation_ = b.showing_ = false;
  b.system_ = nullptr;
}

void PhysicsSystem::bodyChanged(Rigidbody& b) {
  if (b.system_ != this) return;
  touched(b);
  if (b.dirty_) return;
  queue(b);
}

void PhysicsSystem::applyDamping(Rigidbody& b) {
  touched(b);
  if (!b.handle_) return;
  const float step = engine_.time().fixedDeltaTime();
  backend_->setDamping(b.handle_, dampingFor(b.drag_, step), dampingFor(b.angularDrag_, step));
}

void PhysicsSystem::detach(Collider& c) {
  if (Rigidbody* b = c.body_) {
    if (std::find(b->triggers_.begin(), b->triggers_.end(), &c) != b->triggers_.end()) {
      erase(b->triggers_, &c);
      if (c.handle_) backend_->destroyBody(c.handle_);
      c.handle_ = kNoBody;
    } else {
      erase(b->solids_, &c);
      std::replace(b->shapes_.begin(), b->shapes_.end(), &c, static_cast<Collider*>(nullptr));
      bodyChanged(*b);
    }
    c.body_ = nullptr;
    return;
  }
  dropStandalone(c);
}

void PhysicsSystem::dropStandalone(Collider& c) {
  unsettle(c);
  if (c.handle_) backend_->destroyBody(c.handle_);
  c.handle_ = kNoBody;
  if (c.slot_ >= 0) {
    standalone_[static_cast<std::size_t>(c.slot_)] = standalone_.back();
    standalone_[static_cast<std::size_t>(c.slot_)]->slot_ = c.slot_;
    standalone_.pop_back();
    c.slot_ = -1;
  }
}

// ---- the lists of what waits for the next flush ------------------------------------------------
// Each member knows its place, so leaving costs nothing however long the list (a scene of thousands
// going before its first step).

void PhysicsSystem::queue(Collider& c) {
  c.pending_ = true;
  c.pendingSlot_ = static_cast<int>(pendingColliders_.size());
  pendingColliders_.push_back(&c);
}

void PhysicsSystem::unqueue(Collider& c) {
  if (c.pendingSlot_ >= 0) pendingColliders_[static_cast<std::size_t>(c.pendingSlot_)] = nullptr;
  c.pendingSlot_ = -1;
  c.pending_ = false;
}

void PhysicsSystem::queue(Rigidbody& b) {
  b.dirty_ = true;
  b.pendingSlot_ = static_cast<int>(pendingBodies_.size());
  pendingBodies_.push_back(&b);
}

void PhysicsSystem::unqueue(Rigidbody& b) {
  if (b.pendingSlot_ >= 0) pendingBodies_[static_cast<std::size_t>(b.pendingSlot_)] = nullptr;
  b.pendingSlot_ = -1;
  b.dirty_ = false;
}

// ---- resting bodies ------------------------------------------------------------------------

void PhysicsSystem::touched(Rigidbody& b) {
  if (b.system_ == this && b.slot_ >= 0 && resting_[static_cast<std::size_t>(b.slot_)]) wake(b);
}

// Only a plain dynamic body whose shapes are all on its own object rests: nothing else about it can
// change without its own transform or its own calls saying so.
bool PhysicsSystem::mayRest(const Rigidbody& b) const {
  if (!b.handle_ || b.kinematic_ || b.dirty_ || b.interpolation_ != RigidbodyInterpolation::None ||
      !b.triggers_.empty() || b.hasMovePosition_ || b.hasMoveRotation_)
    return false;
  for (const Collider* c : b.shapes_)
    if (!c || &c->object() != &b.object()) return false;
  return true;
}

void PhysicsSystem::rest(Rigidbody& b) {
  resting_[static_cast<std::size_t>(b.slot_)] = 1;
  ++restingCount_;
  // What the steps it sits out would have found: asleep, at rest.
  b.sleptBefore_ = true;
  b.preStepVelocity_ = Vec3(0.f);
  b.transform().localToWorld();  // up to date now, so the next move of anything above it tells us
  watch(b.object());
}

void PhysicsSystem::wake(Rigidbody& b) {
  resting_[static_cast<std::size_t>(b.slot_)] = 0;
  --restingCount_;
  unwatch(b.object());
}

void PhysicsSystem::settle(Collider& c) {
  c.settled_ = true;
  c.transform().localToWorld();  // up to date now, so the next move of anything above it tells us
  watch(c.object());
}

void PhysicsSystem::unsettle(Collider& c) {
  c.stillSteps_ = 0;
  if (!c.settled_) return;
  c.settled_ = false;
  unwatch(c.object());
}

void PhysicsSystem::watch(SceneObject& o) {
  if (watched_[&o]++ == 0) o.watchMoves(this);
}

void PhysicsSystem::unwatch(SceneObject& o) {
  const auto it = watched_.find(&o);
  if (it == watched_.end() || --it->second > 0) return;
  watched_.erase(it);
  o.watchMoves(nullptr);
}

void PhysicsSystem::moved(SceneObject& o) {
  for (Rigidbody* b : o.getComponents<Rigidbody>()) touched(*b);
  for (Collider* c : o.getComponents<Collider>())
    if (c->system_ == this) unsettle(*c);
}

// ---- building ------------------------------------------------------------------------------

void PhysicsSystem::flushPending() {
  if (stepping_) return;
  backend_->flush();
  while (!pendingColliders_.empty() || !pendingBodies_.empty()) {
    // Taken out whole; what is queued meanwhile waits for the next round. Nothing leaves the world
    // while building (no component's hook runs here), so the flags tell what still needs doing.
    auto colliders = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (Collider* c : colliders)
      if (c) c->pendingSlot_ = -1;
    for (Collider* c : colliders) {
      if (!c || c->system_ != this || !c->pending_) continue;
      c->pending_ = false;
      resolve(*c);
    }
    auto bodies = std::move(pendingBodies_);
    pendingBodies_.clear();
    for (Rigidbody* b : bodies)
      if (b) b->pendingSlot_ = -1;
    for (Rigidbody* b : bodies)
      if (b && b->system_ == this && b->dirty_) buildBody(*b);
  }
}

void PhysicsSystem::resolve(Collider& c) {
  detach(c);
  Rigidbody* body = nullptr;
  if (!c.standsAlone())
    for (SceneObject* o = &c.object(); o && !body; o = o->parent())
      if (Rigidbody* r = o->getComponent<Rigidbody>(); r && r->system_ == this) body = r;
  if (!body) {
    buildStandalone(c);
    return;
  }
  c.body_ = body;
  if (c.trigger_) {
    body->triggers_.push_back(&c);
    buildStandalone(c);
  } else {
    body->solids_.push_back(&c);
    bodyChanged(*body);
  }
}

bool PhysicsSystem::shapeFor(Collider& c, const Vec3& scale, ShapeDesc& out) {
  std::string why;
  if (!c.describe(scale, out, why)) {
    c.warn(why + "; it takes no part in physics until that is fixed");
    return false;
  }
  out.friction = c.friction_;
  out.bounciness = c.bounciness_;
  if (out.kind == ShapeKind::Mesh && c.body_ && !c.body_->kinematic_ && !c.trigger_) {
    c.warn("a mesh on a moving body collides as its convex hull (set convex to say so)");
    out.kind = ShapeKind::ConvexMesh;
  }
  return true;
}

bool PhysicsSystem::colliderPoseInBody(const Collider& c, const Rigidbody& b, Vec3& pos, Quat& rot) const {
  if (&c.object() == &b.object()) {
    pos = Vec3(0.f);
    rot = Quat(1, 0, 0, 0);
    return true;
  }
  const Transform& bt = b.transform();
  const Transform& ct = c.transform();
  const Quat inv = glm::inverse(bt.rotation());
  pos = inv * (ct.position() - bt.position());
  rot = glm::normalize(inv * ct.rotation());
  return true;
}

BodyDesc PhysicsSystem::descFor(Rigidbody& b) {
  if (!std::isfinite(b.mass_) || b.mass_ <= 0.f) {
    b.warn("mass must be above zero, got " + std::to_string(b.mass_) + "; using 1");
    b.mass_ = 1.f;
  }
  BodyDesc d;
  d.type = b.kinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
  d.owner = &b;
  d.group = b.group_;
  d.mass = b.mass_;
  const float step = engine_.time().fixedDeltaTime();
  d.linearDamping = dampingFor(std::max(0.f, b.drag_), step);
  d.angularDamping = dampingFor(std::max(0.f, b.angularDrag_), step);
  d.gravity = b.useGravity_;
  for (int i = 0; i < 3; ++i) {
    d.linearFactor[i] = (b.constraints_ & (kFreezePositionX << i)) ? 0.f : 1.f;
    d.angularFactor[i] = (b.constraints_ & (kFreezeRotationX << i)) ? 0.f : 1.f;
  }
  return d;
}

void PhysicsSystem::buildBody(Rigidbody& b) {
  unqueue(b);  // built now: out of the list, if it was waiting there
  ++bodyBuilds_;
  Vec3 v = b.velocity_, w = b.angularVelocity_;
  if (b.handle_) {
    // A kinematic body's velocity only reports its last move: a body turning dynamic starts at rest.
    v = b.builtKinematic_ ? Vec3(0.f) : backend_->linearVelocity(b.handle_);
    w = b.builtKinematic_ ? Vec3(0.f) : backend_->angularVelocity(b.handle_);
    backend_->destroyBody(b.handle_);
    b.handle_ = kNoBody;
  }
  if (!pose::finite(v) || !pose::finite(w)) v = w = Vec3(0.f);
  BodyDesc d = descFor(b);
  if (!b.kinematic_) {
    d.linearVelocity = v * d.linearFactor;
    d.angularVelocity = w * d.angularFactor;
  }
  b.shapes_.clear();
  for (Collider* c : b.solids_) {
    ShapeDesc s;
    const Vec3 scale = pose::scale(c->transform());
    if (!shapeFor(*c, scale, s)) continue;
    colliderPoseInBody(*c, b, c->relPosition_, c->relRotation_);
    c->syncedScale_ = scale;
    s.position = c->relPosition_ + c->relRotation_ * s.position;
    s.rotation = c->relRotation_ * s.rotation;
    d.shapes.push_back(std::move(s));
    b.shapes_.push_back(c);
  }
  Transform& t = b.transform();
  pose::read(t, b.syncedPosition_, b.syncedRotation_);
  b.syncedScale_ = pose::scale(t);
  d.position = b.syncedPosition_;
  d.rotation = b.syncedRotation_;
  b.handle_ = backend_->createBody(d);
  b.builtKinematic_ = b.kinematic_;
  b.prevPosition_ = b.currPosition_ = b.syncedPosition_;
  b.prevRotation_ = b.currRotation_ = b.syncedRotation_;
  b.showing_ = false;
  b.sleptBefore_ = false;
}

void PhysicsSystem::buildStandalone(Collider& c) {
  dropStandalone(c);
  if (c.handle_) backend_->destroyBody(c.handle_);  // a trigger of a body
  c.handle_ = kNoBody;
  ShapeDesc s;
  Transform& t = c.transform();
  const Vec3 scale = pose::scale(t);
  if (!shapeFor(c, scale, s)) return;
  c.syncedScale_ = scale;
  BodyDesc d;
  d.owner = &c;
  d.trigger = c.trigger_;
  d.shapes.push_back(std::move(s));
  pose::read(t, c.syncedPosition_, c.syncedRotation_);
  d.position = c.syncedPosition_;
  d.rotation = c.syncedRotation_;
  if (c.body_) {  // a trigger carried by a body: moved with it every step
    d.type = BodyType::Kinematic;
    d.follower = true;
    d.group = c.body_->group_;
    colliderPoseInBody(c, *c.body_, c.relPosition_, c.relRotation_);
    c.handle_ = backend_->createBody(d);
    // Never the pose it rides at, so the first step sets it: a new object's bounds in the broad phase
    // leave out the contact margin until a pose is set, and setting it then keeps pairs in their order.
    c.syncedPosition_ = Vec3(std::numeric_limits<float>::quiet_NaN());
    return;
  }
  if (c.standsAlone()) {
    d.type = BodyType::Kinematic;
    d.follower = true;
  } else {
    d.type = BodyType::Static;
  }
  c.handle_ = backend_->createBody(d);
  c.slot_ = static_cast<int>(standalone_.size());
  standalone_.push_back(&c);
}

void PhysicsSystem::syncCollider(Collider& c) {
  if (c.system_ != this || !c.handle_ || c.body_) return;
  pose::read(c.transform(), c.syncedPosition_, c.syncedRotation_);
  backend_->setPose(c.handle_, c.syncedPosition_, c.syncedRotation_, true);
}

}  // namespace hf
