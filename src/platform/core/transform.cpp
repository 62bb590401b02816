#include "platform/core/transform.h"

#include "platform/core/scene_object.h"

namespace hf {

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

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  dirty_ = false;
  markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  dirty_ = false;
  markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  dirty_ = false;
  markDirty();
}

const Mat4& Transform::localToWorld() const {
  if (!dirty_) return world_;
  // Every transform above a clean one is clean: work out the dirty ones from the top down.
  static std::vector<const Transform*> chain;
  const std::size_t base = chain.size();
  for (const Transform* t = this; t && t->dirty_; t = t->parent_) chain.push_back(t);
  while (chain.size() > base) {
    const Transform* t = chain.back();
    chain.pop_back();
    const Mat4 local = glm::translate(Mat4(1.f), t->localPosition_) * glm::mat4_cast(t->localRotation_) *
                       glm::scale(Mat4(1.f), t->localScale_);
    if (t->parent_) {
      t->world_ = t->parent_->world_ * local;
      t->worldRotation_ = glm::normalize(t->parent_->worldRotation_ * t->localRotation_);
    } else {
      t->world_ = local;
      t->worldRotation_ = t->localRotation_;
    }
    t->dirty_ = false;
  }
  return world_;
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
