// The character controller's collide-and-slide moves: out of overlaps, up a step, along, and down again.
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/pose_sync.h"
#include "platform/physics/rigidbody.h"

namespace hf {

namespace {
// Upper limit on the sweeps one slide may take; whatever motion is left after the fourth is
// dropped.
constexpr int kSlideLegs = 4;
}

// Radius and height bind to the members themselves rather than to the setters, so describe has to
// check them again.
void CharacterController::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("radius", &CharacterController::radius_)
      .field("height", &CharacterController::height_)
      .field("slopeLimit", &CharacterController::slopeLimit)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("skinWidth", &CharacterController::skinWidth);
}

void CharacterController::setRadius(float r) {
  // The finite test also turns away NaN, which a plain comparison with zero would let through; the
  // old radius then stays.
  if (!std::isfinite(r) || r <= 0.f) {
    warn("radius must be above zero, got " + std::to_string(r));
    return;
  }
  radius_ = r;
  shapeChanged();
}

void CharacterController::setHeight(float h) {
  if (!std::isfinite(h) || h <= 0.f) {
    warn("height must be above zero, got " + std::to_string(h));
    return;
  }
  height_ = h;
  shapeChanged();
}

// Builds the upright capsule in world scale: the wider of the x and z scales sets the radius.
// Height is raised to at least two radii, so radius 0.5 and height 2 under scale (3, 1, 1) give
// radius 1.5 and height 3.
bool CharacterController::describe(const Vec3& scale, ShapeDesc& out, std::string& why) const {
  const float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z));
  const float h = height_ * std::fabs(scale.y);
  if (!(r > 0.f) || !(h > 0.f) || !std::isfinite(r) || !std::isfinite(h)) {
    why = "radius and height (with the object's scale) must be above zero";
    return false;
  }
  out.kind = ShapeKind::Capsule;
  out.radius = r;
  out.height = std::max(h, 2 * r);
  out.axis = 1;
  out.position = center() * scale;
  return true;
}

// Sweeps the capsule (placed by its centre) along `delta` and stops `skinWidth` short of a hit. The sweep
// reaches a skin further than the move, so a move that would end touching stops short too.
Vec3 CharacterController::sweepAlong(const ShapeDesc& shape, const Vec3& from, const Vec3& delta, std::uint32_t flag,
                                     std::vector<Contact>& contacts, RaycastHit* last) {
  const float len = glm::length(delta);
  // A move this short leaves no contact and no flag, and returning here avoids dividing by a zero
  // length.
  if (len < 1e-6f) return from;
  const Vec3 dir = delta / len;
  RaycastHit hit;
  auto* sys = engine().system<PhysicsSystem>();
  const Vec3 start = from + shape.position;
  if (!sys->sweepShape(shape, Quat(1, 0, 0, 0), start, start + dir * (len + skinWidth), this, kAllLayers,
                       QueryTriggers::Ignore, hit))
    return from + delta;
  // With a skin of 0.02, a hit at 0.5 moves the capsule 0.48; a hit nearer than the skin moves it
  // nothing, never backwards.
  const float go = std::clamp(hit.distance - skinWidth, 0.f, len);
  flags_ |= flag;
  contacts.push_back({hit, go});
  if (last) *last = hit;
  return from + dir * go;
}

Vec3 CharacterController::slide(const ShapeDesc& shape, Vec3 from, Vec3 delta, std::vector<Contact>& contacts) {
  const float walkable = std::cos(glm::radians(slopeLimit));
  for (int leg = 0; leg < kSlideLegs && glm::length(delta) > 1e-5f; ++leg) {
    RaycastHit hit;
    const std::size_t before = contacts.size();
    const Vec3 to = sweepAlong(shape, from, delta, kCollidedSides, contacts, &hit);
    // sweepAlong adds a contact only when it hits, so an unchanged count means the leg was free
    // and the slide is done.
    if (contacts.size() == before) return to;
    const float went = glm::length(to - from);
    const float full = glm::length(delta);
    Vec3 rest = delta * (1.f - std::min(1.f, went / full));
    Vec3 n = hit.normal;
    if (n.y < walkable) {  // a wall or too steep a slope: slide along it without climbing
      n.y = 0.f;
      if (glm::length(n) > 1e-5f) n = glm::normalize(n);
      rest.y = std::min(rest.y, 0.f);
    }
    // Removes the part of the leftover motion that runs into the surface. A walkable slope keeps
    // its full normal, so motion turns uphill: (1, 0, 0) against normal (-0.5, 0.866, 0) becomes
    // (0.75, 0.433, 0).
    rest -= n * glm::dot(rest, n);
    from = to;
    delta = rest;
  }
  return from;
}

// Sums the pushes out of all overlaps and repeats up to three times, since leaving one collider
// can lead into another. The small extra on each push ends it just clear of the surface.
Vec3 CharacterController::depenetrate(const ShapeDesc& shape, Vec3 at) {
  auto* sys = engine().system<PhysicsSystem>();
  for (int i = 0; i < 3; ++i) {
    std::vector<RawHit> overlaps;
    sys->overlapShape(shape, at + shape.position, Quat(1, 0, 0, 0), this, kAllLayers, QueryTriggers::Ignore, overlaps);
    Vec3 push(0.f);
    for (const RawHit& o : overlaps)
      if (o.fraction > 0.f) push += o.normal * (o.fraction + 1e-4f);
    if (glm::length(push) < 1e-5f) break;
    at += push;
  }
  return at;
}

std::uint32_t CharacterController::move(const Vec3& motion) {
  // A refused move changes nothing and returns the flags of the previous one.
  if (!pose::finite(motion)) {
    warn("a move must be finite; refused");
    return flags_;
  }
  const float dt = time().deltaTime();
  Transform& t = transform();
  const Vec3 start = t.position();
  auto* sys = engine().system<PhysicsSystem>();
  ShapeDesc shape;
  std::string why;
  if (!sys || !inWorld() || !describe(pose::scale(t), shape, why)) {  // nothing to collide with
    t.setPosition(start + motion);
    velocity_ = dt > 0.f ? motion / dt : Vec3(0.f);
    return flags_ = kCollidedNone;
  }
  // Must be read before the downward sweep overwrites footing_.
  const bool wasOnSomething = footing_;  // ground, or the edge of a step it is getting onto
  flags_ = kCollidedNone;
  std::vector<Contact> contacts;
  Vec3 pos = depenetrate(shape, start);
  const Vec3 flat{motion.x, 0.f, motion.z};
  // The step lift needs footing from the last move and some horizontal motion, so a capsule in the
  // air can't climb ledges.
  const float climb = (wasOnSomething && glm::length(flat) > 1e-6f) ? stepOffset : 0.f;
  // Up (the step and any upward motion), along, then down again by as much and any downward motion.
  pos = sweepAlong(shape, pos, axis::up * (climb + std::max(motion.y, 0.f)), kCollidedAbove, contacts);
  // Measured rather than assumed, because a ceiling may cut the lift short.
  const float rose = pos.y - start.y;
  pos = slide(shape, pos, flat, contacts);
  RaycastHit ground;
  const std::size_t before = contacts.size();
  // Passes no flag, since the slope decides below whether this counts as ground or side. After a
  // 0.3 lift with motion.y of -0.05 and a skin of 0.02, it sweeps 0.37 down.
  pos = sweepAlong(shape, pos, -axis::up * (std::max(rose, 0.f) - std::min(motion.y, 0.f) + skinWidth), 0, contacts,
                   &ground);
  footing_ = contacts.size() > before;
  if (footing_) {
    // Ground too steep to stand on reports a side hit, yet footing_ stays true, so the next move
    // can still lift over a step edge. The small tolerance absorbs rounding at exactly the limit.
    if (ground.normal.y >= std::cos(glm::radians(slopeLimit)) - 1e-4f) flags_ |= kCollidedBelow;
    else flags_ |= kCollidedSides;
  }
  t.setPosition(pos);
  sys->syncCollider(*this);
  // Comes from the distance really covered, so a blocked move reads slower than what was asked.
  velocity_ = dt > 0.f ? (pos - start) / dt : Vec3(0.f);
  tell(contacts, motion);
  return flags_;
}

bool CharacterController::simpleMove(const Vec3& velocity) {
  auto* sys = engine().system<PhysicsSystem>();
  const float g = sys ? sys->gravity().y : -9.81f;
  const float dt = time().deltaTime();
  // On the ground the fall speed restarts at one frame of gravity, which keeps pressing the
  // capsule down; in the air it builds up. With gravity -9.81 and a 0.02 frame that is -0.196,
  // then -0.392.
  fallSpeed_ = isGrounded() ? g * dt : fallSpeed_ + g * dt;
  move(Vec3(velocity.x, 0.f, velocity.z) * dt + Vec3(0.f, fallSpeed_ * dt, 0.f));
  return isGrounded();
}

void CharacterController::tell(const std::vector<Contact>& contacts, const Vec3& motion) {
  if (contacts.empty() || !(object().contactHooks() & kHookControllerHit)) return;
  std::vector<Ref<Component>> listeners;  // the components that hear hits: those with the hook
  object().forEachComponent([&](Component& c) {
    if (c.hooks() & kHookControllerHit) listeners.emplace_back(&c);
  });
  if (listeners.empty()) return;
  const float len = glm::length(motion);
  const Vec3 dir = len > 1e-6f ? motion / len : Vec3(0.f);
  // Each collider once, taken as weak references before any hook can destroy one.
  std::vector<std::pair<Ref<Collider>, ControllerHit>> hits;
  for (const Contact& k : contacts) {
    if (!k.hit.collider) continue;
    // The first contact with a collider wins; later sweeps that touch it again are skipped.
    if (std::any_of(hits.begin(), hits.end(), [&](auto& h) { return h.second.collider == k.hit.collider; })) continue;
    ControllerHit h;
    h.controller = this;
    h.collider = k.hit.collider;
    h.rigidbody = k.hit.rigidbody;
    h.object = k.hit.object;
    h.point = k.hit.point;
    h.normal = k.hit.normal;
    h.moveDirection = dir;
    // How far the sweep that met this collider got before stopping, not the length of the whole
    // move.
    h.moveLength = k.legLength;
    hits.emplace_back(Ref<Collider>(k.hit.collider), h);
  }
  Ref<Collider> self(this);
  for (auto& [ref, h] : hits)
    for (auto& l : listeners) {
      // A hook may destroy this controller or the collider; either ends the calls for this hit.
      if (!self || !ref) break;
      if (Component* c = l.get()) c->onControllerHit(h);
    }
}

}  // namespace hf
