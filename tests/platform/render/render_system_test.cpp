// What the render system puts in a frame: the camera that draws, the meshes, lights, texts, particles
// and blob shadows of active, enabled components, and the scene's sky and fog.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/camera_math.h"
#include "platform/render/render_components.h"
#include "render_fixture.h"

namespace hf {
namespace {

// Checks what the render system writes into its frame description for small scenes built in code.
// A test places components with `add` and `mesh`, calls `frame()`, which steps the engine once,
// and reads items, lights, texts, particles or shadows from the description that comes back by
// reference. The checks need no window, since the renderer behind the system is a null one that
// counts. The blob shadow tests build on the same helpers with a fixed sun and ground, and the
// last test uses its own engine to cover a renderer that wants no frames.
class RenderSystemTest : public test::RenderTest {
 protected:
  // Makes a new object on every call, even for a name already in use, and places it before the
  // component is added. The reference stays good until that object is destroyed.
  template <class T>
  T& add(const char* name, Vec3 position = Vec3(0.f)) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    return *o.addComponent<T>();
  }
  // Only the mesh name is set. Colour, lighting and shadow casting keep their defaults, and the
  // shadow tests count on a default box casting a shadow.
  MeshRenderer& mesh(const char* name, const char* kind, Vec3 position = Vec3(0.f)) {
    auto& m = add<MeshRenderer>(name, position);
    m.mesh = kind;
    return m;
  }
};

TEST_F(RenderSystemTest, TheEnabledCameraWithTheHighestDepthDraws) {
  auto& low = add<Camera>("Low", {0, 1, 0});
  auto& high = add<Camera>("High", {0, 5, -10});
  auto& off = add<Camera>("Off", {9, 9, 9});
  auto& hidden = add<Camera>("Hidden", {7, 7, 7});
  // The two cameras that must not draw have the greatest depths, 5 and 9, so a choice made by
  // depth alone would pick one of them instead of High at 2.
  low.depth = 0;
  high.depth = 2;
  off.depth = 5;
  off.setEnabled(false);
  hidden.depth = 9;
  hidden.object().setActive(false);
  const FrameDesc& f = frame();
  ASSERT_TRUE(f.camera.present);
  EXPECT_EQ(f.camera.position, Vec3(0, 5, -10));
  // The quaternion is in w, x, y, z order, so this is the identity: the camera was moved but not
  // turned.
  EXPECT_EQ(f.camera.view, cameraViewMatrix({0, 5, -10}, Quat(1, 0, 0, 0)));
  EXPECT_EQ(render->activeCamera(), &high);
  // The choice is made again for the next frame. With High off, Low at depth 0 is the only camera
  // left that is enabled and active.
  high.setEnabled(false);
  EXPECT_EQ(frame().camera.position, Vec3(0, 1, 0));
}

TEST_F(RenderSystemTest, WithoutACameraOnlyTheBackgroundAndUiAreDrawn) {
  mesh("Box", "box");
  EXPECT_FALSE(frame().camera.present);
  // With no camera to project through, the result is an empty optional, so callers have to test it
  // before use.
  EXPECT_FALSE(render->worldToScreenPoint({0, 0, 5}).has_value());
}

TEST_F(RenderSystemTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
  add<Camera>("Cam");
  mesh("A", "box");
  mesh("B", "sphere").setEnabled(false);
  mesh("C", "cone").object().setActive(false);
  SceneObject& parent = engine.createObject("Parent");
  SceneObject& child = engine.createObject("Child", &parent);
  // The child keeps the default mesh name and still yields an item, which makes it the second of
  // the two counted below, next to A.
  child.addComponent<MeshRenderer>();
  EXPECT_EQ(frame().items.size(), 2u);
  // Only the parent is switched off. The child's own flag is untouched, yet it drops out because
  // an object counts as active only when those above it are too, so the count goes from 2 to 1.
  parent.setActive(false);
  EXPECT_EQ(frame().items.size(), 1u);
}

TEST_F(RenderSystemTest, MeshesAreSharedByNameAndCustomMeshesWin) {
  add<Camera>("Cam");
  mesh("A", "box");
  mesh("B", "box");
  mesh("C", "sphere");
  auto& custom = mesh("D", "box");
  custom.customMesh = std::make_shared<const MeshData>(makeCone());
  const FrameDesc& f = frame();
  ASSERT_EQ(f.items.size(), 4u);
  // Four items need three meshes: one shared by A and B, the sphere, and D's custom cone. An item
  // holds an index into `f.meshes`, not a mesh of its own.
  ASSERT_EQ(f.meshes.size(), 3u);
  EXPECT_EQ(f.items[0].mesh, f.items[1].mesh);
  EXPECT_EQ(f.meshes[f.items[0].mesh], render->meshes().get("box"));
  // D also names "box", so this shows that the custom pointer is taken before the name is looked
  // up.
  EXPECT_EQ(f.meshes[f.items[3].mesh], custom.customMesh);
}

TEST_F(RenderSystemTest, AnUnknownMeshIsReportedOnceAndSkipped) {
  add<Camera>("Cam");
  mesh("Pot", "teapot");
  mesh("Another pot", "teapot");
  // Two renderers over three frames meet the missing name six times, and still one line may be
  // logged.
  frames(3);
  EXPECT_TRUE(render->frame().items.empty());
  int reports = 0;
  // Each comparison adds 0 or 1, so this counts the log lines that mention the name.
  for (const std::string& line : engine.log().lines()) reports += line.find("teapot") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

TEST_F(RenderSystemTest, ItemsCarryTheirTransformColourAndLightingFlag) {
  add<Camera>("Cam");
  auto& m = mesh("Box", "box", {1, 2, 3});
  m.color = {0.1f, 0.2f, 0.3f, 1.f};
  m.unlit = true;
  m.object().transform().setLocalScale({2, 2, 2});
  const FrameDesc& f = frame();
  ASSERT_EQ(f.items.size(), 1u);
  // Compared exactly, with no tolerance: the item must hold the very matrix the transform reports,
  // scale included.
  EXPECT_EQ(f.items[0].model, m.transform().localToWorld());
  EXPECT_EQ(f.items[0].color, m.color);
  EXPECT_TRUE(f.items[0].unlit);
}

TEST_F(RenderSystemTest, LightsSkyFogAndAmbientComeFromTheScene) {
  add<Camera>("Cam");
  auto& sun = add<Light>("Sun");
  sun.color = {1, 0.5f, 0.25f, 1};
  sun.intensity = 2.f;
  // An unturned light shines along +Z. A pitch of 90 degrees turns that to -Y, which the direction
  // check below relies on.
  sun.transform().setEulerAngles({90, 0, 0});
  auto& lamp = add<Light>("Lamp", {0, 3, 0});
  lamp.type = LightType::Point;
  lamp.range = 7.f;
  RenderSettings& rs = engine.scenes().renderSettings();
  rs.skyMaterial = "SkyDusk";
  rs.fog = true;
  rs.fogStart = 5.f;
  rs.ambient = {0.2f, 0.2f, 0.2f, 1};
  const FrameDesc& f = frame();
  ASSERT_EQ(f.lights.size(), 2u);
  EXPECT_TRUE(f.lights[0].directional);
  EXPECT_NEAR(f.lights[0].direction.y, -1.f, 1e-5f);  // pitched 90: shining straight down
  // The intensity is already multiplied into the colour: (1, 0.5, 0.25) times 2 gives (2, 1, 0.5).
  EXPECT_EQ(Vec3(f.lights[0].color), Vec3(2, 1, 0.5f));
  EXPECT_FALSE(f.lights[1].directional);
  EXPECT_EQ(f.lights[1].position, Vec3(0, 3, 0));
  EXPECT_EQ(f.lights[1].range, 7.f);
  SkyLook dusk;
  // The expected horizon is looked up by name instead of written out, so the colours of the sky
  // can be changed without touching this test.
  ASSERT_TRUE(skyLookFor("SkyDusk", dusk));
  EXPECT_TRUE(f.sky.gradient);
  EXPECT_EQ(f.sky.horizon, dusk.horizon);
  EXPECT_TRUE(f.fog.on);
  EXPECT_EQ(f.fog.start, 5.f);
  EXPECT_EQ(f.ambient, rs.ambient);
}

TEST_F(RenderSystemTest, AnUnknownSkyFallsBackToTheCameraBackgroundWithOneWarning) {
  add<Camera>("Cam");
  engine.scenes().renderSettings().skyMaterial = "SkyMars";
  // Two frames with the same unknown name, so a warning given per frame would be counted twice.
  frames(2);
  EXPECT_FALSE(render->frame().sky.gradient);
  EXPECT_EQ(engine.log().count("render: no sky material named \"SkyMars\"; using the camera's background"), 1);
}

TEST(SkyLooks, DayAndDuskDifferAndTheirGradientRunsFromHorizonToZenith) {
  SkyLook day, dusk;
  ASSERT_TRUE(skyLookFor("SkyDay", day));
  ASSERT_TRUE(skyLookFor("SkyDusk", dusk));
  EXPECT_NE(day.horizon, dusk.horizon);
  // A zero vector as the sun direction means no sun, so these checks see the bare gradient. The
  // last check compares the same direction, 45 degrees up, with and without a sun there, so that
  // any difference comes from the sun alone.
  const Vec3 none{0.f};
  EXPECT_EQ(Vec3(skyColor(day, {0, 1, 0}, none, false, {})), Vec3(day.zenith));
  EXPECT_EQ(Vec3(skyColor(day, {1, 0, 0}, none, false, {})), Vec3(day.horizon));
  EXPECT_EQ(Vec3(skyColor(day, {0, -1, 0}, none, false, {})), Vec3(day.ground));
  // Fog takes over the horizon but leaves the zenith.
  const Color fog{0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(Vec3(skyColor(day, {1, 0, 0}, none, true, fog)), Vec3(0.5f));
  EXPECT_EQ(Vec3(skyColor(day, {0, 1, 0}, none, true, fog)), Vec3(day.zenith));
  // The sun brightens its part of the sky.
  EXPECT_GT(skyColor(day, {0, 0.7071f, 0.7071f}, {0, 0.7071f, 0.7071f}, false, {}).x,
            skyColor(day, {0, 0.7071f, 0.7071f}, none, false, {}).x);
}

TEST_F(RenderSystemTest, TextsAndParticlesAreCollected) {
  add<Camera>("Cam");
  auto& sign = add<TextMesh>("Sign", {0, 2, 4});
  sign.text = "Hello";
  sign.characterSize = 0.5f;
  sign.color = {1, 0, 0, 1};
  add<TextMesh>("Blank");  // no text: nothing to draw
  auto& off = add<TextMesh>("Off");
  off.text = "hidden";
  off.setEnabled(false);
  SceneObject& fx = engine.createObject("Sparks");
  // Kept inactive while the fields are set, so the burst of 4 goes off with these values once the
  // object is activated. With a rate of 0 nothing is added later, and the count stays at exactly
  // 4.
  fx.setActive(false);
  auto* ps = fx.addComponent<ParticleSystem>();
  ps->burst = 4;
  ps->emissionRate = 0;
  ps->lifetime = 1.f;
  ps->startColor = {1, 1, 1, 1};
  ps->endColor = {0, 0, 0, 0};
  fx.setActive(true);
  engine.step(0.5);
  // Read straight from the render system, because the fixture's `frame()` would step the engine
  // again and age the particles.
  const FrameDesc& f = render->frame();
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_EQ(f.texts[0].text, "Hello");
  EXPECT_EQ(f.texts[0].lineHeight, 2.f);
  EXPECT_EQ(f.texts[0].model, sign.transform().localToWorld());
  ASSERT_EQ(f.particles.size(), 4u);
  // The colour runs evenly from start to end: a quarter of the way from 1 to 0 is 0.75.
  EXPECT_NEAR(f.particles[0].color.x, 0.75f, 1e-3f);  // 0.25 s into a 1 s life (the first frame is capped)
  EXPECT_EQ(f.particles[0].size, ps->startSize);
}

// Blob shadows under shadow-casting meshes on the ground.
class BlobShadows : public RenderSystemTest {
 protected:
  // The unscaled plane is 10 wide, so this ground covers -5 to 5 in x and z at height 1. It casts
  // no shadow itself, which is why one box gives a count of 1.
  void SetUp() override {
    add<Camera>("Cam", {0, 5, -10});
    sun = &add<Light>("Sun");
    sun->transform().setEulerAngles({90, 0, 0});  // straight down
    ground = &mesh("Ground", "plane", {0, 1, 0});
  }

 public:
  // Public because the lambdas in the table of cases reach these through a plain `BlobShadows&`.
  // C++ does not let a derived test class use protected members of its base that way.
  Light* sun = nullptr;
  MeshRenderer* ground = nullptr;
};

TEST_F(BlobShadows, LieOnTheGroundUnderTheirCaster) {
  auto& box = mesh("Box", "box", {2, 3, 1});
  const FrameDesc& f = frame();
  ASSERT_EQ(f.shadows.size(), 1u);
  EXPECT_NEAR(f.shadows[0].center.x, 2.f, 1e-4f);
  EXPECT_NEAR(f.shadows[0].center.z, 1.f, 1e-4f);
  // The ground's height of 1 plus the 0.02 by which a shadow is lifted off it.
  EXPECT_NEAR(f.shadows[0].center.y, 1.02f, 1e-4f);
  EXPECT_NEAR(f.shadows[0].radius, 0.55f, 1e-4f);
  // Higher up, the shadow is fainter.
  const float near = f.shadows[0].strength;
  // The box goes from 2 to 5 units above the ground.
  box.transform().setPosition({2, 6, 1});
  EXPECT_LT(frame().shadows[0].strength, near);
}

TEST_F(BlobShadows, FallAlongASlantedSun) {
  sun->transform().setEulerAngles({45, 0, 0});  // shining down and toward +Z
  mesh("Box", "box", {0, 3, 0});
  const FrameDesc& f = frame();
  ASSERT_EQ(f.shadows.size(), 1u);
  // At this angle the light moves one unit along +Z for each unit it falls, so a box at z = 0 and
  // 2 units up has its shadow at z = 2.
  EXPECT_NEAR(f.shadows[0].center.z, 2.f, 1e-3f);  // 2 above the ground at 45 degrees
}

// The grounds are kept from frame to frame while none of them moves: a moving caster finds the ground
// where it is, and one that moves with the ground finds it at its new height.
TEST_F(BlobShadows, FindTheGroundAgainOnceItMoves) {
  auto& box = mesh("Box", "box", {2, 3, 1});
  ASSERT_EQ(frame().shadows.size(), 1u);
  // Only the caster moves here, so grounds kept from the frame before still have to give the right
  // answer.
  box.transform().setPosition({-2, 3, 1});
  ASSERT_EQ(frame().shadows.size(), 1u);
  EXPECT_NEAR(frame().shadows[0].center.x, -2.f, 1e-4f);
  EXPECT_NEAR(frame().shadows[0].center.y, 1.02f, 1e-4f);
  // Ground and box both rise by 1, so the gap between them stays 2. A ground remembered from
  // before would leave the shadow at 1.02 instead of 2.02.
  ground->transform().setPosition({0, 2, 0});
  box.transform().setPosition({-2, 4, 1});
  const FrameDesc& f = frame();
  ASSERT_EQ(f.shadows.size(), 1u);
  EXPECT_NEAR(f.shadows[0].center.y, 2.02f, 1e-4f);
}

// One way to lose a shadow. `change` gets the fixture and the caster and alters a single thing,
// and `why` is printed if the check fails.
struct NoShadowCase {
  const char* why;
  std::function<void(BlobShadows&, MeshRenderer&)> change;
};

TEST_F(BlobShadows, AreNotCastWhenTheyShouldNotBe) {
  // The two position cases depend on the ground from `SetUp`: x = 20 is past its edge at 5, and y
  // = -2 is under its height of 1.
  const NoShadowCase cases[] = {
      {"the caster does not cast", [](BlobShadows&, MeshRenderer& m) { m.castShadows = false; }},
      {"the light casts none", [](BlobShadows& t, MeshRenderer&) { t.sun->shadows = false; }},
      {"no ground below", [](BlobShadows&, MeshRenderer& m) { m.transform().setPosition({20, 3, 0}); }},
      {"below the ground", [](BlobShadows&, MeshRenderer& m) { m.transform().setPosition({0, -2, 0}); }},
      {"unlit", [](BlobShadows&, MeshRenderer& m) { m.unlit = true; }},
  };
  for (const NoShadowCase& c : cases) {
    auto& box = mesh("Box", "box", {0, 3, 0});
    // Put back on each round because one case turns it off. The check that follows proves there is
    // a shadow to lose before the change is made.
    sun->shadows = true;
    ASSERT_EQ(frame().shadows.size(), 1u) << c.why;
    c.change(*this, box);
    EXPECT_TRUE(frame().shadows.empty()) << c.why;
    // The old box has to go before the next round. Left in place, the one from the light's case
    // would cast again as soon as the sun's shadows are back on, and the count would be 2.
    engine.destroyImmediate(box.object());
  }
}

TEST_F(BlobShadows, FollowTheTerrainHeight) {
  ground->mesh = "heightfield";
  // At the origin, world and terrain coordinates agree, so the expected height can be asked for at
  // the box's own x and z. The sun shines straight down and shifts nothing.
  ground->transform().setPosition({0, 0, 0});
  mesh("Box", "box", {1.5f, 4, -2});
  const FrameDesc& f = frame();
  ASSERT_EQ(f.shadows.size(), 1u);
  EXPECT_NEAR(f.shadows[0].center.y, builtinTerrainHeight(1.5f, -2.f) + 0.02f, 1e-4f);
}

TEST_F(BlobShadows, LandOnGroundMadeInCodeFromAGridOfHeights) {
  // The flat ground also lies under the box, so it is switched off to leave the new land as the
  // only ground.
  ground->object().setActive(false);
  auto grid = std::make_shared<GroundGrid>();
  grid->columns = grid->rows = 3;
  grid->spacing = {5, 5};
  // The 2 is the fifth of nine values, column 1 and row 1, which a spacing of 5 puts at (5, 5)
  // from the grid's corner.
  grid->heights = {0, 0, 0, 0, 2, 0, 0, 0, 0};  // a bump in the middle
  grid->otherDiagonal = true;
  auto data = std::make_shared<MeshData>(makeHeightField(grid->heights, 3, 3, {10, 10}));
  data->ground = grid;
  MeshRenderer& land = mesh("Land", "box", {-3, 1, -3});  // the grid starts at the object's origin
  land.customMesh = data;
  // Relative to the land's origin at (-3, 1, -3) the box is at (5, 5), right over the bump. The
  // shadow's height is 1 for the object, 2 for the bump and 0.02 of lift: 3.02.
  mesh("Box", "box", {2, 6, 2});
  const FrameDesc& f = frame();
  ASSERT_EQ(f.shadows.size(), 1u);
  EXPECT_NEAR(f.shadows[0].center.y, 1.f + *grid->heightAt(5, 5) + 0.02f, 1e-4f);
  EXPECT_NEAR(f.shadows[0].center.y, 3.02f, 1e-4f);
}

// Many grounds side by side, each at its own height, over one wide low ground: a shadow lies on the
// highest ground whose area holds its caster's centre, on a shared edge as well as inside a ground.
TEST_F(BlobShadows, LieOnTheHighestOfManyGroundsSideBySide) {
  SceneObject* cam = engine.find("Cam");
  cam->transform().setPosition({0, 90, 0});
  cam->transform().setEulerAngles({90, 0, 0});  // looking straight down over all of them
  ground->transform().setPosition({0, 0, 0});
  ground->transform().setLocalScale({5, 1, 5});  // 50 wide, under everything
  // Gives each of the 16 tiles its own height, from 1 to 4.75, so a shadow's height tells which
  // tile it landed on. All are above the wide ground at 0 and below the boxes at 10.
  auto tileHeight = [](int i, int j) { return 1.f + static_cast<float>(i) + 0.25f * static_cast<float>(j); };
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) mesh("Tile", "plane", {-15.f + 10.f * i, tileHeight(i, j), -15.f + 10.f * j});
  struct Case {
    float x, z, groundY;
  };
  // Tile i spans x from -20 + 10i to -10 + 10i, and j does the same in z. So x = -10 is shared by
  // tiles 0 and 1, at heights 1 and 2, and the answer is 2. At (0, 0) the highest of the four is
  // tile (2, 2), at 3.5.
  const Case cases[] = {
      {-15, -15, tileHeight(0, 0)}, {15, 15, tileHeight(3, 3)},  {-5, 5, tileHeight(1, 2)},
      {12, -18, tileHeight(3, 0)},  {-10, -15, tileHeight(1, 0)},  // on the edge of two: the higher
      {0, 0, tileHeight(2, 2)},                                     // where four meet
      {22, 0, 0.f},                 {0, -23, 0.f},                  // off the tiles, on the wide ground
  };
  std::vector<MeshRenderer*> boxes;
  for (const Case& c : cases) boxes.push_back(&mesh("Box", "box", {c.x, 10, c.z}));
  const FrameDesc& f = frame();
  ASSERT_EQ(f.shadows.size(), std::size(cases));
  // Shadow k is matched with case k, which needs the shadows to come in the order the boxes were
  // made. The size check above keeps the index in range.
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_NEAR(f.shadows[k].center.x, cases[k].x, 1e-3f) << k;
    EXPECT_NEAR(f.shadows[k].center.z, cases[k].z, 1e-3f) << k;
    EXPECT_NEAR(f.shadows[k].center.y, cases[k].groundY + 0.02f, 1e-3f) << k;
  }
}

TEST_F(RenderSystemTest, WorldToScreenUsesTheDrawingCamera) {
  add<Camera>("Cam", {0, 0, -5});
  const auto p = render->worldToScreenPoint({0, 0, 0});
  ASSERT_TRUE(p);
  // The origin is straight ahead of the camera, so it lands in the middle of a 1280 by 720 screen.
  // The z that comes back is the distance ahead, 5.
  EXPECT_NEAR(p->x, 640.f, 0.5f);
  EXPECT_NEAR(p->y, 360.f, 0.5f);
  EXPECT_NEAR(p->z, 5.f, 1e-3f);
}

TEST_F(RenderSystemTest, TheNullRendererCountsWhatEachFrameDrawsAndHasNoScreenshots) {
  add<Camera>("Cam");
  mesh("A", "box");
  mesh("B", "box");
  add<Light>("Sun");
  frames(3);
  EXPECT_EQ(null->frames(), 3);
  // The frame count adds up over the run, while `last()` covers one frame: 2, not 6. It counts
  // drawn items, so two boxes of the same mesh are still 2.
  EXPECT_EQ(null->last().meshes, 2u);
  EXPECT_EQ(null->last().lights, 1u);
  EXPECT_FALSE(render->screenshot("/tmp/never.png"));
  EXPECT_TRUE(engine.log().contains("screenshot: /tmp/never.png not written"));
}

// A renderer that draws nothing (the headless game's) is given no frame: nothing is described for it.
TEST(RenderSystemForNoDrawing, DescribesNoFrame) {
  Engine engine;
  // The final `false` is what makes this renderer take no frames. The fixture builds one that
  // does, so this test sets up its own engine.
  auto r = std::make_unique<NullRenderer>(&engine.log(), Vec2(1280.f, 720.f), "headless", false);
  // Taken before the move, after which the render system owns the renderer.
  NullRenderer* null = r.get();
  RenderSystem& render = engine.addSystem(std::make_unique<RenderSystem>(engine, std::move(r)));
  engine.createObject("Cam").addComponent<Camera>();
  engine.createObject("Box").addComponent<MeshRenderer>();
  engine.createObject("Sun").addComponent<Light>();
  for (int i = 0; i < 3; ++i) engine.step(1.0 / 30);
  EXPECT_EQ(null->frames(), 0);
  EXPECT_TRUE(render.frame().items.empty());
  EXPECT_TRUE(render.frame().lights.empty());
  EXPECT_NE(render.activeCamera(), nullptr);  // what the game asks of it still answers
}

}  // namespace
}  // namespace hf
