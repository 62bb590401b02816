// The Bullet world's reports: touching pairs after a step, ray casts, sweeps and overlaps, each hit
// handed back as the owner stored on the object and the child shape it belongs to.
#include "backends/bullet/bullet_backend.h"

#include <algorithm>

#include "backends/bullet/bullet_convert.h"

namespace hf {

namespace {

BodyOwner* ownerOf(const btCollisionObject* o) { return static_cast<BodyOwner*>(o->getUserPointer()); }

// Overriding needsCollision with this replaces Bullet's own group and mask test, so all but kInert
// objects reach the QueryFilter. The null check on the user pointer matters: the callbacks below
// hand the owner to the filter without looking at it again.
bool queryable(const btBroadphaseProxy* proxy) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return o && o->getUserPointer() && !(proxy->m_collisionFilterGroup & BulletBackend::kInert);
}

// Serves both ray queries. With a null list it keeps the nearest accepted hit in best; with a list
// it appends each accepted hit in the order Bullet reports them, which need not be by distance. In
// that mode m_collisionObject is never set, so hasHit() says nothing.
struct RayCallback final : btCollisionWorld::RayResultCallback {
  RayCallback(const BulletBackend& b, const QueryFilter& f, const btVector3& rayFrom, const btVector3& rayTo,
              std::vector<RawHit>* allHits)
      : backend(b), filter(f), from(rayFrom), to(rayTo), all(allHits) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryable(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    const int child = backend.childOf(o, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
    BodyOwner* owner = ownerOf(o);
    // Handing back the fraction unchanged leaves the ray at its present length, so a refused shape
    // does not hide what lies behind it.
    if (!filter.accept(owner, child)) return m_closestHitFraction;
    // A normal in the object's own frame needs only the rotation of its transform, as a direction
    // has no position.
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RawHit h{owner, child, bt::v(from.lerp(to, r.m_hitFraction)), glm::normalize(bt::v(n)), r.m_hitFraction};
    if (all) {
      all->push_back(h);
      return m_closestHitFraction;  // keep looking along the whole ray
    }
    // Shortens the ray to this hit, so Bullet passes over anything farther. On a ray from x = 0 to
    // x = 10, a hit at fraction 0.4 gives the point x = 4, and a later one at 0.7 is not taken.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = o;
    best = h;
    return r.m_hitFraction;
  }
  const BulletBackend& backend;
  const QueryFilter& filter;
  btVector3 from, to;
  std::vector<RawHit>* all;
  RawHit best;
};

// Keeps the nearest accepted hit of a moving convex shape, shortening the sweep as the nearest-hit
// ray does. Despite its name, m_hitPointLocal is in world space here, so it is stored without a
// transform; best holds a result only once hit is set.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const BulletBackend& b, const QueryFilter& f) : backend(b), filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryable(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_hitCollisionObject;
    const int child = backend.childOf(o, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
    BodyOwner* owner = ownerOf(o);
    if (!filter.accept(owner, child)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    best = RawHit{owner, child, bt::v(r.m_hitPointLocal), glm::normalize(bt::v(n)), r.m_hitFraction};
    hit = true;
    return r.m_hitFraction;
  }
  const BulletBackend& backend;
  const QueryFilter& filter;
  RawHit best;
  bool hit = false;
};

// Collects a hit for each contact point between the probe and an accepted shape, so one shape can
// appear several times in the list.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const BulletBackend& b, const QueryFilter& f, const btCollisionObject& probeObject,
                  std::vector<RawHit>& hits)
      : backend(b), filter(f), probe(probeObject), out(hits) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return queryable(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may put the probe on either side of a contact, so the other object, its child index
    // and the normal's sign all depend on which side it took.
    const bool probeIsA = w0->getCollisionObject() == &probe;
    const btCollisionObject* other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
    const int child = backend.childOf(other, probeIsA ? index1 : index0);
    BodyOwner* owner = ownerOf(other);
    if (!filter.accept(owner, child)) return 0;
    // The normal on B points from B toward A: out of the other shape when the probe is A.
    const btVector3 n = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    // Bullet's distance is negative when shapes penetrate, so the sign is turned to give a depth:
    // a distance of -0.02 is stored as 0.02.
    out.push_back({owner, child, bt::v(cp.getPositionWorldOnB()), bt::v(n), -cp.getDistance()});
    return 0;
  }
  const BulletBackend& backend;
  const QueryFilter& filter;
  const btCollisionObject& probe;
  std::vector<RawHit>& out;
};

}  // namespace

// Both bodies must carry a valid slot as their user index, since it is not checked here. The
// generation keeps a key from matching a later body that took over the same slot.
BulletBackend::PairKey BulletBackend::keyOf(const btPersistentManifold& m) const {
  const auto s0 = static_cast<std::uint32_t>(m.getBody0()->getUserIndex());
  const auto s1 = static_cast<std::uint32_t>(m.getBody1()->getUserIndex());
  return {s0, slots_[s0].generation, s1, slots_[s1].generation};
}

// Appends to both lists: each pair records where its points begin and how many follow, so its
// points must go in without a gap. Answers false, adding nothing, for a manifold without points
// (bounds may overlap with no touch), without an owner on a side, or with no wanted pair.
bool BulletBackend::readManifold(const btPersistentManifold& m, std::vector<RawContactPair>& pairs,
                                 std::vector<RawContactPoint>& points, const ContactFilter* filter) {
  const int n = m.getNumContacts();
  if (n == 0) return false;
  BodyOwner* a = ownerOf(m.getBody0());
  BodyOwner* b = ownerOf(m.getBody1());
  if (!a || !b) return false;
  if (!compound(m.getBody0()) && !compound(m.getBody1())) {  // one shape each side: one pair
    if (filter && !ContactFilter::wanted(sideOf(m.getBody0(), a, *filter), sideOf(m.getBody1(), b, *filter)))
      return false;
    pairs.push_back({a, 0, b, 0, static_cast<int>(points.size()), n});
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& p = m.getContactPoint(k);
      points.push_back({bt::v(p.getPositionWorldOnA()), bt::v(p.getPositionWorldOnB()), bt::v(p.m_normalWorldOnB),
                        p.getDistance()});
    }
    return true;
  }
  bool any = false;
  RawContactPair* open = nullptr;  // the pair being read; null for one the filter does not want
  int openA = -1, openB = -1;
  for (int k = 0; k < n; ++k) {
    const btManifoldPoint& p = m.getContactPoint(k);
    const int ca = childOf(m.getBody0(), p.m_index0), cb = childOf(m.getBody1(), p.m_index1);
    // A new pair opens whenever either child changes from the point before. With 10 points already
    // listed and A's children reading 0, 0, 2, 2 against one child of B, this gives a pair
    // starting at 10 and one at 12, two points each. Children reading 0, 2, 0 would give three
    // pairs, the first child twice.
    if (k == 0 || ca != openA || cb != openB) {
      openA = ca;
      openB = cb;
      open = nullptr;
      if (!filter || ContactFilter::wanted(filter->side(a, ca), filter->side(b, cb))) {
        pairs.push_back({a, ca, b, cb, static_cast<int>(points.size()), 0});
        // This pointer holds only until the next push_back into pairs, which may move the list; it
        // is set afresh after each one.
        open = &pairs.back();
        any = true;
      }
    }
    if (!open) continue;
    points.push_back({bt::v(p.getPositionWorldOnA()), bt::v(p.getPositionWorldOnB()), bt::v(p.m_normalWorldOnB),
                      p.getDistance()});
    ++open->pointCount;
  }
  return any;
}

void BulletBackend::readContacts(std::vector<RawContactPair>& pairs, std::vector<RawContactPoint>& points,
                                 const ContactFilter* filter) {
  // The short way needs a filtered read at exactly the step before. If that was step 7 and steps_
  // is now 8, it is taken; a second read within step 8 finds 8 + 1 against 8 and walks every
  // manifold.
  const bool fromLastRead = filter && touchedWhole_ && heardAtStep_ + 1 == steps_ && heardVersion_ == filter->version();
  reading_.clear();
  if (fromLastRead) {
    // The pairs tested in the step, and those heard at the last read that slept through it.
    // Those the filter cannot want are left out before the pairs are put in order.
    readNow_.clear();
    for (const btPersistentManifold* m : dispatcher_.touched) {
      ++pairsLookedAt_;
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      BodyOwner* a = ownerOf(o0);
      BodyOwner* b = ownerOf(o1);
      if (!a || !b) continue;
      // Only objects of one shape can be refused this early. A compound's answer depends on the
      // child each point belongs to, which readManifold works out.
      if (!compound(o0) && !compound(o1) && !ContactFilter::wanted(sideOf(o0, a, *filter), sideOf(o1, b, *filter)))
        continue;
      // Bullet keeps in m_index1a a manifold's place in the dispatcher's list, the same number the
      // full walk below counts with, so sorting by it gives the same order.
      reading_.emplace_back(m->m_index1a, m);
      if (!heard_.empty()) readNow_.push_back(keyOf(*m));
    }
    const auto& predicted = world_.predictedManifolds();
    for (int i = 0; i < predicted.size(); ++i) reading_.emplace_back(predicted[i]->m_index1a, predicted[i]);
    std::sort(readNow_.begin(), readNow_.end());
    readBesides_.clear();
    for (const PairKey& k : heard_) {
      if (std::binary_search(readNow_.begin(), readNow_.end(), k)) continue;  // read already
      // heard_ gets one key per manifold, and a pair of bodies may have several. The pair's
      // algorithm hands out all its manifolds at once, so a repeated key would read them twice.
      if (std::find(readBesides_.begin(), readBesides_.end(), k) != readBesides_.end()) continue;  // twice in the list
      readBesides_.push_back(k);
      const Slot& s0 = slots_[k.slot0];
      const Slot& s1 = slots_[k.slot1];
      // A body heard at the last read may have been destroyed, taken out or replaced in its slot
      // since then; its proxy must not be looked up.
      if (!s0.live || !s1.live || !s0.inWorld || !s1.inWorld || s0.generation != k.generation0 ||
          s1.generation != k.generation1)
        continue;
      btBroadphaseProxy* p0 = s0.body->getBroadphaseHandle();
      btBroadphaseProxy* p1 = s1.body->getBroadphaseHandle();
      if (!p0 || !p1) continue;
      btBroadphasePair* pair = world_.getPairCache()->findPair(p0, p1);
      if (!pair || !pair->m_algorithm) continue;
      // getAllContactManifolds appends, so the scratch array is emptied first. A heard pair that
      // was tested but lost its points also comes this way, and readManifold then turns it down.
      manifoldScratch_.resize(0);
      pair->m_algorithm->getAllContactManifolds(manifoldScratch_);
      pairsLookedAt_ += static_cast<std::uint64_t>(manifoldScratch_.size());
      for (int i = 0; i < manifoldScratch_.size(); ++i) reading_.emplace_back(manifoldScratch_[i]->m_index1a, manifoldScratch_[i]);
    }
    std::sort(reading_.begin(), reading_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  } else {
    const int manifolds = dispatcher_.getNumManifolds();
    pairsLookedAt_ += static_cast<std::uint64_t>(manifolds);
    for (int i = 0; i < manifolds; ++i) reading_.emplace_back(i, dispatcher_.getManifoldByIndexInternal(i));
  }
  // Cleared only now, as the short way above still reads the old keys. A read without a filter
  // leaves the remembered keys and step alone.
  if (filter) heard_.clear();
  for (const auto& [index, m] : reading_)
    if (readManifold(*m, pairs, points, filter) && filter) heard_.push_back(keyOf(*m));
  if (filter) {
    heardAtStep_ = steps_;
    heardVersion_ = filter->version();
  }
}

bool BulletBackend::raycast(const Vec3& from, const Vec3& to, const QueryFilter& filter, RawHit& hit) {
  RayCallback cb(*this, filter, bt::v(from), bt::v(to), nullptr);
  world_.rayTest(cb.from, cb.to, cb);
  if (!cb.hasHit()) return false;
  hit = cb.best;
  return true;
}

void BulletBackend::raycastAll(const Vec3& from, const Vec3& to, const QueryFilter& filter, std::vector<RawHit>& hits) {
  RayCallback cb(*this, filter, bt::v(from), bt::v(to), &hits);
  world_.rayTest(cb.from, cb.to, cb);
}

bool BulletBackend::sweep(const ShapeDesc& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
                          const QueryFilter& filter, RawHit& hit) {
  // The cast below is valid only for convex shapes, so other kinds answer false without a test.
  if (shape.kind != ShapeKind::Sphere && shape.kind != ShapeKind::Capsule && shape.kind != ShapeKind::Box) return false;
  ShapeSet set;
  btTransform local;
  auto* convex = static_cast<btConvexShape*>(makeShape(shape, set, local));
  SweepCallback cb(*this, filter);
  world_.convexSweepTest(convex, bt::t(from, rotation), bt::t(to, rotation), cb);
  if (!cb.hit) return false;
  hit = cb.best;
  return true;
}

void BulletBackend::overlap(const ShapeDesc& shape, const Vec3& position, const Quat& rotation,
                            const QueryFilter& filter, std::vector<RawHit>& hits) {
  // Owns the probe's shape and must outlive the contact test. The probe itself is never added to
  // the world.
  ShapeSet set;
  btTransform local;
  btCollisionShape* s = makeShape(shape, set, local);
  if (!s) return;
  btCollisionObject probe;
  probe.setCollisionShape(s);
  probe.setWorldTransform(bt::t(position, rotation) * local);
  OverlapCallback cb(*this, filter, probe, hits);
  world_.contactTest(&probe, cb);
}

void BulletBackend::boundsOverlap(const Vec3& min, const Vec3& max, const QueryFilter& filter,
                                  std::vector<RawHit>& hits) {
  // The tree of bounds alone: a body's leaf is its bounds grown a little, and a compound's children are
  // told apart by their own bounds.
  struct Near final : btBroadphaseAabbCallback {
    Near(const BulletBackend& b, const QueryFilter& f, const btVector3& lo, const btVector3& hi, std::vector<RawHit>& h)
        : backend(b), filter(f), min(lo), max(hi), out(h) {}
    bool process(const btBroadphaseProxy* proxy) override {
      if (!queryable(proxy)) return true;
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      BodyOwner* owner = ownerOf(o);
      const btCollisionShape* shape = o->getCollisionShape();
      // For a single shape the leaf's overlap is the whole test, so a body slightly outside the
      // box can be reported. Only owner and child are filled in.
      if (!shape->isCompound()) {
        if (filter.accept(owner, 0)) out.push_back({owner, 0});
        return true;
      }
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btVector3 lo, hi;
        // The child's bounds are worked out in world space from the body's pose times the child's
        // place in it, since the leaf covers the whole compound and would report far children too.
        compound->getChildShape(i)->getAabb(o->getWorldTransform() * compound->getChildTransform(i), lo, hi);
        const int child = backend.childOf(o, i);
        if (TestAabbAgainstAabb2(lo, hi, min, max) && filter.accept(owner, child)) out.push_back({owner, child});
      }
      return true;
    }
    const BulletBackend& backend;
    const QueryFilter& filter;
    btVector3 min, max;
    std::vector<RawHit>& out;
  } near(*this, filter, bt::v(min), bt::v(max), hits);
  world_.getBroadphase()->aabbTest(bt::v(min), bt::v(max), near);
}

}  // namespace hf
