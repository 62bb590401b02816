// The faceted ground: it is drawn where it collides, in chunks that take blob shadows, each facet one
// colour chosen by the kinds of its corners.
#include <gtest/gtest.h>

#include "level/level_objects_fixture.h"
#include "level/terrain.h"
#include "platform/physics/colliders.h"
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

// Adds nothing to the fixture; it only gives these tests a suite name of their own. Lands made at
// height 10 hang above the fixture's flat ground, so a ray from above meets the land first.
class TerrainTest : public LevelObjectsTest {};

TEST_F(TerrainTest, TheDrawnFacetsLieWhereTheGroundCollides) {
  SceneObject& land = make("Land", kLand, {-4, 10, -3});
  Terrain& t = *land.getComponent<Terrain>();
  EXPECT_EQ(t.chunkCount(), 4) << "2 x 2 cells a chunk over 4 x 3 cells";
  steps(1);
  // The samples start and step off the 2-unit grid, so they fall inside facets across the whole
  // land (x from -4 to 4, z from -3 to 3) and stop short of its rim, where a ray could miss.
  for (float x = -3.7f; x < 3.8f; x += 0.9f)
    for (float z = -2.6f; z < 2.9f; z += 0.7f) {
      float drawn = 0.f;
      ASSERT_TRUE(t.heightAt(x, z, drawn)) << x << ", " << z;
      RaycastHit hit;
      // Cast from y 30, above the highest ridge point at 10 + 3 = 13. The hit is compared with
      // heightAt at the same x and z, so a cell split along the other diagonal in one of the two
      // would show up as a gap.
      ASSERT_TRUE(Physics::raycast(engine, {x, 30, z}, {0, -1, 0}, 40.f, hit)) << x << ", " << z;
      EXPECT_NEAR(hit.point.y, drawn, 0.02f) << x << ", " << z;
    }
  float off = 0.f;
  // x = 5 is one past the land's edge at 4, so there is no height to give.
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
    // Three indices make a facet. A facet can have a flat colour only if its three corners carry
    // the same one, so corners are not shared between facets of different colours.
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Color c = m.colors[m.indices[i]];
      EXPECT_EQ(c, m.colors[m.indices[i + 1]]) << "one colour a facet";
      EXPECT_EQ(c, m.colors[m.indices[i + 2]]);
      // The facets of the first row of cells: those with two corners on the sandy row are sand.
      const float lowZ = std::min({m.positions[m.indices[i]].z, m.positions[m.indices[i + 1]].z, m.positions[m.indices[i + 2]].z});
      // Positions are in the land's own space, where the first row of heights lies at z = 0 and
      // the next at z = 2; below 0.1 therefore means a corner on the sandy row.
      const int onSand = (m.positions[m.indices[i]].z < 0.1f) + (m.positions[m.indices[i + 1]].z < 0.1f) +
                         (m.positions[m.indices[i + 2]].z < 0.1f);
      if (lowZ < 0.1f) {
        EXPECT_EQ(c, onSand >= 2 ? Color(1, 1, 0, 1) : Color(0, 1, 0, 1));
      }
      sand += c == Color(1, 1, 0, 1);
      grass += c == Color(0, 1, 0, 1);
      // Facing up, wound so.
      const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], d = m.positions[m.indices[i + 2]];
      // With y up, a positive y in the cross product means the corners run counterclockwise seen
      // from above: a (0,0,0), b (0,0,2), d (2,0,0) gives 2 * 2 = 4.
      EXPECT_GT(glm::cross(b - a, d - a).y, 0.f);
    }
  }
  EXPECT_EQ(sand, 4) << "in each cell of the first row, one facet has two sandy corners";
  // 4 x 3 cells of two facets each make 24. The other facet of each first-row cell has one sandy
  // corner against two of grass, so it counts as grass.
  EXPECT_EQ(grass, 24 - 4);
}

TEST_F(TerrainTest, WithoutHeightsItDrawsNothingAndSaysSo) {
  // The object must still be made: make() itself checks for that, so a missing collider is a
  // logged warning and not a failed load.
  make("Bare", R"({"name": "Bare", "components": [{"type": "Terrain"}]})");
  EXPECT_TRUE(engine.log().contains("Terrain on 'Bare' needs a HeightFieldCollider with heights"));
}

// A grid of rows x columns flat heights, as a scene file writes it.
std::string flatGrid(int rows, int columns) {
  // Rows and columns count heights, not cells, so a grid has one cell fewer each way: flatGrid(4,
  // 5) is 4 x 3 cells. The text has no line breaks, which the line number checked in the height
  // field test relies on.
  std::string row = "[";
  for (int c = 0; c < columns; ++c) row += c ? ",0" : "0";
  row += "]";
  std::string grid = "[";
  for (int r = 0; r < rows; ++r) grid += (r ? "," : "") + row;
  return grid + "]";
}

// Counts lines, where contains() would only tell whether there is one; this is how a warning given
// twice is caught.
int warningsHolding(const Log& log, const std::string& text) {
  int n = 0;
  for (const std::string& line : log.lines()) n += line.find(text) != std::string::npos;
  return n;
}

TEST_F(TerrainTest, ChunksBelowOneCellAreOneCellAndSaySoOnce) {
  for (const int asked : {0, -3}) {
    SCOPED_TRACE(asked);
    engine.log().clear();
    const std::string name = "Patch" + std::to_string(-asked);
    SceneObject& land = make(name, R"({"name": ")" + name + R"(", "components": [
      {"type": "HeightFieldCollider", "size": [8, 1, 6], "heights": )" + flatGrid(4, 5) + R"(},
      {"type": "Terrain", "chunkCells": )" + std::to_string(asked) + "}]}");
    EXPECT_EQ(land.getComponent<Terrain>()->chunkCount(), 12) << "one a cell";
    EXPECT_EQ(warningsHolding(engine.log(), "Terrain on '" + name + "': chunkCells " + std::to_string(asked) +
                                                " is below 1; chunks of 1 cell are made"),
              1);
  }
}

TEST_F(TerrainTest, SmallChunksOverALargeGroundAreMadeLargerSoTheChunksHaveABound) {
  SceneObject& land = make("Plain", R"({"name": "Plain", "components": [
    {"type": "HeightFieldCollider", "size": [200, 1, 200], "heights": )" + flatGrid(201, 201) + R"(},
    {"type": "Terrain", "chunkCells": 1}]})");
  Terrain& t = *land.getComponent<Terrain>();
  EXPECT_LE(t.chunkCount(), Terrain::kMaxChunks);
  // Chunks of 6 cells would make 34 x 34 = 1156, still too many; 7 cells make 29 x 29 = 841. The
  // lower bound fails if the chunks grow far beyond what is needed, as 10 cells would give only
  // 400.
  EXPECT_GT(t.chunkCount(), Terrain::kMaxChunks / 2);
  EXPECT_EQ(warningsHolding(engine.log(), "Terrain on 'Plain': chunks of 1 cells would be 40000 chunks, more than 1024; chunks of 7 cells are made"), 1);
  // Each chunk holds exactly its facets: six corners a cell, no room to spare.
  std::size_t corners = 0;
  for (const MeshRenderer* r : land.getComponentsInChildren<MeshRenderer>(true)) {
    const MeshData& m = *r->customMesh;
    // Holds only if the room is reserved for the exact count beforehand; a vector left to grow by
    // itself usually ends with spare capacity.
    EXPECT_EQ(m.positions.capacity(), m.positions.size());
    EXPECT_EQ(m.colors.capacity(), m.colors.size());
    corners += m.positions.size();
  }
  EXPECT_EQ(corners, 200u * 200u * 6u);
}

// A ground past the bound on cells is refused where the file says it, before any height is held.
TEST_F(TerrainTest, AHeightFieldPastItsBoundOnCellsIsRefusedWithItsFileAndLine) {
  // The grids and the 262144 in the messages below are written out for this bound, so they must
  // change along with it.
  ASSERT_EQ(HeightFieldCollider::kMaxCells, 512 * 512);
  struct Case {
    const char* what;
    std::string heights;
    bool refused;
  };
  // 513 x 513 heights are 512 x 512 = 262144 cells, just allowed; one more row makes 513 x 512 =
  // 262656. In the last case substr(1) drops the grid's opening bracket so that a row of two
  // heights can go in front: a count that took its width from the first row would see only 600
  // cells and let it through.
  const std::vector<Case> cases = {
      {"at the bound", flatGrid(513, 513), false},
      {"a row past it", flatGrid(514, 513), true},
      {"a short first row before long ones", "[[0,0]," + flatGrid(600, 600).substr(1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.log().clear();
    const std::string scene = "{\"objects\": [\n{\"name\": \"Far\"},\n{\"name\": \"Wide\", \"components\": [\n"
                              "  {\"type\": \"HeightFieldCollider\", \"size\": [500, 1, 500],\n   \"heights\": " +
                              c.heights + "}]}]}";
    engine.scenes().addSceneText("Wide", scene);
    std::string error;
    const bool loaded = engine.scenes().loadNow("Wide", &error);
    EXPECT_EQ(loaded, !c.refused) << error;
    if (c.refused) {
      EXPECT_NE(error.find(":5: "), std::string::npos) << error.substr(0, 300);
      EXPECT_NE(error.find("cells: more than the 262144 a height field may have"), std::string::npos) << error.substr(0, 300);
    }
  }
  // Set from code, the same bound holds.
  SceneObject& o = engine.createObject("Coded");
  auto* field = o.addComponent<HeightFieldCollider>();
  // 513 x 513 = 263169 cells. There is no file to name here, so the refusal shows as heights left
  // empty and a line in the log.
  field->setHeights(std::vector<std::vector<float>>(514, std::vector<float>(514, 0.f)));
  EXPECT_TRUE(field->heights().empty());
  EXPECT_TRUE(engine.log().contains("more than the 262144 a height field may have"));
}

}  // namespace
}  // namespace hf::test
