// The built-in primitive meshes and height fields, built from a few shapes: flat faces, surfaces of
// revolution and grids.
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace hf {

namespace {

// Builds the vertices, normals and triangles of the primitives, and reads heights back from grid
// ground. Round shapes sweep a profile through revolve, with disc closing their flat ends, while a
// plane is a height field of zeros. The builders append through addVertex and then addTriangle,
// which orders each triangle by its vertices' normals, so those vertices must already be in the
// mesh with outward normals. MeshLibrary::get builds a primitive when its name is first asked for
// at a detail, then shares the cached one.
constexpr float kPi = 3.14159265358979f;

// Returns the new vertex's index. The normal may have any length, as it is normalised here; one
// too short to divide by becomes axis::up, which keeps NaNs out of the mesh.
std::uint32_t addVertex(MeshData& m, const Vec3& p, const Vec3& n) {
  m.positions.push_back(p);
  const float len = glm::length(n);
  m.normals.push_back(len > 1e-8f ? n / len : axis::up);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound counter-clockwise around its vertices' normals; degenerate ones are dropped
// (the poles of a surface of revolution make some).
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(face, face) < 1e-14f) return;
  // A negative dot product means the corners run clockwise seen from outside, and swapping two of
  // them reverses that. Callers can therefore pass corners in either order.
  if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0.f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A ring of the profile of a surface of revolution around the Y axis.
struct ProfilePoint {
  float radius, y;
  float normalRadial, normalY;
};

// Appends one ring of `segments` vertices per profile point, then joins neighbouring rings with
// two triangles per quad. A sphere of 20 segments and 12 rings has 13 profile points, hence 260
// vertices. The indices start at `first`, so the mesh may already hold other parts.
void revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  const auto first = static_cast<std::uint32_t>(m.positions.size());
  for (const ProfilePoint& p : profile) {
    for (int j = 0; j < segments; ++j) {
      const float t = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const float c = std::cos(t), s = std::sin(t);
      addVertex(m, {p.radius * c, p.y, p.radius * s}, {p.normalRadial * c, p.normalY, p.normalRadial * s});
    }
  }
  const auto seg = static_cast<std::uint32_t>(segments);
  for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
    for (std::uint32_t j = 0; j < seg; ++j) {
      // The last column joins back to the first, so the surface closes without a second copy of
      // the seam's vertices.
      const std::uint32_t j1 = (j + 1) % seg;
      const std::uint32_t a = first + i * seg + j, b = first + i * seg + j1;
      const std::uint32_t c = first + (i + 1) * seg + j1, d = first + (i + 1) * seg + j;
      addTriangle(m, a, b, c);
      addTriangle(m, a, c, d);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void disc(MeshData& m, float radius, float y, float facing, int segments) {
  // The disc gets its own rim vertices even where a side wall already has some at the same place:
  // the normals differ, and sharing them would smooth away the hard edge.
  const std::uint32_t centre = addVertex(m, {0, y, 0}, {0, facing, 0});
  const auto first = static_cast<std::uint32_t>(m.positions.size());
  for (int j = 0; j < segments; ++j) {
    const float t = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
    addVertex(m, {radius * std::cos(t), y, radius * std::sin(t)}, {0, facing, 0});
  }
  const auto seg = static_cast<std::uint32_t>(segments);
  for (std::uint32_t j = 0; j < seg; ++j) addTriangle(m, centre, first + j, first + (j + 1) % seg);
}

int atLeast(int v, int min) { return v < min ? min : v; }

}  // namespace

MeshBounds meshBounds(const MeshData& m) {
  if (m.positions.empty()) return {};
  // Starting from the first vertex, not from zero, keeps the origin out of the box of a mesh that
  // lies away from it.
  MeshBounds b{m.positions[0], m.positions[0]};
  for (const Vec3& p : m.positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

// Each face has its own four vertices, 24 in all, so that its normal stays flat up to the edges.
MeshData makeBox(const Vec3& size) {
  MeshData m;
  const Vec3 h = size * 0.5f;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // u must not be parallel to n, or the cross product below would be zero; the Y faces therefore
    // take X instead of Y.
    const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 v = glm::cross(n, u);
    // The products are per component. For size (2, 4, 6), h is (1, 2, 3); the +Y face then has its
    // centre at (0, 2, 0), du (1, 0, 0) and dv (0, 0, -3).
    const Vec3 c = n * h;
    const Vec3 du = u * h, dv = v * h;
    const std::uint32_t a = addVertex(m, c - du - dv, n);
    const std::uint32_t b = addVertex(m, c + du - dv, n);
    const std::uint32_t cc = addVertex(m, c + du + dv, n);
    const std::uint32_t d = addVertex(m, c - du + dv, n);
    addTriangle(m, a, b, cc);
    addTriangle(m, a, cc, d);
  }
  return m;
}

MeshData makeSphere(float radius, int segments, int rings) {
  segments = atLeast(segments, 3);
  // With a single ring the profile would hold just the two poles and enclose nothing.
  rings = atLeast(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({radius * std::sin(phi), radius * std::cos(phi), std::sin(phi), std::cos(phi)});
  }
  MeshData m;
  revolve(m, profile, segments);
  return m;
}

MeshData makeCapsule(float radius, float height, int segments, int capRings) {
  segments = atLeast(segments, 3);
  capRings = atLeast(capRings, 1);
  const float half = std::max(height * 0.5f - radius, 0.f);  // a capsule shorter than 2r is a sphere
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= capRings; ++i) {  // top cap down to the equator
    const float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({radius * std::sin(phi), half + radius * std::cos(phi), std::sin(phi), std::cos(phi)});
  }
  // The equator is added a second time, now at -half, and the band between the two copies is the
  // straight side. When half is 0 the copies coincide and addTriangle drops that band.
  for (int i = 0; i <= capRings; ++i) {  // equator down to the bottom pole
    const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
    profile.push_back({radius * std::sin(phi), -half + radius * std::cos(phi), std::sin(phi), std::cos(phi)});
  }
  MeshData m;
  revolve(m, profile, segments);
  return m;
}

MeshData makeCylinder(float radius, float height, int segments) {
  segments = atLeast(segments, 3);
  const float h = height * 0.5f;
  MeshData m;
  revolve(m, {{radius, h, 1, 0}, {radius, -h, 1, 0}}, segments);
  disc(m, radius, h, 1.f, segments);
  disc(m, radius, -h, -1.f, segments);
  return m;
}

MeshData makeCone(float radius, float height, int segments) {
  segments = atLeast(segments, 3);
  const float h = height * 0.5f;
  // The side's normal is perpendicular to its slant. Radius 3 and height 4 give a slant of 5 and
  // the normal (0.8, 0.6), at right angles to the slant direction (3, -4). A cone of zero size
  // falls back to (1, 0) to avoid dividing by zero.
  const float slope = std::sqrt(height * height + radius * radius);
  const float nr = slope > 0 ? height / slope : 1.f, ny = slope > 0 ? radius / slope : 0.f;
  MeshData m;
  // The tip is a ring of radius 0: its vertices coincide but each keeps the normal of its own
  // direction, so the shading still turns around the tip.
  revolve(m, {{0, h, nr, ny}, {radius, -h, nr, ny}}, segments);
  disc(m, radius, -h, -1.f, segments);
  return m;
}

// N divisions need N + 1 heights a side, so 10 divisions make 121 vertices and 200 triangles.
// Going through makeHeightField also gives the plane a GroundGrid, so it takes blob shadows.
MeshData makePlane(float size, int divisions) {
  divisions = atLeast(divisions, 1);
  std::vector<float> flat(static_cast<std::size_t>((divisions + 1) * (divisions + 1)), 0.f);
  return makeHeightField(flat, divisions + 1, divisions + 1, {size, size});
}

MeshData makeHeightField(const std::vector<float>& heights, int columns, int rows, const Vec2& size) {
  MeshData m;
  if (columns < 2 || rows < 2 || heights.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    return m;
  const float dx = size.x / static_cast<float>(columns - 1), dz = size.y / static_cast<float>(rows - 1);
  auto at = [&](int c, int r) {
    c = std::clamp(c, 0, columns - 1);
    r = std::clamp(r, 0, rows - 1);
    return heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const Vec3 p{-0.5f * size.x + static_cast<float>(c) * dx, at(c, r), -0.5f * size.y + static_cast<float>(r) * dz};
      // Central differences; one-sided at the edges.
      const float slopeX = (at(c + 1, r) - at(c - 1, r)) / (dx * static_cast<float>(std::min(c + 1, columns - 1) - std::max(c - 1, 0)));
      // The divisor counts the cells really spanned after clamping: two inside the grid, one at an
      // edge.
      const float slopeZ = (at(c, r + 1) - at(c, r - 1)) / (dz * static_cast<float>(std::min(r + 1, rows - 1) - std::max(r - 1, 0)));
      // A surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz); addVertex normalises it.
      addVertex(m, p, {-slopeX, 1.f, -slopeZ});
    }
  }
  const auto cols = static_cast<std::uint32_t>(columns);
  for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rows); ++r) {
    for (std::uint32_t c = 0; c + 1 < cols; ++c) {
      // Both triangles share the diagonal a to e, from (c, r) to (c + 1, r + 1).
      // GroundGrid::heightAt assumes this split while otherDiagonal is false, so the two must
      // change together.
      const std::uint32_t a = r * cols + c, b = a + 1, d = a + cols, e = d + 1;
      addTriangle(m, a, b, e);
      addTriangle(m, a, e, d);
    }
  }
  auto ground = std::make_shared<GroundGrid>();
  ground->columns = columns;
  ground->rows = rows;
  ground->origin = {-0.5f * size.x, -0.5f * size.y};
  ground->spacing = {dx, dz};
  // The input may be longer than the grid; the surplus is not copied.
  ground->heights.assign(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(columns) * rows);
  m.ground = std::move(ground);
  return m;
}

std::optional<float> GroundGrid::heightAt(float x, float z) const {
  if (columns < 2 || rows < 2 || spacing.x <= 0.f || spacing.y <= 0.f ||
      heights.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
    return std::nullopt;
  const float u = (x - origin.x) / spacing.x, v = (z - origin.y) / spacing.y;
  // Written as a negated "inside" test so that a NaN coordinate also gives no height.
  if (!(u >= 0.f && v >= 0.f && u <= static_cast<float>(columns - 1) && v <= static_cast<float>(rows - 1)))
    return std::nullopt;
  // A point on the far edge belongs to the last cell. With 41 columns, u = 40 gives c = 39 and fu
  // = 1, so the corner at c + 1 stays inside the list.
  const int c = std::min(static_cast<int>(u), columns - 2), r = std::min(static_cast<int>(v), rows - 2);
  const float fu = u - static_cast<float>(c), fv = v - static_cast<float>(r);
  auto h = [&](int dc, int dr) {
    return heights[static_cast<std::size_t>(r + dr) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c + dc)];
  };
  const float h00 = h(0, 0), h10 = h(1, 0), h01 = h(0, 1), h11 = h(1, 1);
  if (!otherDiagonal) {  // triangles (00, 10, 11) and (00, 11, 01)
    // Walks along X from 00 to 10, then along Z to 11. With h00 = 0, h10 = 1, h11 = 3, fu = 0.75
    // and fv = 0.25 the height is 0.75 + 0.25 * 2 = 1.25.
    if (fu >= fv) return h00 + fu * (h10 - h00) + fv * (h11 - h10);
    return h00 + fv * (h01 - h00) + fu * (h11 - h01);
  }
  // Triangles (00, 10, 01) and (10, 11, 01).
  if (fu + fv <= 1.f) return h00 + fu * (h10 - h00) + fv * (h01 - h00);
  // Measured back from corner 11: at fu = 1, fv = 0 this gives exactly h10.
  return h11 + (1.f - fu) * (h01 - h11) + (1.f - fv) * (h10 - h11);
}

float builtinTerrainHeight(float x, float z) {
  // The two waves add at most 0.25 each way, so the sum already lies in 0..1 and the clamp catches
  // only rounding.
  const float h = 0.5f + 0.25f * std::sin(x * 0.9f) * std::cos(z * 0.7f) + 0.25f * std::sin((x + z) * 0.45f);
  return std::clamp(h, 0.f, 1.f);
}

const std::vector<std::string>& MeshLibrary::primitiveNames() {
  static const std::vector<std::string> names = {"box", "sphere", "capsule", "cylinder", "cone", "plane", "heightfield"};
  return names;
}

// Each detail has its own map. Below Full, a name that is not a round shape is looked up again at
// Full and the same pointer is stored here too, so boxes, planes and terrain exist once. An
// unknown name is not cached at Full, but its null is at the lower details.
std::shared_ptr<const MeshData> MeshLibrary::get(std::string_view name, MeshDetail detail) {
  auto& cache = meshes_[static_cast<int>(detail)];
  if (auto it = cache.find(std::string(name)); it != cache.end()) return it->second;
  // Facets around (and rings along) the round primitives at each detail.
  constexpr int kSegments[3] = {20, 10, 6}, kRings[3] = {12, 6, 4}, kCapRings[3] = {5, 2, 1};
  const int d = static_cast<int>(detail);
  MeshData m;
  if (name == "sphere") m = makeSphere(0.5f, kSegments[d], kRings[d]);
  else if (name == "capsule") m = makeCapsule(0.5f, 2.f, kSegments[d], kCapRings[d]);
  else if (name == "cylinder") m = makeCylinder(0.5f, 2.f, kSegments[d]);
  else if (name == "cone") m = makeCone(0.5f, 1.f, kSegments[d]);
  else if (detail != MeshDetail::Full) return cache.emplace(std::string(name), get(name)).first->second;
  else if (name == "box") m = makeBox();
  else if (name == "plane") m = makePlane(10.f, 10);
  else if (name == "heightfield") {
    // 41 samples over 10 units lie 0.25 apart. They are taken at the positions where
    // makeHeightField puts its vertices, so the mesh matches builtinTerrainHeight at each vertex.
    constexpr int n = 41;
    std::vector<float> heights;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        heights.push_back(builtinTerrainHeight(-5.f + 10.f * static_cast<float>(c) / (n - 1), -5.f + 10.f * static_cast<float>(r) / (n - 1)));
    m = makeHeightField(heights, n, n, {10.f, 10.f});
  } else {
    return nullptr;
  }
  auto shared = std::make_shared<const MeshData>(std::move(m));
  cache.emplace(std::string(name), shared);
  return shared;
}

}  // namespace hf
