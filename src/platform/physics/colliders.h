// The collider shapes: box, sphere, capsule, triangle mesh (set in code or a named primitive) and
// height field. Each refuses sizes that cannot make a shape, with one warning, and keeps its last good
// value.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/collider.h"

namespace hf {

class BoxCollider : public Collider {
  HF_COMPONENT(BoxCollider, Collider)
 public:
  static void reflect(Reflector& r);
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& s);
  bool describe(const Vec3& scale, ShapeDesc& out, std::string& why) const override;

 private:
  Vec3 size_{1.f};
};

class SphereCollider : public Collider {
  HF_COMPONENT(SphereCollider, Collider)
 public:
  static void reflect(Reflector& r);
  float radius() const { return radius_; }
  void setRadius(float r);
  bool describe(const Vec3& scale, ShapeDesc& out, std::string& why) const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one local axis: `height` is tip to tip, never less than the diameter.
class CapsuleCollider : public Collider {
  HF_COMPONENT(CapsuleCollider, Collider)
 public:
  static void reflect(Reflector& r);
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }  // 0 X, 1 Y, 2 Z
  void setDirection(int axis);
  bool describe(const Vec3& scale, ShapeDesc& out, std::string& why) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

// A triangle mesh: vertex and index arrays set in code, or a named primitive ("box", "sphere",
// "capsule", "cylinder", "cone", "plane"). On a moving body it collides as its convex hull.
class MeshCollider : public Collider {
  HF_COMPONENT(MeshCollider, Collider)
 public:
  static void reflect(Reflector& r);
  // Three indices a triangle, each below the vertex count.
  void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  void setPrimitive(const std::string& name);
  const std::string& primitive() const { return primitive_; }
  bool convex() const { return convex_; }
  void setConvex(bool on);
  std::shared_ptr<const TriangleMesh> mesh() const;
  bool describe(const Vec3& scale, ShapeDesc& out, std::string& why) const override;

 private:
  std::string primitive_;  // used when no mesh is set from code
  bool convex_ = false;
  std::shared_ptr<const TriangleMesh> mesh_;
};

// Ground from a grid of heights: rows along Z, each row a list of heights along X. The grid spans
// `size.x` by `size.z` from the object's origin toward +X and +Z; heights are multiplied by `size.y`.
// A grid of more than kMaxCells cells (a cell: four neighbouring heights) is refused, in a scene file
// with its file and line: what a cell costs to hold and draw would otherwise have no bound.
class HeightFieldCollider : public Collider {
  HF_COMPONENT(HeightFieldCollider, Collider)
 public:
  static constexpr long long kMaxCells = 512 * 512;  // 26 times a course's ground
  static void reflect(Reflector& r);
  void setHeights(std::vector<std::vector<float>> rows);
  const std::vector<std::vector<float>>& heights() const { return heights_; }
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& s);
  bool describe(const Vec3& scale, ShapeDesc& out, std::string& why) const override;

 private:
  std::vector<std::vector<float>> heights_;
  Vec3 size_{10.f, 1.f, 10.f};
  mutable std::shared_ptr<const HeightGrid> grid_;  // built once per scale and heights
  mutable Vec3 gridScale_{0.f};
};

}  // namespace hf
