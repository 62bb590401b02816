// Still bodies: a body asleep with nothing that moves beside it costs Bullet's step nothing. See
// BulletBackend::stillIfAlone for what it is and why the steps come out the same.
#include "backends/bullet/bullet_backend.h"

namespace hf {

namespace {

// A side of a pair that can wake a sleeping body or wants to hear of it: a body, a controller, a trigger.
bool lively(const btBroadphaseProxy& p) {
  return (p.m_collisionFilterGroup & (BulletBackend::kDynamic | BulletBackend::kKinematic | BulletBackend::kTrigger)) != 0;
}

}  // namespace

void RestingWorld::calculateSimulationIslands() {
  backend_.putBackWoken();
  btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void RestingWorld::removeBody(btRigidBody* body) {
  const int n = m_nonStaticRigidBodies.size();
  int at = n - 1;
  while (at >= 0 && m_nonStaticRigidBodies[at] != body) --at;  // a still body is not in the list
  if (at >= 0) {
    for (int i = at; i + 1 < n; ++i) m_nonStaticRigidBodies[i] = m_nonStaticRigidBodies[i + 1];
    m_nonStaticRigidBodies.pop_back();
  }
  btCollisionWorld::removeCollisionObject(body);
}

void RestingWorld::putBack(btRigidBody* body) {
  // The list is in the order the bodies came in: the first one that came after it.
  const std::uint64_t order = backend_.orderOf(*body);
  int lo = 0, hi = m_nonStaticRigidBodies.size();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (backend_.orderOf(*m_nonStaticRigidBodies[mid]) < order) lo = mid + 1;
    else hi = mid;
  }
  m_nonStaticRigidBodies.push_back(body);
  for (int i = m_nonStaticRigidBodies.size() - 1; i > lo; --i) m_nonStaticRigidBodies[i] = m_nonStaticRigidBodies[i - 1];
  m_nonStaticRigidBodies[lo] = body;
}

std::uint64_t BulletBackend::orderOf(const btCollisionObject& o) const {
  return facts_[static_cast<std::size_t>(o.getUserIndex())].order;
}

bool BulletBackend::stillIfAlone(btRigidBody& body) {
  const auto slot = static_cast<std::size_t>(body.getUserIndex());
  SlotFacts& f = facts_[slot];
  if (!stilling_ || f.still || f.lively != 0 || body.getActivationState() != ISLAND_SLEEPING || slots_[slot].type != BodyType::Dynamic)
    return false;
  f.still = f.outOfList = true;
  body.clearForces();  // as the end of this step would, out of the list it no longer reaches it
  body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  ++still_;
  return true;
}

void BulletBackend::pairChanged(const btBroadphaseProxy& a, const btBroadphaseProxy& b, int by) {
  auto count = [&](const btBroadphaseProxy& self, const btBroadphaseProxy& other) {
    if (!lively(other)) return;
    const int slot = static_cast<const btCollisionObject*>(self.m_clientObject)->getUserIndex();
    if (slot < 0 || static_cast<std::size_t>(slot) >= facts_.size()) return;
    SlotFacts& f = facts_[static_cast<std::size_t>(slot)];
    f.lively = static_cast<std::uint32_t>(static_cast<int>(f.lively) + by);
    if (by > 0 && f.still) wakeFromStill(static_cast<std::uint32_t>(slot));
  };
  count(a, b);
  count(b, a);
}

void BulletBackend::wakeFromStill(std::uint32_t slot) {
  // The pair is being made, maybe in the middle of a walk over the list: only the flag goes at once,
  // which is all the pair's own tests in this step look at.
  SlotFacts& f = facts_[slot];
  btRigidBody& b = *slots_[slot].body;
  b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  f.still = false;
  --still_;
  unstilled_.push_back(slot);
}

void BulletBackend::putBackWoken() {
  for (std::uint32_t slot : unstilled_) {
    SlotFacts& f = facts_[slot];
    if (!slots_[slot].inWorld || f.still || !f.outOfList) continue;  // gone, still again, or back already
    world_.putBack(slots_[slot].body);
    f.outOfList = false;
  }
  unstilled_.clear();
}

void BulletBackend::unstillNow(Slot& s) {
  SlotFacts& f = facts_[static_cast<std::size_t>(s.body->getUserIndex())];
  if (f.still) {
    s.body->setCollisionFlags(s.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    f.still = false;
    --still_;
  }
  if (f.outOfList && s.inWorld) {
    world_.putBack(s.body);
    f.outOfList = false;
  }
}

void BulletBackend::setStilling(bool on) {
  stilling_ = on;
  if (on) return;
  for (Slot& s : slots_)
    if (s.inWorld) unstillNow(s);
}

void BulletBackend::leavingWorld(const btRigidBody& body) {
  SlotFacts& f = facts_[static_cast<std::size_t>(body.getUserIndex())];
  if (f.still) --still_;
  f.still = f.outOfList = false;
}

}  // namespace hf
