// Each collider shape's checks and its description for the physics world.
#include "platform/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/core/field_codecs.h"
#include "platform/physics/pose_sync.h"
#include "platform/physics/primitive_meshes.h"

namespace hf {

namespace {

// Checks the dimensions of each collider shape and turns them into the ShapeDesc that the physics
// world is built from. Setters that can refuse a value test it first: a bad one brings a warning
// and changes nothing, a good one is stored and followed by shapeChanged. Reflected fields are
// bound to the members themselves and pass no setter, which is why describe tests the stored
// values again and answers with a reason in why. It then tests them against the object's scale,
// and fills out only when both tests have passed.
bool positive(float v) { return std::isfinite(v) && v > 0.f; }
bool positive(const Vec3& v) { return positive(v.x) && positive(v.y) && positive(v.z); }
std::string text(const Vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
// Scales are compared by magnitude, so a mirrored (negative) axis counts as much as a positive
// one.
float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Every collider's shape sits at its centre, scaled with its object.
void place(ShapeDesc& out, const Vec3& center, const Vec3& scale) {
  // The centre keeps the sign of the scale: a centre of (1, 0, 0) at scale (-2, 1, 1) lands at
  // (-2, 0, 0).
  out.position = center * scale;
  out.rotation = Quat(1, 0, 0, 0);
}

}  // namespace

// ---- box -----------------------------------------------------------------------------------

void BoxCollider::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(const Vec3& s) {
  if (!positive(s)) {
    warn("size must be above zero on every axis, got " + text(s) + "; kept " + text(size_));
    return;
  }
  size_ = s;
  shapeChanged();
}

bool BoxCollider::describe(const Vec3& scale, ShapeDesc& out, std::string& why) const {
  // Size (2, 1, 4) at scale (-1, 2, 0.5) gives half extents (1, 1, 1).
  const Vec3 half = glm::abs(size_ * scale) * 0.5f;
  // The raw size needs its own test, because the absolute value above would let a negative size
  // pass as a good one.
  if (!positive(size_)) {
    why = "size must be above zero on every axis, got " + text(size_);
    return false;
  }
  // A zero scale on a single axis is enough to refuse a box.
  if (!positive(half)) {
    why = "its object's scale " + text(scale) + " leaves no volume";
    return false;
  }
  out.kind = ShapeKind::Box;
  out.halfExtents = half;
  place(out, center(), scale);
  return true;
}

// ---- sphere --------------------------------------------------------------------------------

void SphereCollider::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float r) {
  if (!positive(r)) {
    warn("radius must be above zero, got " + std::to_string(r) + "; kept " + std::to_string(radius_));
    return;
  }
  radius_ = r;
  shapeChanged();
}

bool SphereCollider::describe(const Vec3& scale, ShapeDesc& out, std::string& why) const {
  // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, -3, 2) becomes
  // 1.5. One or two flattened axes still leave a sphere; all three at zero do not.
  const float r = radius_ * std::max(maxAbs(scale.x, scale.y), std::fabs(scale.z));
  if (!positive(radius_)) {
    why = "radius must be above zero, got " + std::to_string(radius_);
    return false;
  }
  if (!positive(r)) {
    why = "its object's scale " + text(scale) + " leaves no volume";
    return false;
  }
  out.kind = ShapeKind::Sphere;
  out.radius = r;
  place(out, center(), scale);
  return true;
}

// ---- capsule -------------------------------------------------------------------------------

void CapsuleCollider::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("radius", &CapsuleCollider::radius_)
      .field("height", &CapsuleCollider::height_)
      .field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setRadius(float r) {
  if (!positive(r)) {
    warn("radius must be above zero, got " + std::to_string(r) + "; kept " + std::to_string(radius_));
    return;
  }
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (!positive(h)) {
    warn("height must be above zero, got " + std::to_string(h) + "; kept " + std::to_string(height_));
    return;
  }
  height_ = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) {
    warn("direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(axis));
    return;
  }
  direction_ = axis;
  shapeChanged();
}

bool CapsuleCollider::describe(const Vec3& scale, ShapeDesc& out, std::string& why) const {
  if (!positive(radius_) || !positive(height_)) {
    why = "radius and height must be above zero, got " + std::to_string(radius_) + " and " + std::to_string(height_);
    return false;
  }
  // This must come before the axis is used as an index into scale below, since a reflected field
  // can hold any integer.
  if (direction_ < 0 || direction_ > 2) {
    why = "direction must be 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(direction_);
    return false;
  }
  const int a = direction_;
  // The radius follows the larger of the two axes across the capsule, and the height only its own
  // axis. With direction 1 the two are Z and X.
  const float r = radius_ * maxAbs(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  const float h = height_ * std::fabs(scale[a]);
  if (!positive(r) || !positive(h)) {
    why = "its object's scale " + text(scale) + " leaves no volume";
    return false;
  }
  out.kind = ShapeKind::Capsule;
  out.radius = r;
  // Radius 0.5 and height 2 along Y at scale (2, 1, 3) give r = 1.5 and h = 2, so the height is
  // raised to 3.
  out.height = std::max(h, 2 * r);  // shorter than its width: a sphere
  out.axis = a;
  place(out, center(), scale);
  return true;
}

// ---- mesh ----------------------------------------------------------------------------------

void MeshCollider::reflect(Reflector& r) {
  Base::reflect(r);
  r.field("mesh", &MeshCollider::primitive_).field("convex", &MeshCollider::convex_);
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  // Each failed check overwrites this text, so the warning names the last problem found. Nothing
  // is moved out of the arguments until all the checks have passed.
  std::string problem;
  if (vertices.size() < 3 || indices.size() < 3 || indices.size() % 3 != 0) problem = "needs three indices a triangle";
  for (const Vec3& v : vertices)
    if (!pose::finite(v)) problem = "has a vertex that is not a finite point";
  for (std::uint32_t i : indices)
    if (i >= vertices.size()) problem = "has an index past its " + std::to_string(vertices.size()) + " vertices";
  if (!problem.empty()) {
    warn("the mesh set from code " + problem + "; the mesh was not changed");
    return;
  }
  // A new mesh is made instead of changing the old one, because a ShapeDesc filled earlier may
  // still share the old pointer.
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = std::move(vertices);
  mesh->indices = std::move(indices);
  mesh_ = std::move(mesh);
  shapeChanged();
}

void MeshCollider::setPrimitive(const std::string& name) {
  if (!primitiveMesh(name)) {
    warn("there is no primitive mesh named \"" + name + "\"");
    return;
  }
  primitive_ = name;
  // mesh() prefers a mesh set from code, so that one has to go before the named primitive can take
  // effect.
  mesh_.reset();
  shapeChanged();
}

void MeshCollider::setConvex(bool on) {
  convex_ = on;
  shapeChanged();
}

std::shared_ptr<const TriangleMesh> MeshCollider::mesh() const {
  // The result is null when no mesh was set from code and the name matches no primitive; describe
  // turns that into its refusal.
  return mesh_ ? mesh_ : primitiveMesh(primitive_);
}

bool MeshCollider::describe(const Vec3& scale, ShapeDesc& out, std::string& why) const {
  auto m = mesh();
  if (!m) {
    why = primitive_.empty() ? "has no mesh: set one from code or name a primitive"
                             : "there is no primitive mesh named \"" + primitive_ + "\"";
    return false;
  }
  // Only the product of the axes is tested, so mirrored scales pass. A zero on one axis fails, and
  // so does a uniform scale of 0.00001, whose product is about 1e-15.
  if (std::fabs(scale.x * scale.y * scale.z) < 1e-12f) {
    why = "its object's scale " + text(scale) + " flattens the mesh";
    return false;
  }
  out.kind = convex_ ? ShapeKind::ConvexMesh : ShapeKind::Mesh;
  out.mesh = std::move(m);
  // The vertices stay unscaled and the scale travels beside them, so objects of different sizes
  // can share one mesh.
  out.scale = scale;
  place(out, center(), scale);
  return true;
}

// ---- height field --------------------------------------------------------------------------

namespace {

// The cells of a grid of rows x columns heights, and the words that refuse it past the bound.
long long cellsOf(std::size_t rows, std::size_t columns) {
  // Three rows of four heights make 2 x 3 = 6 cells. Below two rows or columns the answer is 0,
  // which also keeps the unsigned subtraction from wrapping.
  return rows < 2 || columns < 2 ? 0 : static_cast<long long>(rows - 1) * static_cast<long long>(columns - 1);
}
std::string tooManyCells(std::size_t rows, std::size_t columns) {
  return "has " + std::to_string(rows) + " rows of " + std::to_string(columns) + " heights, " +
         std::to_string(cellsOf(rows, columns)) + " cells: more than the " + std::to_string(HeightFieldCollider::kMaxCells) +
         " a height field may have";
}

}  // namespace

void HeightFieldCollider::reflect(Reflector& r) {
  Base::reflect(r);
  // The size of the grid is checked before a single height is read: a file may not make it past the bound.
  r.info().fields.push_back(
      {"heights",
       [](Component& c, const FieldSource& src, std::string& error) {
         if (src.isArray() && src.size() >= 2) {
           std::size_t columns = 0;  // the longest row: a short first row must not hide a long one
           // The scan may stop after kMaxCells + 1 rows: a longer list is over the bound by its
           // row count alone, however short its rows are.
           for (std::size_t i = 0; i < src.size() && i <= static_cast<std::size_t>(kMaxCells); ++i)
             if (const auto row = src.at(i); row && row->isArray()) columns = std::max(columns, row->size());
           // Counting at least two columns gives each pair of rows one cell; otherwise a huge list
           // of empty or one-height rows would count as 0 cells and pass.
           if (cellsOf(src.size(), std::max<std::size_t>(columns, 2)) > kMaxCells) {
             error = "the grid " + tooManyCells(src.size(), columns);
             return false;
           }
         }
         return FieldCodec<std::vector<std::vector<float>>>::read(src, static_cast<HeightFieldCollider&>(c).heights_, error);
       },
       [](const Component& c, FieldSink& out) {
         FieldCodec<std::vector<std::vector<float>>>::write(static_cast<const HeightFieldCollider&>(c).heights_, out);
       }});
  r.field("size", &HeightFieldCollider::size_);
}

namespace {
// Returns an empty string for a usable grid. The bound is tested on the first row before the
// heights are walked, and the equal-length test then makes it hold for the whole grid.
std::string gridProblem(const std::vector<std::vector<float>>& rows) {
  if (rows.size() < 2) return "needs at least 2 rows of heights";
  if (cellsOf(rows.size(), rows[0].size()) > HeightFieldCollider::kMaxCells) return tooManyCells(rows.size(), rows[0].size());
  for (const auto& row : rows) {
    if (row.size() != rows[0].size()) return "has rows of different lengths";
    for (float h : row)
      if (!std::isfinite(h)) return "has a height that is not a finite number";
  }
  if (rows[0].size() < 2) return "needs at least 2 heights a row";
  return {};
}
}  // namespace

void HeightFieldCollider::setHeights(std::vector<std::vector<float>> rows) {
  if (std::string p = gridProblem(rows); !p.empty()) {
    warn("the grid " + p + "; the heights were not changed");
    return;
  }
  heights_ = std::move(rows);
  // describe compares only the scale with that of its kept grid, so new heights must drop the grid
  // here or the old ground would stay.
  grid_.reset();
  shapeChanged();
}

void HeightFieldCollider::setSize(const Vec3& s) {
  if (!positive(s)) {
    warn("size must be above zero on every axis, got " + text(s) + "; kept " + text(size_));
    return;
  }
  size_ = s;
  // The size is baked into the grid's spacing and heights, so the kept grid is stale after this
  // change too.
  grid_.reset();
  shapeChanged();
}

bool HeightFieldCollider::describe(const Vec3& scale, ShapeDesc& out, std::string& why) const {
  if (std::string p = gridProblem(heights_); !p.empty()) {
    why = "the grid " + p;
    return false;
  }
  // No absolute value is taken here, unlike the box: size (10, 1, 10) at scale (-1, 1, 1) gives
  // -10 along X and is refused.
  const Vec3 s = size_ * scale;
  if (!positive(size_) || !positive(s)) {
    why = "size " + text(size_) + " at scale " + text(scale) + " must be above zero on every axis";
    return false;
  }
  if (!grid_ || gridScale_ != scale) {
    // The grid is built aside and swapped in whole, since earlier descriptions may still hold the
    // previous one.
    auto g = std::make_shared<HeightGrid>();
    g->rows = static_cast<int>(heights_.size());
    g->columns = static_cast<int>(heights_[0].size());
    // Five columns over a width of 10 leave four gaps of 2.5. gridProblem has already ensured two
    // rows and two columns, so neither divisor is zero.
    g->spacingX = s.x / static_cast<float>(g->columns - 1);
    g->spacingZ = s.z / static_cast<float>(g->rows - 1);
    g->heights.reserve(static_cast<std::size_t>(g->rows * g->columns));
    // Heights are laid out row after row, so the sample at (row, column) sits at row * columns +
    // column.
    for (const auto& row : heights_)
      for (float h : row) g->heights.push_back(h * s.y);
    grid_ = std::move(g);
    gridScale_ = scale;
  }
  out.kind = ShapeKind::HeightField;
  out.grid = grid_;
  place(out, center(), scale);
  return true;
}

}  // namespace hf
