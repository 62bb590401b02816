// The Bullet world's bodies: creation from descriptions, removal queued to the next flush, poses,
// velocities, forces and the step. Contacts and queries are in bullet_queries.cpp.
#include "backends/bullet/bullet_backend.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "backends/bullet/bullet_convert.h"

namespace hf {

namespace {

// Which pairs of objects are worth a narrow-phase test, as level editors' engines decide it: solid
// pairs need a moving (dynamic) body; trigger pairs need either side to be a body or a controller, and
// never involve the height-field ground. A body never meets its own triggers.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
    // Bodies are added with a mask that accepts every group, so this turns away pairs only for
    // objects with narrower masks.
    if (!(g0 & p1->m_collisionFilterMask) || !(g1 & p0->m_collisionFilterMask)) return false;  // queries' own masks
    if ((g0 | g1) & BulletBackend::kInert) return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // A negative group means none, so two ungrouped bodies are not taken for parts of one.
    if (o0->getUserIndex2() >= 0 && o0->getUserIndex2() == o1->getUserIndex2()) return false;
    const int both = g0 | g1;
    // A static trigger and a dynamic body pass; a static trigger and a static wall do not, as
    // neither can move into the other.
    if (both & BulletBackend::kTrigger)
      return (both & (BulletBackend::kDynamic | BulletBackend::kKinematic)) != 0 && !(both & BulletBackend::kGround);
    // Two kinematic bodies, or a kinematic and a static one, are dropped here: neither could be
    // pushed by the contact.
    return (both & BulletBackend::kDynamic) != 0;
  }
};

// Contact materials combine as the level editors' engines do by default: the smaller friction, the
// average bounciness.
btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  // Friction 0.2 on 0.6 gives 0.2: a slippery body slides on any ground.
  return std::min(a->getFriction(), b->getFriction());
}
// A bounciness of 0.5 against 0 gives 0.25.
btScalar combinedBounce(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// A new contact point on height-field ground that lies on an edge between two of its triangles takes
// the triangles' own normal: bodies roll and slide across the ground as across one surface.
// (The side that is ground is seen here as the one triangle touched, on an object whose shape is the field.)
bool smoothGroundContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                         const btCollisionObjectWrapper* w1, int part1, int index1) {
  auto onGround = [](const btCollisionObjectWrapper* w) {
    return w->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
           w->getCollisionObject()->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE;
  };
  // Bullet's helper expects the triangle's side first, so the second case swaps the two sides
  // along with their part and index. It corrects the contact point in place.
  if (onGround(w0)) btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  else if (onGround(w1)) btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  return false;
}


}  // namespace

RestingWorld::RestingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                           btCollisionConfiguration* config, BulletBackend& backend)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), backend_(backend) {}

void RestingWorld::updateActivationState(btScalar timeStep) {
  btDiscreteDynamicsWorld::updateActivationState(timeStep);
  // Right after Bullet's own pass over the same bodies, while they are still at hand; those made still
  // leave the list, the others keep their order.
  int kept = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (backend_.noteActivation(body)) updateSingleAabb(&body);  // its bounds from now on, kept while it sleeps
    if (!backend_.stillIfAlone(body)) m_nonStaticRigidBodies[kept++] = &body;
  }
  m_nonStaticRigidBodies.resize(kept);
}

void RestingWorld::saveKinematicState(btScalar timeStep) {
  // Bullet walks every object for the few kinematic ones; they are all in the list of moving bodies
  // (never still), and each is saved apart from the others.
  if (!backend_.anyKinematic()) return;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }
}

void RestingWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if ((m_forceUpdateAllAabbs || o->isActive()) && !backend_.boundsFresh(*o)) updateSingleAabb(o);
  }
}

void RestingWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    // A sleeping body keeps its pose, so no prediction is needed for it.
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    // The velocities are integrated by the solver; here only damping and the predicted pose.
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

void SteadyBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                               btDispatcher* dispatcher) {
  const auto* p = static_cast<const btDbvtProxy*>(proxy);
  if (aabbMin == p->m_aabbMin && aabbMax == p->m_aabbMax) return;  // every pair they overlap is known
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

TouchingDispatcher::TouchingDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&TouchingDispatcher::nearCallback);
}

void TouchingDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!o0->isActive() && !o1->isActive()) return;  // both sides slept: Bullet's own test says no at once
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (!pair.m_algorithm) return;
  auto& self = static_cast<TouchingDispatcher&>(dispatcher);
  self.scratch_.resize(0);
  pair.m_algorithm->getAllContactManifolds(self.scratch_);
  for (int i = 0; i < self.scratch_.size(); ++i) self.touched.push_back(self.scratch_[i]);
}

BulletBackend::BulletBackend() : pairFilter_(std::make_unique<PairFilter>()) {
  gCalculateCombinedFrictionCallback = &combinedFriction;  // the same function for every world
  gCalculateCombinedRestitutionCallback = &combinedBounce;
  gContactAddedCallback = &smoothGroundContact;
  dispatcher_.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, &capsuleTriangle_);
  world_.getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  world_.getPairCache()->setInternalGhostPairCallback(&pairCounter_);
  world_.setGravity(gravity_);
  // Sleeping and static bodies keep their bounds between steps: nothing moves them but a pose set
  // through this backend, which works them out again (and a body falling asleep gets its last ones).
  world_.setForceUpdateAllAabbs(false);
}

BulletBackend::~BulletBackend() {
  // The world touches its objects when it goes: take them out while they still exist.
  std::vector<std::uint32_t> all;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    slots_[i].live = false;
    all.push_back(i);
  }
  leaveWorldTogether(all);
  world_.getPairCache()->setInternalGhostPairCallback(nullptr);
}

void BulletBackend::setGravity(const Vec3& g) {
  gravity_ = bt::v(g);
  world_.setGravity(gravity_);
}

// ---- handles -------------------------------------------------------------------------------

BulletBackend::Slot* BulletBackend::find(BodyHandle h) {
  // The low half of a handle is the slot's index plus one, so a handle of 0 names nothing; the
  // high half is the generation. Slot 4 in generation 2 has 5 below and 2 above. A handle kept
  // after its body was released fails the generation test, even when the slot is in use again.
  const auto index = static_cast<std::uint32_t>(h & 0xffffffffu);
  if (index == 0 || index > slots_.size()) return nullptr;
  Slot& s = slots_[index - 1];
  return s.live && s.generation == static_cast<std::uint32_t>(h >> 32) ? &s : nullptr;
}

const BulletBackend::Slot* BulletBackend::find(BodyHandle h) const {
  return const_cast<BulletBackend*>(this)->find(h);
}

btRigidBody* BulletBackend::body(BodyHandle h) {  // to change it: a still body is brought back first
  Slot* s = find(h);
  if (s) unstillNow(*s);
  return s ? s->body : nullptr;
}

const btRigidBody* BulletBackend::body(BodyHandle h) const {
  const Slot* s = find(h);
  return s ? s->body : nullptr;
}

// For a single shape, Bullet's index can be a triangle's number or -1, so it counts as child 0; in
// a compound, -1 is raised to 0.
int BulletBackend::childOf(const btCollisionObject* o, int index) const {
  return compound(o) ? std::max(0, index) : 0;
}

bool BulletBackend::compound(const btCollisionObject* o) const {
  const int slot = o->getUserIndex();
  // An object without a slot of this backend carries a negative index and counts as not compound.
  return slot >= 0 && static_cast<std::size_t>(slot) < facts_.size() && facts_[static_cast<std::size_t>(slot)].compound;
}

// Keeps the filter's answer for each body and asks again only when the filter's version has
// changed. The object must be one of this backend's bodies, as its index is used unchecked.
const ContactFilter::Side& BulletBackend::sideOf(const btCollisionObject* o, BodyOwner* owner, const ContactFilter& filter) {
  SlotFacts& f = facts_[static_cast<std::size_t>(o->getUserIndex())];
  const std::uint64_t version = filter.version();
  if (f.sideVersion != version) {
    f.side = filter.side(owner, 0);
    f.sideVersion = version;
  }
  return f.side;
}

// ---- bodies --------------------------------------------------------------------------------

BodyHandle BulletBackend::createBody(const BodyDesc& d) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.live = true;
  s.type = d.type;
  s.poseAt = ~std::uint64_t{0};
  s.shapes = ShapeSet{};
  buildShapes(d.shapes, s.shapes);
  if (facts_.size() <= index) facts_.resize(index + 1);
  facts_[index] = {s.shapes.compound, false, 0, {}};
  facts_[index].order = ++added_;

  const bool dynamic = d.type == BodyType::Dynamic;
  btVector3 inertia(0, 0, 0);
  const float mass = dynamic ? d.mass : 0.f;
  if (dynamic) s.shapes.root->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.shapes.root, inertia);
  info.m_startWorldTransform = bt::t(d.position, d.rotation) * s.shapes.offset;
  info.m_linearDamping = d.linearDamping;
  info.m_angularDamping = d.angularDamping;
  info.m_linearSleepingThreshold = sleepLinear_;
  info.m_angularSleepingThreshold = sleepAngular_;
  if (!d.shapes.empty()) {
    info.m_friction = d.shapes[0].friction;
    info.m_restitution = d.shapes[0].bounciness;
  }
  s.body = bodies_.make(index, info);
  btRigidBody& b = *s.body;
  b.setUserPointer(d.owner);
  b.setUserIndex(static_cast<int>(index));
  b.setUserIndex2(d.group);

  int flags = b.getCollisionFlags();
  int category = 0;
  switch (d.type) {
    case BodyType::Static: category = kStatic; break;
    case BodyType::Dynamic: category = kDynamic; break;
    case BodyType::Kinematic:
      category = kKinematic;
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      break;
  }
  if (d.trigger) {
    category |= kTrigger;
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  if (d.type == BodyType::Static && !d.trigger && !d.shapes.empty() &&
      std::all_of(d.shapes.begin(), d.shapes.end(), [](const ShapeDesc& sh) { return sh.kind == ShapeKind::HeightField; })) {
    category |= kGround;
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // its contacts go through smoothGroundContact
  }
  if (d.shapes.empty()) category = kInert;
  if (!d.gravity) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setCollisionFlags(flags);
  if (d.type == BodyType::Kinematic) {
    b.setActivationState(DISABLE_DEACTIVATION);
    ++kinematic_;
  }
  b.setLinearFactor(bt::v(d.linearFactor));
  b.setAngularFactor(bt::v(d.angularFactor));
  world_.addRigidBody(&b, category, btBroadphaseProxy::AllFilter);
  s.inWorld = true;
  if (!d.gravity) b.setGravity(btVector3(0, 0, 0));
  if (dynamic) {
    b.setLinearVelocity(bt::v(d.linearVelocity) * b.getLinearFactor());
    b.setAngularVelocity(bt::v(d.angularVelocity) * b.getAngularFactor());
  }
  ++live_;
  return (static_cast<BodyHandle>(s.generation) << 32) | (index + 1);
}

// The slot is not free for reuse until flush() releases it, so no new body can take the place of
// one still in the world. An unknown or old handle is ignored.
void BulletBackend::destroyBody(BodyHandle h) {
  Slot* s = find(h);
  if (!s) return;
  // Forgotten at once by contacts and queries; out of the world at the next flush.
  s->body->setUserPointer(nullptr);
  s->live = false;
  doomed_.push_back(static_cast<std::uint32_t>(h & 0xffffffffu) - 1);
  --live_;
}

void BulletBackend::leaveWorld(Slot& s) {
  if (!s.inWorld) return;
  touchedWhole_ = false;  // its manifolds go with it
  leavingWorld(*s.body);
  world_.removeBody(s.body);
  markOut(s);
}

void BulletBackend::markOut(Slot& s) {
  if (s.type == BodyType::Kinematic) --kinematic_;
  s.inWorld = false;
}

void BulletBackend::leaveWorldTogether(const std::vector<std::uint32_t>& indices) {
  std::vector<btRigidBody*> leaving;
  for (std::uint32_t i : indices) {
    Slot& s = slots_[i];
    if (!s.inWorld) continue;
    leavingWorld(*s.body);
    leaving.push_back(s.body);
    markOut(s);
  }
  if (!leaving.empty()) touchedWhole_ = false;
  world_.removeBodies(leaving, [this](const btCollisionObject* o) {  // those leaving are no longer live
    const int slot = o->getUserIndex();
    return slot >= 0 && static_cast<std::size_t>(slot) < slots_.size() && !slots_[static_cast<std::size_t>(slot)].live;
  });
}

void BulletBackend::release(std::uint32_t index) {
  Slot& s = slots_[index];
  // Does nothing when leaveWorldTogether() has taken the body out already. The order matters: out
  // of the world, then the body ended, then the shapes it points to.
  leaveWorld(s);
  bodies_.end(index);
  s.body = nullptr;
  s.shapes = ShapeSet{};
  // Makes every handle to the former body invalid before the slot is offered again.
  ++s.generation;
  free_.push_back(index);
}

void BulletBackend::flush() {
  if (doomed_.size() >= kManyAtOnce) leaveWorldTogether(doomed_);  // a scene's bodies leaving together
  for (std::uint32_t i : doomed_) release(i);
  doomed_.clear();
}

void BulletBackend::step(float dt) {
  flush();
  woken_.clear();
  dispatcher_.touched.clear();
  touchedWhole_ = true;
  ++steps_;
  ++moves_;
  world_.stepSimulation(dt, 0, dt);  // exactly one step of dt: the engine keeps the fixed-step clock
  ++moves_;
}

// Compares the body's state with the one noted last time: a change to awake lists its owner, a
// change to asleep returns true. A body that merely wants to sleep still counts as awake.
bool BulletBackend::noteActivation(const btRigidBody& body) {
  const int slot = body.getUserIndex();
  if (slot < 0 || static_cast<std::size_t>(slot) >= facts_.size()) return false;
  SlotFacts& f = facts_[static_cast<std::size_t>(slot)];
  const bool asleep = body.getActivationState() == ISLAND_SLEEPING;
  if (f.asleep && !asleep)
    if (auto* owner = static_cast<BodyOwner*>(body.getUserPointer())) woken_.push_back(owner);
  const bool fellAsleep = asleep && !f.asleep;
  f.asleep = asleep;
  return fellAsleep;
}

// Appends and leaves the list as it is; the next step() empties it, so a second call before then
// adds the same owners again.
void BulletBackend::takeWoken(std::vector<BodyOwner*>& out) { out.insert(out.end(), woken_.begin(), woken_.end()); }

// ---- state ---------------------------------------------------------------------------------

void BulletBackend::setPose(BodyHandle h, const Vec3& position, const Quat& rotation, bool teleport) {
  Slot* s = find(h);
  if (!s) return;
  unstillNow(*s);
  btRigidBody& b = *s->body;
  ++moves_;
  const btTransform t = s->shapes.placed ? bt::t(position, rotation) * s->shapes.offset : bt::t(position, rotation);
  b.setWorldTransform(t);
  if (teleport || s->type != BodyType::Kinematic) b.setInterpolationWorldTransform(t);
  if (s->type != BodyType::Static) b.activate(true);
  world_.updateSingleAabb(&b);
  if (s->type == BodyType::Kinematic) facts_[static_cast<std::size_t>(b.getUserIndex())].boundsAt = steps_;
}

void BulletBackend::pose(BodyHandle h, Vec3& position, Quat& rotation) const {
  const Slot* s = find(h);
  if (!s) return;
  if (s->poseAt != moves_) {
    const btTransform& w = s->body->getWorldTransform();
    if (!s->shapes.placed) {
      s->position = bt::v(w.getOrigin());
      s->rotation = glm::normalize(bt::q(w.getRotation()));
    } else {
      const btTransform t = w * s->shapes.offset.inverse();
      s->position = bt::v(t.getOrigin());
      s->rotation = glm::normalize(bt::q(t.getRotation()));
    }
    s->poseAt = moves_;
  }
  position = s->position;
  rotation = s->rotation;
}

Vec3 BulletBackend::linearVelocity(BodyHandle h) const {
  const btRigidBody* b = body(h);
  return b ? bt::v(b->getLinearVelocity()) : Vec3(0.f);
}

Vec3 BulletBackend::angularVelocity(BodyHandle h) const {
  const btRigidBody* b = body(h);
  return b ? bt::v(b->getAngularVelocity()) : Vec3(0.f);
}

void BulletBackend::setLinearVelocity(BodyHandle h, const Vec3& v) {
  if (btRigidBody* b = body(h)) {
    b->setLinearVelocity(bt::v(v));
    // Setting zero does not wake a sleeper, so code that stops a body every frame lets it rest.
    if (v != Vec3(0.f)) b->activate(true);
  }
}

void BulletBackend::setAngularVelocity(BodyHandle h, const Vec3& w) {
  if (btRigidBody* b = body(h)) {
    b->setAngularVelocity(bt::v(w));
    if (w != Vec3(0.f)) b->activate(true);
  }
}

void BulletBackend::addForce(BodyHandle h, const Vec3& force) {
  if (btRigidBody* b = body(h)) {
    // A sleeping body is not moved by the step, so it is woken before the force is added. The
    // force acts over the next step.
    b->activate(true);
    b->applyCentralForce(bt::v(force));
  }
}

void BulletBackend::addForceAtPoint(BodyHandle h, const Vec3& force, const Vec3& point) {
  if (btRigidBody* b = body(h)) {
    b->activate(true);
    // Bullet wants the arm from the centre of mass, not a world point: point (2, 1, 0) with the
    // centre at (2, 0, 0) gives (0, 1, 0).
    b->applyForce(bt::v(force), bt::v(point) - b->getCenterOfMassPosition());
  }
}

void BulletBackend::addImpulse(BodyHandle h, const Vec3& impulse) {
  if (btRigidBody* b = body(h)) {
    b->activate(true);
    // Changes the speed at once by impulse over mass: 6 on a mass of 2 adds 3 units per second,
    // whatever the step's length.
    b->applyCentralImpulse(bt::v(impulse));
  }
}

void BulletBackend::addImpulseAtPoint(BodyHandle h, const Vec3& impulse, const Vec3& point) {
  if (btRigidBody* b = body(h)) {
    b->activate(true);
    b->applyImpulse(bt::v(impulse), bt::v(point) - b->getCenterOfMassPosition());
  }
}

void BulletBackend::addTorque(BodyHandle h, const Vec3& torque) {
  if (btRigidBody* b = body(h)) {
    b->activate(true);
    b->applyTorque(bt::v(torque));
  }
}

void BulletBackend::addTorqueImpulse(BodyHandle h, const Vec3& impulse) {
  if (btRigidBody* b = body(h)) {
    b->activate(true);
    b->applyTorqueImpulse(bt::v(impulse));
  }
}

void BulletBackend::setMass(BodyHandle h, float mass) {
  Slot* s = find(h);
  if (!s || s->type != BodyType::Dynamic) return;
  unstillNow(*s);
  btVector3 inertia(0, 0, 0);
  s->shapes.root->calculateLocalInertia(mass, inertia);
  const btVector3 g = s->body->getGravity();
  s->body->setMassProps(mass, inertia);
  s->body->setGravity(g);
  s->body->updateInertiaTensor();
}

void BulletBackend::setDamping(BodyHandle h, float linear, float angular) {
  if (btRigidBody* b = body(h)) b->setDamping(linear, angular);
}

void BulletBackend::setGravityEnabled(BodyHandle h, bool on) {
  btRigidBody* b = body(h);
  if (!b) return;
  if (on) {
    // The flag decides whether later changes of the world's gravity reach the body; the value set
    // next to it is what acts on it now. Both have to change together.
    b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(gravity_);
  } else {
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->setGravity(btVector3(0, 0, 0));
  }
  // A body asleep in mid-air would otherwise hang there after gravity came back.
  b->activate(true);
}

void BulletBackend::setFactors(BodyHandle h, const Vec3& linear, const Vec3& angular) {
  btRigidBody* b = body(h);
  if (!b) return;
  b->setLinearFactor(bt::v(linear));
  b->setAngularFactor(bt::v(angular));
  // Stops motion along axes that have just been locked: speed (3, -2, 0) with factor (1, 0, 1)
  // becomes (3, 0, 0).
  b->setLinearVelocity(b->getLinearVelocity() * bt::v(linear));
  b->setAngularVelocity(b->getAngularVelocity() * bt::v(angular));
}

bool BulletBackend::sleeping(BodyHandle h) const {
  const btRigidBody* b = body(h);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void BulletBackend::setSleeping(BodyHandle h, bool asleep) {
  Slot* s = find(h);
  if (!s || s->type != BodyType::Dynamic) return;
  unstillNow(*s);
  if (asleep) {
    s->body->setLinearVelocity(btVector3(0, 0, 0));
    s->body->setAngularVelocity(btVector3(0, 0, 0));
    s->body->setActivationState(ISLAND_SLEEPING);
    world_.updateSingleAabb(s->body);  // kept while it sleeps
  } else {
    s->body->activate(true);
  }
}

void BulletBackend::worldBounds(BodyHandle h, Vec3& min, Vec3& max) const {
  const btRigidBody* b = body(h);
  if (!b) return;
  btVector3 lo, hi;
  // Worked out from the shape and the current pose, not read from the world's stored bounds. An
  // unknown handle leaves `min` and `max` as they were.
  b->getCollisionShape()->getAabb(b->getWorldTransform(), lo, hi);
  min = bt::v(lo);
  max = bt::v(hi);
}

}  // namespace hf
