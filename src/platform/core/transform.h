// A scene object's place: local position, rotation and scale under its parent, with world values
// computed on demand and cached until something above changes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace hf {

class SceneObject;

// Self moves or turns along the object's own rotated axes, World along the scene's.
enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  // The three local setters clear dirty_ before calling markDirty, so a move watcher hears of each
  // change even when the cached world values were already stale.
  void setLocalPosition(const Vec3& p);
  // Stores q normalized.
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEulerDegrees(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  // Measured as the column lengths of the world matrix, so a mirrored scale of -2 reads as 2.
  Vec3 lossyScale() const;
  // Converts through the parent's inverse matrix, scale included: under an unrotated parent at the
  // origin with scale 2, world x 4 is stored as local x 2.
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEulerDegrees(degrees)); }

  Vec3 forward() const { return rotation() * axis::forward; }
  Vec3 right() const { return rotation() * axis::right; }
  Vec3 up() const { return rotation() * axis::up; }

  const Mat4& localToWorld() const;
  // Counts the times the world values have been worked out (read it after localToWorld()): while it
  // stays the same, so do they, which a cache can test more cheaply than the matrix.
  std::uint64_t worldStamp() const { return worldStamp_; }
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
  Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  // Does nothing when the target is closer than 1e-6, where no direction can be derived.
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = axis::up);

  Transform* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  // The index is not checked; it must be below childCount().
  Transform* child(std::size_t i) const { return children_[i]; }
  const std::vector<Transform*>& children() const { return children_; }
  bool isChildOf(const Transform& other) const;  // true for itself too

 private:
  friend class SceneObject;
  void markDirty();
  void refresh() const;  // world values from the parent's, which are up to date

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.f};
  mutable Mat4 world_{1.f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable std::uint64_t worldStamp_ = 0;
  mutable bool dirty_ = true;
};

}  // namespace hf
