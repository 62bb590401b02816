// Triangle meshes built in code: the built-in primitives and height fields. Pure data, no GPU; the
// renderer uploads them. Triangles wind counter-clockwise seen from outside (normals point out).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace hf {

// Ground made from a grid of heights, in the frame of the mesh it belongs to: blob shadows land on a
// mesh that carries one. Columns run along +X from origin.x, rows along +Z from origin.y; each cell is
// two triangles split along the diagonal from (c, r) to (c + 1, r + 1), or from (c + 1, r) to (c, r + 1)
// when `otherDiagonal` is set (as physics height fields split them).
struct GroundGrid {
  int columns = 0, rows = 0;
  Vec2 origin{0.f};   // x and z of the first height
  Vec2 spacing{1.f};  // between columns (x) and rows (z)
  std::vector<float> heights;  // row-major, rows along +Z
  bool otherDiagonal = false;

  // The height of the grid's triangles at (x, z); none outside the grid or for a short height list.
  std::optional<float> heightAt(float x, float z) const;
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position, unit length
  std::vector<std::uint32_t> indices;  // three per triangle
  // Optional: one colour per position, multiplying the renderer's colour (missing ones read as white).
  std::vector<Color> colors;
  // Optional: the mesh is ground from a grid of heights, and takes blob shadows.
  std::shared_ptr<const GroundGrid> ground;

  std::size_t triangleCount() const { return indices.size() / 3; }
};

struct MeshBounds {
  Vec3 min{0.f}, max{0.f};
  Vec3 size() const { return max - min; }
  Vec3 center() const { return (min + max) * 0.5f; }
};
MeshBounds meshBounds(const MeshData& m);

// The sizes are those of the built-in primitives: a unit box, a sphere of diameter 1, a capsule and
// a cylinder 2 tall and 1 wide, a cone 1 tall, a 10 x 10 plane facing +Y. All are centred on the origin
// except the plane and height fields, which lie on y = 0 (height fields rise above it).
MeshData makeBox(const Vec3& size = Vec3(1.f));
MeshData makeSphere(float radius = 0.5f, int segments = 20, int rings = 12);
MeshData makeCapsule(float radius = 0.5f, float height = 2.f, int segments = 20, int capRings = 5);
MeshData makeCylinder(float radius = 0.5f, float height = 2.f, int segments = 20);
MeshData makeCone(float radius = 0.5f, float height = 1.f, int segments = 20);
MeshData makePlane(float size = 10.f, int divisions = 1);
// A grid of `columns` x `rows` heights (row-major, rows along +Z) spread over `size` (x, z), centred
// on the origin. Fewer than 2 x 2 heights, or a short vector, gives an empty mesh.
MeshData makeHeightField(const std::vector<float>& heights, int columns, int rows, const Vec2& size);
// The heights of the built-in "heightfield" primitive: gentle hills over 10 x 10 units, at most 1 high.
float builtinTerrainHeight(float x, float z);

// How finely round primitives are faceted: all of it near the camera, less for things small on screen.
enum class MeshDetail { Full = 0, Reduced = 1, Minimal = 2 };

// The built-in primitives by name, built once per library and shared. Unknown names give null.
// Boxes, planes and the terrain look the same at every detail.
class MeshLibrary {
 public:
  static const std::vector<std::string>& primitiveNames();
  std::shared_ptr<const MeshData> get(std::string_view name, MeshDetail detail = MeshDetail::Full);

 private:
  std::unordered_map<std::string, std::shared_ptr<const MeshData>> meshes_[3];
};

}  // namespace hf
