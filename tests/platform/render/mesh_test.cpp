// The built-in meshes: sizes, unit normals, valid indices, closed solids wound outward.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/mesh.h"

namespace hf {
namespace {

// Runs the mesh builders through two tables of cases: closed solids, which must also enclose a
// known volume, and open surfaces, for which volume means nothing. Both tables feed the checks of
// size, normals, indices and winding, while the solids alone feed the volume check. Separate tests
// then cover what the tables can't express: slopes of height fields, the height lookup of a ground
// grid against the triangles it stands for, and the mesh library handing out one shared mesh per
// name.
constexpr float kPi = 3.14159265f;

// Signed volume by the divergence theorem: exact for a closed mesh, positive when wound outward.
float signedVolume(const MeshData& m) {
  double v = 0;
  // Adding 2 to the index, rather than taking 2 from the unsigned size, keeps an empty mesh from
  // wrapping around to a huge bound.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6. With a, b, c
    // on the unit X, Y and Z axes that is 1/6; swapping b and c makes it -1/6.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

struct MeshCase {
  const char* name;
  std::function<MeshData()> build;
  Vec3 min, max;
  float volume;     // of the ideal shape (solids)
  float tolerance;  // share of the volume a faceted mesh may miss
};

// Two fixtures with the same parameter type, so that surfaces can join the first suite without
// being measured for volume.
class MeshBuilders : public testing::TestWithParam<MeshCase> {};
class SolidMeshBuilders : public testing::TestWithParam<MeshCase> {};

TEST_P(MeshBuilders, HaveTheirSizeUnitNormalsAndValidIndices) {
  const MeshCase& c = GetParam();
  const MeshData m = c.build();
  ASSERT_FALSE(m.positions.empty());
  ASSERT_EQ(m.positions.size(), m.normals.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Fatal checks, so the test ends here on a bad index, before meshBounds reads the mesh.
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
  for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.f, 1e-4f);
  const MeshBounds b = meshBounds(m);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.min[k], c.min[k], 1e-4f) << c.name << " axis " << k;
    EXPECT_NEAR(b.max[k], c.max[k], 1e-4f) << c.name << " axis " << k;
  }
}

TEST_P(MeshBuilders, WindTrianglesCounterClockwiseAroundTheirNormals) {
  const MeshData m = GetParam().build();
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // The cross product points out of the counter-clockwise side. A triangle with no area gives
    // zero and fails the strict comparison too, so builders may not emit collapsed triangles, at a
    // pole for instance.
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    ASSERT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]), 0.f) << "triangle " << i / 3;
  }
}

TEST_P(SolidMeshBuilders, AreClosedAndEncloseTheirVolume) {
  const MeshCase& c = GetParam();
  const float v = signedVolume(c.build());
  EXPECT_GT(v, 0.f) << "wound inward";
  // The tolerance is relative: the ideal sphere holds about 0.524, so 6% lets its facets miss
  // about 0.031.
  EXPECT_NEAR(v, c.volume, c.volume * c.tolerance) << c.name;
}

// The lambdas call each builder without arguments where its default shape is wanted. The capsule
// is 2 tall: a cylinder of height 1 (0.785) plus two half spheres (0.524).
const MeshCase kSolids[] = {
    {"box", [] { return makeBox(); }, Vec3(-0.5f), Vec3(0.5f), 1.f, 1e-4f},
    {"long_box", [] { return makeBox({4, 1, 2}); }, {-2, -0.5f, -1}, {2, 0.5f, 1}, 8.f, 1e-4f},
    {"sphere", [] { return makeSphere(); }, Vec3(-0.5f), Vec3(0.5f), 4.f / 3.f * kPi * 0.125f, 0.06f},
    {"capsule", [] { return makeCapsule(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f},
     kPi * 0.25f * 1.f + 4.f / 3.f * kPi * 0.125f, 0.06f},
    {"cylinder", [] { return makeCylinder(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 2.f, 0.03f},
    {"cone", [] { return makeCone(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi * 0.25f / 3.f, 0.03f},
};
// The zero volume and tolerance are placeholders that the tests run on this table don't read.
const MeshCase kSurfaces[] = {
    {"plane", [] { return makePlane(); }, {-5, 0, -5}, {5, 0, 5}, 0.f, 0.f},
    {"height_field", [] { return makeHeightField({0, 1, 2, 0, 1, 2}, 3, 2, {4, 2}); }, {-2, 0, -1}, {2, 2, 1}, 0.f, 0.f},
};
// GoogleTest accepts only letters, digits and underscores here, and the names must be unique
// within a table.
std::string caseName(const testing::TestParamInfo<MeshCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Solids, MeshBuilders, testing::ValuesIn(kSolids), caseName);
INSTANTIATE_TEST_SUITE_P(Surfaces, MeshBuilders, testing::ValuesIn(kSurfaces), caseName);
INSTANTIATE_TEST_SUITE_P(Solids, SolidMeshBuilders, testing::ValuesIn(kSolids), caseName);

TEST(MeshBuilders, PlaneAndHeightFieldFaceUp) {
  for (const MeshData& m : {makePlane(10.f, 3), makeHeightField({0, 0.2f, 0, 0.1f, 0.3f, 0.1f, 0, 0.2f, 0}, 3, 3, {2, 2})})
    for (const Vec3& n : m.normals) EXPECT_GT(n.y, 0.5f);
}

TEST(MeshBuilders, HeightFieldNormalsLeanAwayFromTheSlope) {
  // Rising along +X: the surface tilts toward -X.
  const MeshData m = makeHeightField({0, 1, 2, 0, 1, 2}, 3, 2, {2, 1});
  // Three columns over a width of 2 are 1 apart and rise 1 each, so the normal is (-1, 1, 0) over
  // the square root of 2, at the border vertices as well.
  for (const Vec3& n : m.normals) EXPECT_NEAR(n.x, -1.f / std::sqrt(2.f), 1e-4f);
}

// The ground grid's height follows the triangles of the grid, split along one diagonal or the other.
TEST(GroundGrid, HeightsLieOnTheTrianglesOfEitherDiagonal) {
  GroundGrid g;
  g.columns = 2;
  g.rows = 2;
  g.origin = {10, 20};
  g.spacing = {2, 4};
  g.heights = {0, 1, 1, 4};  // (c, r): (0,0)=0, (1,0)=1, (0,1)=1, (1,1)=4
  struct Case {
    const char* where;
    float x, z;
    bool other;
    float want;
  } cases[] = {
      {"a corner", 10, 20, false, 0.f},       {"the far corner", 12, 24, false, 4.f},
      {"mid diagonal", 11, 22, false, 2.f},   {"mid diagonal", 11, 22, true, 1.f},
      {"near (1, 0)", 11.5f, 21, false, 1.5f}, {"near (1, 0)", 11.5f, 21, true, 1.f},
  };
  // At (11.5, 21) the point is 0.75 across the cell and 0.25 along it. Split from (0,0) to (1,1),
  // the height is 0.75 * 1 + 0.25 * 3 = 1.5; split the other way it is 0.75 + 0.25 = 1.
  for (const Case& c : cases) {
    g.otherDiagonal = c.other;
    const std::optional<float> h = g.heightAt(c.x, c.z);
    ASSERT_TRUE(h) << c.where;
    EXPECT_NEAR(*h, c.want, 1e-5f) << c.where << (c.other ? ", other diagonal" : "");
  }
  EXPECT_FALSE(g.heightAt(9.9f, 21));
  EXPECT_FALSE(g.heightAt(11, 24.1f));
  g.heights.pop_back();
  EXPECT_FALSE(g.heightAt(11, 22)) << "a short height list";
}

TEST(MeshBuilders, AHeightFieldCarriesTheGridOfItsTriangles) {
  const MeshData m = makeHeightField({0, 1, 2, 0, 3, 2}, 3, 2, {4, 2});
  ASSERT_TRUE(m.ground);
  // Every vertex lies on the grid's surface, and so does the middle of every triangle.
  for (const Vec3& p : m.positions) EXPECT_NEAR(*m.ground->heightAt(p.x, p.z), p.y, 1e-5f);
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    // Vertices agree with either diagonal; only a point inside a triangle tells them apart. No
    // cell of these heights is flat, so a grid split the wrong way would miss here.
    const Vec3 mid = (m.positions[m.indices[i]] + m.positions[m.indices[i + 1]] + m.positions[m.indices[i + 2]]) / 3.f;
    EXPECT_NEAR(*m.ground->heightAt(mid.x, mid.z), mid.y, 1e-5f);
  }
}

TEST(MeshBuilders, TooFewHeightsGiveAnEmptyMesh) {
  EXPECT_TRUE(makeHeightField({1, 2, 3}, 2, 2, {1, 1}).positions.empty());
  // Two heights do fill one column of two rows, but a single column has no cell to make triangles
  // from.
  EXPECT_TRUE(makeHeightField({1, 2}, 1, 2, {1, 1}).positions.empty());
}

TEST(MeshLibrary, BuildsEachPrimitiveOnceAndKnowsNoOthers) {
  MeshLibrary lib;
  for (const std::string& name : MeshLibrary::primitiveNames()) {
    auto first = lib.get(name);
    ASSERT_TRUE(first) << name;
    EXPECT_GT(first->triangleCount(), 0u) << name;
    // Compares the pointers, not the contents: a second build of the same shape would fail.
    EXPECT_EQ(first, lib.get(name)) << name;
  }
  EXPECT_EQ(lib.get("teapot"), nullptr);
}

TEST(MeshLibrary, TerrainStaysWithinItsHeightRange) {
  const MeshBounds b = meshBounds(*MeshLibrary().get("heightfield"));
  EXPECT_GE(b.min.y, 0.f);
  EXPECT_LE(b.max.y, 1.f);
  EXPECT_GT(b.size().y, 0.2f);  // hills, not flat
}

}  // namespace
}  // namespace hf
