// Contact pairs kept once per step and the enter/stay/exit calls made from them after the step.
#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace hf {

// Keeps the touching pairs of two steps and compares them to decide which contact hooks to call.
// collect builds this step's list from the raw pairs, then dispatch looks each pair up in the
// previous list, sends the calls and makes this list the previous one. Pairs are matched by a key
// with the lower id in the high half, so ids 7 and 3 give the same key in either order. Hooks may
// take colliders out of the world during dispatch, so forget only marks pairs dead and the sending
// code keeps checking that mark.
std::uint64_t ContactTracker::keyOf(const Collider& a, const Collider& b) {
  const std::uint64_t lo = std::min(a.id_, b.id_), hi = std::max(a.id_, b.id_);
  return (lo << 32) | hi;
}

namespace {
// The contact hooks of a collider's object and of its body's object.
std::uint32_t hooksAround(const Collider& c, const Rigidbody* body) {
  std::uint32_t h = c.object().contactHooks();
  if (body && &body->object() != &c.object()) h |= body->object().contactHooks();
  return h;
}
}  // namespace

bool ContactTracker::heard(const Collider& a, const Collider& b, bool trigger) {
  const std::uint32_t hooks = hooksAround(a, a.body_) | hooksAround(b, b.body_);
  return (hooks & (trigger ? kHookTrigger : kHookCollision)) != 0;
}

ContactFilter::Side ContactTracker::side(BodyOwner* owner, int child) const {
  const Collider* c = owner->colliderAt(child);
  // A child without a collider hears nothing. The other side may still want the pair, and collect
  // then drops it.
  if (!c) return {};
  const std::uint32_t hooks = hooksAround(*c, c->body_);
  return {c->isTrigger(), (hooks & kHookCollision) != 0, (hooks & kHookTrigger) != 0};
}

void ContactTracker::collect(const std::vector<RawContactPair>& pairs, const std::vector<RawContactPoint>& points) {
  current_.clear();
  currentIndex_.clear();
  for (const RawContactPair& raw : pairs) {
    Collider* a = raw.ownerA ? raw.ownerA->colliderAt(raw.childA) : nullptr;
    Collider* b = raw.ownerB ? raw.ownerB->colliderAt(raw.childB) : nullptr;
    if (!a || !b || a == b || !a->inWorld() || !b->inWorld()) continue;
    const bool trigger = a->isTrigger() || b->isTrigger();
    if (!trigger && (a->standsAlone() || b->standsAlone())) continue;  // controllers hear hits while moving
    if (!heard(*a, *b, trigger)) continue;
    const std::uint64_t key = keyOf(*a, *b);
    // Several raw pairs can belong to the same two colliders; they share one entry. The index
    // stored is the slot about to be filled, and it stays valid when the vector grows, as a
    // pointer would not.
    auto [it, fresh] = currentIndex_.try_emplace(key, static_cast<int>(current_.size()));
    if (fresh) {
      if (!spare_.empty()) {
        current_.push_back(std::move(spare_.back()));
        spare_.pop_back();
      } else {
        current_.emplace_back();
      }
      // A recycled pair still holds its old values, so they are reset here; swapped is written by
      // addPoints along with the first run.
      Pair& p = current_.back();
      p.a = a;
      p.b = b;
      p.key = key;
      p.trigger = trigger;
      p.dead = false;
      p.first = nullptr;
      p.count = 0;
      p.extra.clear();
      a->hasPairs_ = b->hasPairs_ = true;
    }
    Pair& p = current_[static_cast<std::size_t>(it->second)];
    // A later raw pair may name the same two colliders in the opposite order, and its points must
    // then be turned round.
    addPoints(p, p.a != a, points.data() + raw.firstPoint, raw.pointCount);
  }
}

void ContactTracker::addPoints(Pair& p, bool swapped, const RawContactPoint* pts, int n) {
  if (!p.first) {  // the usual case: one manifold a pair, read in place when a hook needs it
    // Only a pointer into the caller's points list is kept, so that list must stay unchanged until
    // dispatch has finished.
    p.first = pts;
    p.count = n;
    p.swapped = swapped;
    return;
  }
  for (int i = 0; i < n; ++i) {
    RawContactPoint c = pts[i];
    if (swapped) {
      std::swap(c.pointOnA, c.pointOnB);
      c.normalOnB = -c.normalOnB;
    }
    p.extra.push_back(c);
  }
}

bool ContactTracker::touching(const Collider& a, const Collider& b) const {
  // The lists are exchanged only at the end of dispatch, so during it this step's pairs are still
  // in the current index.
  return (dispatching_ ? currentIndex_ : previousIndex_).count(keyOf(a, b)) > 0;
}

void ContactTracker::forget(const Collider& c) {
  // Erasing would shift the positions held by the indexes and break the loops and references of a
  // running dispatch.
  for (auto* list : {&current_, &previous_})
    for (Pair& p : *list)
      if (p.a == &c || p.b == &c) p.dead = true;
}

// This destroys the pairs, unlike forget, so it must not run while dispatch is working on one.
void ContactTracker::clear() {
  current_.clear();
  previous_.clear();
  currentIndex_.clear();
  previousIndex_.clear();
}

// If the last step had pairs P and Q and this one has Q and R, then Q gets stay, R gets enter and
// P gets exit last.
void ContactTracker::dispatch() {
  dispatching_ = true;
  for (std::size_t i = 0; i < current_.size(); ++i) {
    Pair& p = current_[i];
    if (p.dead) continue;
    bool had = false;
    if (auto it = previousIndex_.find(p.key); it != previousIndex_.end()) {
      Pair& old = previous_[static_cast<std::size_t>(it->second)];
      had = !old.dead;
      // The old pair gets its exit through the hooks of its old kind, and the new kind then starts
      // with an enter.
      if (had && old.trigger != p.trigger) {  // a collider became or stopped being a trigger
        send(old, Phase::Exit);
        had = false;
      }
    }
    send(p, had ? Phase::Stay : Phase::Enter);
  }
  for (std::size_t i = 0; i < previous_.size(); ++i) {
    Pair& old = previous_[i];
    // A key in the current index was dealt with by the loop above, even if its pair is dead, so it
    // gets no exit here.
    if (old.dead || currentIndex_.count(old.key)) continue;
    send(old, Phase::Exit);
  }
  // The old pairs must be moved out before the exchange, which leaves the current list empty and
  // ready for the next collect.
  for (Pair& p : previous_) spare_.push_back(std::move(p));
  previous_.clear();
  std::swap(previous_, current_);
  std::swap(previousIndex_, currentIndex_);
  currentIndex_.clear();
  dispatching_ = false;
}

void ContactTracker::send(Pair& p, Phase phase) {
  sendSide(p, *p.a, *p.b, true, phase);
  // A hook on the first side may have ended the pair, in which case the second side is not told.
  if (!p.dead) sendSide(p, *p.b, *p.a, false, phase);
}

void ContactTracker::sendSide(Pair& p, Collider& self, Collider& other, bool selfIsA, Phase phase) {
  SceneObject* first = &self.object();
  // The body's object is left out when it is the collider's own, or its components would be called
  // twice.
  SceneObject* second = self.body_ && &self.body_->object() != first ? &self.body_->object() : nullptr;
  bool built = false;
  const std::uint32_t hook = p.trigger ? kHookTrigger : kHookCollision;
  for (SceneObject* o : {first, second}) {
    if (!o || p.dead || !(o->contactHooks() & hook)) continue;
    // Listeners are gathered before the first call because a hook may add or remove components on
    // the object being walked.
    listeners_.clear();
    o->forEachComponent([&](Component& c) {
      if (c.hooks() & hook) listeners_.emplace_back(&c);
    });
    // The record is built once for this side and shared by both objects; trigger hooks receive
    // only the other collider.
    if (!p.trigger && !built) {
      built = true;
      Collision& k = collision_;
      k.collider = &other;
      k.rigidbody = other.body_;
      k.object = &other.object();
      const Vec3 mine = self.body_ ? self.body_->preStepVelocity_ : Vec3(0.f);
      const Vec3 theirs = other.body_ ? other.body_->preStepVelocity_ : Vec3(0.f);
      // A collider without a body counts as still: falling at (0, -5, 0) onto static ground gives
      // (0, 5, 0).
      k.relativeVelocity = theirs - mine;
      k.contacts.clear();
      // An exit carries no contacts, as its pair comes from the step before and the points it
      // refers to may have been overwritten.
      if (phase != Phase::Exit) {
        // Points are kept seen from a (normal from b toward a); the other side sees them turned round.
        const auto add = [&](const RawContactPoint& c, bool fromB) {
          const Vec3 n = fromB ? -c.normalOnB : c.normalOnB;
          k.contacts.push_back({(c.pointOnA + c.pointOnB) * 0.5f, selfIsA ? n : -n, c.distance, &self, &other});
        };
        for (int i = 0; i < p.count; ++i) add(p.first[i], p.swapped);
        for (const RawContactPoint& c : p.extra) add(c, false);
      }
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      Component* c = listeners_[i].get();
      // The last hook may have ended the pair, which silences the remaining listeners on this
      // object and on the body's.
      if (p.dead) return;
      if (!c) continue;
      if (p.trigger) {
        if (phase == Phase::Enter) c->onTriggerEnter(other);
        else if (phase == Phase::Stay) c->onTriggerStay(other);
        else c->onTriggerExit(other);
      } else {
        if (phase == Phase::Enter) c->onCollisionEnter(collision_);
        else if (phase == Phase::Stay) c->onCollisionStay(collision_);
        else c->onCollisionExit(collision_);
      }
    }
  }
}

}  // namespace hf
