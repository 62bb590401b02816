// The faceted ground: it is drawn where it collides, in chunks that take blob shadows, each facet one
// colour chosen by the kinds of its corners.
#include <gtest/gtest.h>

#include "level/level_objects_fixture.h"
#include "level/terrain.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"

namespace hf::test {
namespace {

// 5 x 4 heights, 2 apart, from (-4, 0, -3): a ridge along the middle column, a sandy first row.
constexpr const char* kLand = R"({"name": "Land", "components": [
  {"type": "HeightFieldCollider", "size": [8, 1, 6], "heights": [[0, 0.5, 2, 0.5, 0], [0, 1, 3, 1, 0], [0, 0.5, 2, 0.4, 0], [0, 0, 1, 0, 0]]},
  {"type": "Terrain", "palette": "gs", "colors": [[0, 1, 0, 1], [1, 1, 0, 1]], "shade": 0, "chunkCells": 2,
   "kinds": ["sssss", "ggggg", "ggggg", "ggggg"]}]})";

class TerrainTest : public LevelObjectsTest {};

TEST_F(TerrainTest, TheDrawnFacetsLieWhereTheGroundCollides) {
  SceneObject& land = make("Land", kLand, {-4, 10, -3});
  Terrain& t = *land.getComponent<Terrain>();
  EXPECT_EQ(t.chunkCount(), 4) << "2 x 2 cells a chunk over 4 x 3 cells";
  steps(1);
  for (float x = -3.7f; x < 3.8f; x += 0.9f)
    for (float z = -2.6f; z < 2.9f; z += 0.7f) {
      float drawn = 0.f;
      ASSERT_TRUE(t.heightAt(x, z, drawn)) << x << ", " << z;
      RaycastHit hit;
      ASSERT_TRUE(Physics::raycast(engine, {x, 30, z}, {0, -1, 0}, 40.f, hit)) << x << ", " << z;
      EXPECT_NEAR(hit.point.y, drawn, 0.02f) << x << ", " << z;
    }
  float off = 0.f;
  EXPECT_FALSE(t.heightAt(5.f, 0.f, off));
}

TEST_F(TerrainTest, EachFacetTakesTheColourMostOfItsCornersShareAndTheChunksTakeShadows) {
  SceneObject& land = make("Land", kLand, {-4, 10, -3});
  std::vector<MeshRenderer*> chunks = land.getComponentsInChildren<MeshRenderer>(true);
  ASSERT_EQ(chunks.size(), 4u);
  int sand = 0, grass = 0;
  for (MeshRenderer* r : chunks) {
    ASSERT_TRUE(r->customMesh);
    const MeshData& m = *r->customMesh;
    ASSERT_TRUE(m.ground) << "blob shadows land on it";
    ASSERT_EQ(m.colors.size(), m.positions.size());
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Color c = m.colors[m.indices[i]];
      EXPECT_EQ(c, m.colors[m.indices[i + 1]]) << "one colour a facet";
      EXPECT_EQ(c, m.colors[m.indices[i + 2]]);
      // The facets of the first row of cells: those with two corners on the sandy row are sand.
      const float lowZ = std::min({m.positions[m.indices[i]].z, m.positions[m.indices[i + 1]].z, m.positions[m.indices[i + 2]].z});
      const int onSand = (m.positions[m.indices[i]].z < 0.1f) + (m.positions[m.indices[i + 1]].z < 0.1f) +
                         (m.positions[m.indices[i + 2]].z < 0.1f);
      if (lowZ < 0.1f) {
        EXPECT_EQ(c, onSand >= 2 ? Color(1, 1, 0, 1) : Color(0, 1, 0, 1));
      }
      sand += c == Color(1, 1, 0, 1);
      grass += c == Color(0, 1, 0, 1);
      // Facing up, wound so.
      const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], d = m.positions[m.indices[i + 2]];
      EXPECT_GT(glm::cross(b - a, d - a).y, 0.f);
    }
  }
  EXPECT_EQ(sand, 4) << "in each cell of the first row, one facet has two sandy corners";
  EXPECT_EQ(grass, 24 - 4);
}

TEST_F(TerrainTest, WithoutHeightsItDrawsNothingAndSaysSo) {
  make("Bare", R"({"name": "Bare", "components": [{"type": "Terrain"}]})");
  EXPECT_TRUE(engine.log().contains("Terrain on 'Bare' needs a HeightFieldCollider with heights"));
}

}  // namespace
}  // namespace hf::test
