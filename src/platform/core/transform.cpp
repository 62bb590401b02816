#include "platform/core/transform.h"

#include <cstring>

#include "platform/core/scene_object.h"

namespace hf {

namespace {

template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Both walks below keep a list instead of recursing, so that a tree as deep as a scene may nest
// cannot run out of stack. The lists are reused: transforms change often, and only on one thread.

void Transform::markDirty() {
  if (dirty_) return;  // children of a dirty transform are dirty already
  dirty_ = true;
  if (owner_.moveWatcher_) owner_.moveWatcher_->moved(owner_);
  if (children_.empty()) return;
  static std::vector<Transform*> pending;
  const std::size_t base = pending.size();
  pending.insert(pending.end(), children_.begin(), children_.end());
  while (pending.size() > base) {
    Transform* t = pending.back();
    pending.pop_back();
    if (t->dirty_) continue;
    t->dirty_ = true;
    if (t->owner_.moveWatcher_) t->owner_.moveWatcher_->moved(t->owner_);
    pending.insert(pending.end(), t->children_.begin(), t->children_.end());
  }
}

// Setting the value a transform holds already, to the bit, changes nothing: animations pose every
// part every frame, most of them where they stood. A dirty transform's children are dirty already, so
// only a clean one has the mark to pass down.
void Transform::setLocalPosition(const Vec3& p) {
  if (sameBits(p, localPosition_)) return;
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
  const Quat n = glm::normalize(q);
  if (sameBits(n, localRotation_)) return;
  localRotation_ = n;
  markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
  if (sameBits(s, localScale_)) return;
  localScale_ = s;
  markDirty();
}

const Mat4& Transform::localToWorld() const {
  if (!dirty_) return world_;
  if (!parent_ || !parent_->dirty_) {  // the usual case: only this one to work out
    refresh();
    return world_;
  }
  // Every transform above a clean one is clean: work out the dirty ones from the top down.
  static std::vector<const Transform*> chain;
  const std::size_t base = chain.size();
  for (const Transform* t = this; t && t->dirty_; t = t->parent_) chain.push_back(t);
  while (chain.size() > base) {
    const Transform* t = chain.back();
    chain.pop_back();
    t->refresh();
  }
  return world_;
}

// The world matrix from the parent's (clean) one and the local values. Written out for what the
// matrices are (a rotation scaled by columns, a translation, and a parent that is affine), it gives
// what translate * rotate * scale and the parent's product give, term for term in the same order,
// without multiplying by the zeros and ones of the general products.
void Transform::refresh() const {
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Vec3 c0 = r[0] * localScale_.x, c1 = r[1] * localScale_.y, c2 = r[2] * localScale_.z;
  if (parent_) {
    const Mat4& m = parent_->world_;
    world_[0] = m[0] * c0.x + m[1] * c0.y + m[2] * c0.z;
    world_[1] = m[0] * c1.x + m[1] * c1.y + m[2] * c1.z;
    world_[2] = m[0] * c2.x + m[1] * c2.y + m[2] * c2.z;
    world_[3] = m[0] * localPosition_.x + m[1] * localPosition_.y + m[2] * localPosition_.z + m[3];
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    world_[0] = Vec4(c0, 0.f);
    world_[1] = Vec4(c1, 0.f);
    world_[2] = Vec4(c2, 0.f);
    world_[3] = Vec4(localPosition_, 1.f);
    worldRotation_ = localRotation_;
  }
  ++worldStamp_;
  dirty_ = false;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  localToWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  const Mat4& m = localToWorld();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::setPosition(const Vec3& world) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::translate(const Vec3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
  const Quat q = quatFromEulerDegrees(eulerDegrees);
  if (space == Space::Self) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 dir = worldTarget - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace hf
