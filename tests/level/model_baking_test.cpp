// Baking a still model: its plain parts become one mesh with their colours on its vertices, drawn by the
// model's object; glowing parts and parts that do more than draw stay; copies share their mesh.
#include <gtest/gtest.h>

#include <set>

#include "level/decorations.h"
#include "level/level_objects_fixture.h"
#include "level/model_baking.h"
#include "platform/render/mesh.h"
#include "platform/render/render_components.h"

namespace hf::test {
namespace {

// Each child is one case for the baker. Walls and Roof are plain; Flag is plain too but sits a
// level deeper, under Roof. Window is unlit, and Arrow is plain itself but hangs under Vane, whose
// csRotate turns it, so neither may be merged.
constexpr const char* kHut = R"({"name": "Hut", "components": [{"type": "BakeModel", "castShadows": true}], "children": [
  {"name": "Walls", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1]}]},
  {"name": "Roof", "position": [0, 2.5, 0], "components": [{"type": "MeshRenderer", "mesh": "cone", "color": [0, 0, 1, 1]}],
   "children": [{"name": "Flag", "position": [0, 1, 0], "scale": [0.1, 0.5, 0.1], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0, 1, 0, 1]}]}]},
  {"name": "Window", "position": [0, 1, 1.01], "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 1, 0, 1], "unlit": true}]},
  {"name": "Vane", "position": [0, 4, 0], "components": [{"type": "csRotate", "YRotateSpeed": 1}],
   "children": [{"name": "Arrow", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]}]})";

class BakeTest : public LevelObjectsTest {};

TEST_F(BakeTest, APlainModelBecomesOneMeshWithItsPartsColoursAndWhatDoesMoreStays) {
  SceneObject& hut = make("Hut", kHut, {10, 0, 10});
  // Read before any step, so baking has to be finished by the time make returns.
  EXPECT_EQ(hut.getComponent<BakeModel>()->bakedParts(), 3) << "walls, roof and the flag on it";
  MeshRenderer* own = hut.getComponent<MeshRenderer>();
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->customMesh);
  EXPECT_TRUE(own->castShadows);
  const MeshData& m = *own->customMesh;
  ASSERT_EQ(m.colors.size(), m.positions.size());
  // Many vertices share a colour, so the set leaves one entry per baked part. Had Window been
  // merged, its yellow {1, 1, 0} would be a fourth entry.
  std::set<std::tuple<float, float, float>> colours;
  for (const Color& c : m.colors) colours.insert({c.x, c.y, c.z});
  EXPECT_EQ(colours, (std::set<std::tuple<float, float, float>>{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}));
  // In the model's frame: the walls' box from 0 to 2 up, the flag at the roof's top.
  const MeshBounds b = meshBounds(m);
  EXPECT_NEAR(b.min.y, 0.f, 1e-4f);
  // Flag's centre is at 2.5 + 1 = 3.5 through its parent Roof, and half its 0.5 height brings the
  // top to 3.75. Dropping the parent's offset would lose that.
  EXPECT_NEAR(b.max.y, 3.75f, 1e-4f);
  // Walls is 2 wide about x = 0. The hut stands at x = 10, so vertices left in world space would
  // give 9 here.
  EXPECT_NEAR(b.min.x, -1.f, 1e-4f);
  steps(1);  // the parts' objects go at the end of the frame
  EXPECT_EQ(hut.findChild("Walls"), nullptr);
  EXPECT_EQ(hut.findChild("Roof"), nullptr);
  ASSERT_NE(hut.findChild("Window"), nullptr) << "it glows: drawn apart";
  EXPECT_TRUE(hut.findChild("Window")->getComponent<MeshRenderer>()->enabled());
  ASSERT_NE(hut.findChild("Vane/Arrow"), nullptr) << "it turns: drawn apart";
  EXPECT_TRUE(hut.findChild("Vane/Arrow")->getComponent<MeshRenderer>()->enabled());
}

TEST_F(BakeTest, CopiesOfOneModelShareTheirMeshAndAnotherModelHasItsOwn) {
  SceneObject& a = make("Hut", kHut, {10, 0, 10});
  SceneObject& b = *engine.instantiate(*engine.scenes().findTemplate("Hut"), Vec3(20, 0, 10));
  // Compares which mesh each renderer holds, not its contents: two equal but separate meshes would
  // fail.
  EXPECT_EQ(a.getComponent<MeshRenderer>()->customMesh, b.getComponent<MeshRenderer>()->customMesh);
  // Its one part repeats the hut's Walls in name, shape and colour, so a match on a part alone
  // must not make two models share.
  SceneObject& c = make("Shed", R"({"name": "Shed", "components": [{"type": "BakeModel"}], "children": [
    {"name": "Walls", "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1]}]}]})");
  EXPECT_NE(a.getComponent<MeshRenderer>()->customMesh, c.getComponent<MeshRenderer>()->customMesh);
  EXPECT_FALSE(c.getComponent<MeshRenderer>()->castShadows);
}

TEST_F(BakeTest, AMirroredPartKeepsItsFacesOutward) {
  SceneObject& m = make("Mirror", R"({"name": "Mirror", "components": [{"type": "BakeModel"}], "children": [
    {"name": "Slab", "scale": [-2, 1, 1], "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
  const MeshData& mesh = *m.getComponent<MeshRenderer>()->customMesh;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vec3 p0 = mesh.positions[mesh.indices[i]], p1 = mesh.positions[mesh.indices[i + 1]], p2 = mesh.positions[mesh.indices[i + 2]];
    // The winding must agree with the stored normal. Edges (1, 0, 0) and (0, 1, 0) cross to +Z,
    // but scaling X by -2 makes the first (-2, 0, 0) and the cross -Z, so a mirrored part needs
    // its index order reversed.
    const Vec3 face = glm::cross(p1 - p0, p2 - p0);
    EXPECT_GT(glm::dot(face, mesh.normals[mesh.indices[i]]), 0.f) << "triangle " << i / 3;
  }
}

}  // namespace
}  // namespace hf::test
