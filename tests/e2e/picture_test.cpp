// Draws a scene of each kind of thing through the real GL renderer in a hidden window and checks the
// picture: the sky, lit objects where they stand, their shadows, particles, 3D text and the UI.
// Needs a display (the suite runs under xvfb-run); without one the tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/engine_setup.h"
#include "backends/gl/gl_display.h"
#include "backends/gl/gl_flush_pacer.h"
#include "platform/core/log.h"
#include "platform/render/camera_math.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"
#include "support/source_tree.h"

namespace hf {
namespace {

constexpr int kWidth = 640, kHeight = 360;

// The demo look: ground, one primitive of each kind, a sun and a lamp, a camera, sparks, a sign and a
// canvas with a title and a bar.
// The picture tests draw the "Demo" scene from data/scenes/Demo.json.


bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Lends a renderer that outlives the engine: the tests of a suite share one window and GL context.
class BorrowedRenderer : public Renderer {
 public:
  explicit BorrowedRenderer(Renderer& r) : r_(r) {}
  std::string_view name() const override { return r_.name(); }
  Vec2 drawableSize() const override { return r_.drawableSize(); }
  void render(const FrameDesc& f) override { r_.render(f); }
  bool readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override { return r_.readPixels(rgba, w, h); }
  bool screenshot(const std::string& path) override { return r_.screenshot(path); }

 private:
  Renderer& r_;
};

// The scene drawn with `renderer`; the frame's pixels (RGBA, rows from the top) in `pixels`.
void drawScene(Engine& engine, std::unique_ptr<Renderer> renderer, RenderSystem*& render) {
  registerAllTypes();
  render = &engine.addSystem(std::make_unique<RenderSystem>(engine, std::move(renderer)));
  engine.addSystem(std::make_unique<UiSystem>(engine));
  std::string error;
  ASSERT_TRUE(engine.scenes().open(test::dataDir(), error)) << error;
  ASSERT_TRUE(engine.scenes().loadNow("Demo", &error)) << error;
}

WindowSettings pictureWindow(bool hidden) {
  WindowSettings window;
  window.width = kWidth;
  window.height = kHeight;
  window.hidden = hidden;
  return window;
}

class PictureTest : public test::EngineTest {
 protected:
  static void SetUpTestSuite() {
    if (!haveDisplay()) return;
    log_ = new Log();
    std::string error;
    shared_ = openRenderer(*log_, pictureWindow(true), error).release();
    if (!shared_) openError_ = new std::string(error);
  }
  static void TearDownTestSuite() {
    delete shared_;
    delete log_;
    delete openError_;
    shared_ = nullptr;
    log_ = nullptr;
    openError_ = nullptr;
  }

  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set); run the suite under xvfb-run";
    ASSERT_TRUE(shared_) << *openError_;
    drawScene(engine, std::make_unique<BorrowedRenderer>(*shared_), render);
    draw();
  }

  void draw() {
    engine.step(1.0 / 30.0);
    ASSERT_TRUE(render->renderer().readPixels(pixels, width, height));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
  }
  // The pixel at (x, y) counted from the lower left, as GL and the frame count them.
  Vec3 at(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1), py = std::clamp(static_cast<int>(y), 0, height - 1);
    const std::size_t i = (static_cast<std::size_t>(height - 1 - py) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(px)) * 4;
    return Vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.f;
  }
  Vec2 onScreen(const Vec3& world) const {
    const auto p = worldToScreen(render->frame().camera.viewProjection(), world, render->frame().screen);
    EXPECT_TRUE(p.has_value());
    return p ? Vec2(*p) : Vec2(-1.f);
  }
  const FrameLight& sun() const { return render->frame().lights.at(0); }
  // Albedo lit by the ambient and the sun, as the mesh shader lights a surface of normal `n`.
  Vec3 lit(const Vec3& albedo, const Vec3& n) const {
    const FrameDesc& f = render->frame();
    return albedo * (Vec3(f.ambient) + Vec3(sun().color) * std::max(glm::dot(n, -glm::normalize(sun().direction)), 0.f));
  }
  int countNear(const Vec4& box, const Vec3& color, float tolerance) const {
    int n = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.w); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.z); ++x)
        if (glm::length(at(static_cast<float>(x), static_cast<float>(y)) - color) < tolerance) ++n;
    return n;
  }

  RenderSystem* render = nullptr;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  static inline Log* log_ = nullptr;
  static inline Renderer* shared_ = nullptr;
  static inline std::string* openError_ = nullptr;
};

void expectColor(const Vec3& got, const Vec3& want, float tolerance, const char* what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

TEST_F(PictureTest, TheTopRowIsTheSkyOfEitherMaterial) {
  for (const char* material : {"SkyDay", "SkyDusk"}) {
    engine.scenes().renderSettings().skyMaterial = material;
    draw();
    SkyLook look;
    ASSERT_TRUE(skyLookFor(material, look));
    const FrameDesc& f = render->frame();
    for (float x : {5.f, 320.f, 630.f}) {
      const Vec2 pixel{x + 0.5f, kHeight - 0.5f};
      const Vec3 dir = screenRayDirection(f.camera.viewProjection(), pixel, f.screen);
      const Color want = skyColor(look, dir, -glm::normalize(sun().direction), false, f.fog.color);
      expectColor(at(x, kHeight - 1), Vec3(want), 3.f / 255.f, material);
    }
  }
}

TEST_F(PictureTest, ObjectsShowTheirLitColourWhereTheyStand) {
  // The crate's face toward the camera, straight on.
  expectColor(at(onScreen({0, 1, 0}).x, onScreen({0, 1, 0}).y), lit({0.8f, 0.25f, 0.2f}, {0, 0, -1}), 3.f / 255.f, "crate");
  // The ball where the ray through its projected centre meets it.
  const Vec3 centre{-2.2f, 1, 1}, eye = render->frame().camera.position;
  const Vec3 ray = glm::normalize(centre - eye);
  const float b = glm::dot(eye - centre, ray), c = glm::dot(eye - centre, eye - centre) - 0.25f;
  const Vec3 hit = eye + ray * (-b - std::sqrt(b * b - c));
  const Vec2 p = onScreen(centre);
  expectColor(at(p.x, p.y), lit({0.25f, 0.7f, 0.3f}, glm::normalize(hit - centre)), 0.04f, "ball");
  // The others are at least their own hue, not the sky.
  struct Hue {
    const char* name;
    Vec3 position;
    int channel;  // the strongest one
  };
  for (const Hue& h : {Hue{"pill", {3.2f, 1, 1}, 2}, Hue{"drum", {-4, 1, 3}, 0}, Hue{"hat", {1.2f, 1.8f, 2}, 0}}) {
    const Vec2 q = onScreen(h.position);
    const Vec3 got = at(q.x, q.y);
    for (int k = 0; k < 3; ++k)
      if (k != h.channel) {
        EXPECT_GT(got[h.channel], got[k] + 0.05f) << h.name << " channel " << k;
      }
  }
}

TEST_F(PictureTest, ALampLightsTheNearEndOfAWallWhoseMiddleIsOutOfItsReach) {
  // A wall across the view, a grid of corners every half metre (meshes are lit at their corners), its
  // middle 2 m from a lamp of range 1 that stands half a metre before its face: that end of the wall
  // is lit, though the wall's origin is out of the lamp's reach.
  auto grid = std::make_shared<MeshData>();
  constexpr int kColumns = 21, kRows = 7;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      grid->positions.push_back({-5.f + 0.5f * static_cast<float>(c), -1.5f + 0.5f * static_cast<float>(r), 0.f});
      grid->normals.push_back({0, 0, -1});
    }
  for (std::uint32_t r = 0; r + 1 < kRows; ++r)
    for (std::uint32_t c = 0; c + 1 < kColumns; ++c) {
      const std::uint32_t a = r * kColumns + c, b = a + 1, d = a + kColumns, e = d + 1;
      grid->indices.insert(grid->indices.end(), {a, d, b, b, d, e, a, b, d, b, e, d});  // both faces
    }
  SceneObject& wall = engine.createObject("Wall");
  wall.transform().setPosition({0, 2, -3.1f});
  auto* mr = wall.addComponent<MeshRenderer>();
  mr->customMesh = grid;
  mr->color = Color(0.6f, 0.6f, 0.6f, 1.f);
  mr->castShadows = false;
  SceneObject& lamp = engine.createObject("Near Lamp");
  lamp.transform().setPosition({-2, 2, -3.6f});
  auto* light = lamp.addComponent<Light>();
  light->type = LightType::Point;
  light->range = 1.f;
  draw();
  const Vec2 corner = onScreen({-2, 2, -3.1f});
  const Vec3 lamplit = at(corner.x, corner.y);
  light->setEnabled(false);
  draw();
  const Vec3 unlit = at(corner.x, corner.y);
  // The lamp adds a quarter of its light at the corner half its range away, straight on.
  EXPECT_NEAR(lamplit.x - unlit.x, 0.25f * 0.6f, 0.04f);
  EXPECT_NEAR(lamplit.z - unlit.z, 0.25f * 0.6f, 0.04f);
}

TEST_F(PictureTest, VertexColoursTintAMeshMadeInCode) {
  // A quad facing the camera in front of the crate: its left half's corners red, its right half's
  // blue, under a white unlit material; the vertex colour is what shows.
  auto quad = std::make_shared<MeshData>();
  const Vec3 n{0, 0, -1};
  for (const Vec3& p : {Vec3(-1, -0.5f, 0), Vec3(0, -0.5f, 0), Vec3(0, 0.5f, 0), Vec3(-1, 0.5f, 0),
                        Vec3(0, -0.5f, 0), Vec3(1, -0.5f, 0), Vec3(1, 0.5f, 0), Vec3(0, 0.5f, 0)}) {
    quad->positions.push_back(p);
    quad->normals.push_back(n);
    quad->colors.push_back(quad->positions.size() <= 4 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
  }
  quad->indices = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6, 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};  // both faces
  SceneObject& o = engine.createObject("Painted");
  o.transform().setPosition({0, 1, -1});
  auto* m = o.addComponent<MeshRenderer>();
  m->customMesh = quad;
  m->color = {1, 1, 1, 1};
  m->unlit = true;
  draw();
  expectColor(at(onScreen({-0.5f, 1, -1}).x, onScreen({-0.5f, 1, -1}).y), {1, 0, 0}, 3.f / 255.f, "the red half");
  expectColor(at(onScreen({0.5f, 1, -1}).x, onScreen({0.5f, 1, -1}).y), {0, 0, 1}, 3.f / 255.f, "the blue half");
  // The material's colour still multiplies.
  m->color = {0.5f, 0.5f, 0.5f, 1};
  draw();
  expectColor(at(onScreen({-0.5f, 1, -1}).x, onScreen({-0.5f, 1, -1}).y), {0.5f, 0, 0}, 3.f / 255.f, "half red");
}

TEST_F(PictureTest, ADisabledRendererIsNotDrawn) {
  // "Hidden" would stand between the camera and the crate.
  const Vec2 p = onScreen({0, 1, 0});
  expectColor(at(p.x, p.y), lit({0.8f, 0.25f, 0.2f}, {0, 0, -1}), 3.f / 255.f, "crate, not the hidden box");
  engine.find("Hidden")->getComponent<MeshRenderer>()->setEnabled(true);
  draw();
  EXPECT_GT(glm::length(at(p.x, p.y) - lit({0.8f, 0.25f, 0.2f}, {0, 0, -1})), 0.1f);
}

TEST_F(PictureTest, AFloatingConeCastsABlobShadowOnTheGround) {
  const FrameDesc& f = render->frame();
  const FrameShadow* hat = nullptr;
  for (const FrameShadow& s : f.shadows)
    if (s.center.x > 1.5f && s.center.z > 2.5f) hat = &s;  // the cone's falls behind and right of it
  ASSERT_NE(hat, nullptr);
  const Vec2 shade = onScreen(hat->center);
  const Vec2 open = onScreen(hat->center + Vec3(0, 0, -2.5f));  // bare ground nearer the camera
  const Vec3 ground = lit({0.4f, 0.6f, 0.3f}, {0, 1, 0});
  expectColor(at(open.x, open.y), ground, 3.f / 255.f, "open ground");
  EXPECT_LT(glm::length(at(shade.x, shade.y)), 0.75f * glm::length(ground));
}

TEST_F(PictureTest, ParticlesAndWorldTextAreDrawn) {
  const Vec2 sparks = onScreen({-1.2f, 3.2f, 1});
  expectColor(at(sparks.x, sparks.y), {0, 1, 1}, 0.05f, "sparks");
  const Vec2 sign = onScreen({3.4f, 3.3f, 3});
  EXPECT_GT(countNear({sign.x - 40, sign.y - 30, 80, 60}, {1, 0, 1}, 0.15f), 40);
}

TEST_F(PictureTest, TheUiIsDrawnOverTheScene) {
  // Canvas units are half pixels here (640 x 360 on a 1280 x 720 canvas).
  EXPECT_GT(countNear({10, kHeight - 50.f, 300, 40}, {1, 0.95f, 0}, 0.1f), 300) << "the title's letters";
  const Vec3 fill{0.9f, 0.1f, 0.6f};
  EXPECT_EQ(countNear({10, 10, 200, 15}, fill, 0.05f), 0) << "an empty bar has no fill";
  engine.find("Bar")->getComponent<ProgressBar>()->setValue(0.5f);
  draw();
  expectColor(at(40, 17), fill, 2.f / 255.f, "the filled half");
  EXPECT_GT(glm::length(at(150, 17) - fill), 0.3f) << "the empty half";
}

TEST_F(PictureTest, SeeThroughMeshesBlendOverWhatIsBehindThemFromFarToNear) {
  // Two half see-through boxes in front of the crate, the nearer made first: drawn far to near, and
  // neither hides what stands behind it.
  auto seeThrough = [&](const char* name, float z, const Color& c) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition({0, 1, z});
    o.transform().setLocalScale(Vec3(0.5f));
    MeshRenderer* m = o.addComponent<MeshRenderer>();
    m->color = c;
    m->unlit = true;
  };
  const Color nearColor{0.f, 1.f, 0.f, 0.5f}, farColor{0.f, 0.f, 1.f, 0.5f};
  seeThrough("Near Glass", -2.f, nearColor);
  seeThrough("Far Glass", -1.f, farColor);
  draw();
  const Vec3 crate = lit({0.8f, 0.25f, 0.2f}, {0, 0, -1});
  const Vec3 behindNear = 0.5f * Vec3(farColor) + 0.5f * crate;
  const Vec3 want = 0.5f * Vec3(nearColor) + 0.5f * behindNear;
  const Vec2 p = onScreen({0, 1, -2});
  expectColor(at(p.x, p.y), want, 4.f / 255.f, "both glasses over the crate");
  // Near to far would give another colour: the test tells the orders apart.
  const Vec3 wrong = 0.5f * Vec3(farColor) + 0.5f * (0.5f * Vec3(nearColor) + 0.5f * crate);
  EXPECT_GT(glm::length(want - wrong), 0.2f);
  // With the far glass off, the near one alone keeps half of the crate behind it.
  engine.find("Far Glass")->getComponent<MeshRenderer>()->setEnabled(false);
  draw();
  expectColor(at(p.x, p.y), 0.5f * Vec3(nearColor) + 0.5f * crate, 4.f / 255.f, "the near glass over the crate");
}

TEST_F(PictureTest, TheFlushPacerFlushesOnceEnoughIsSentAndTheLastFlushIsDone) {
  // On the suite's GL context, current since the frame drawn in SetUp.
  GlFlushPacer pacer;
  pacer.sent(GlFlushPacer::kMinTriangles - 1);
  EXPECT_EQ(pacer.flushes(), 0u) << "too little to be worth a flush";
  pacer.sent(1);
  EXPECT_EQ(pacer.flushes(), 1u) << "enough, and no flush before";
  glFinish();  // the last flush is done
  pacer.sent(GlFlushPacer::kMinTriangles);
  EXPECT_EQ(pacer.flushes(), 2u) << "enough again, the driver idle";
}

TEST_F(PictureTest, FogFadesTheDistanceAndTheHorizon) {
  RenderSettings& rs = engine.scenes().renderSettings();
  rs.fog = true;
  engine.find("Drum")->transform().setPosition({0, 1, 60});  // beyond the fog's end
  engine.find("Ground")->transform().setLocalScale({20, 1, 20});
  draw();
  const Vec2 far = onScreen({0, 1, 60});
  expectColor(at(far.x, far.y), Vec3(rs.fogColor), 3.f / 255.f, "far drum");
}

TEST_F(PictureTest, AScreenshotIsAPngOfTheLastFrame) {
  const std::string path = testing::TempDir() + "hornfield_picture.png";
  std::remove(path.c_str());
  ASSERT_TRUE(render->screenshot(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head(24);
  ASSERT_TRUE(in.read(reinterpret_cast<char*>(head.data()), 24));
  EXPECT_EQ(std::string(head.begin() + 1, head.begin() + 4), "PNG");
  auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
  EXPECT_EQ(be32(16), kWidth);
  EXPECT_EQ(be32(20), kHeight);
  std::remove(path.c_str());
}

TEST(PictureWindow, AVisibleWindowsLastFrameReadsTheSameAsAnOffScreenOne) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set); run the suite under xvfb-run";
  std::vector<std::uint8_t> picture[2];
  for (int visible = 0; visible < 2; ++visible) {
    Engine engine;
    std::string error;
    std::unique_ptr<Renderer> r = openRenderer(engine.log(), pictureWindow(!visible), error);
    ASSERT_TRUE(r) << error;
    RenderSystem* render = nullptr;
    drawScene(engine, std::move(r), render);
    engine.step(1.0 / 30.0);
    int w = 0, h = 0;
    ASSERT_TRUE(render->renderer().readPixels(picture[visible], w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }
  std::size_t differ = 0;
  for (std::size_t i = 0; i < picture[0].size(); ++i) differ += picture[0][i] != picture[1][i];
  EXPECT_EQ(differ, 0u);
}

TEST(PictureWithoutDisplay, AScreenshotFailsWithOneClearMessage) {
  if (haveDisplay()) GTEST_SKIP() << "a display is available";
  Engine engine;
  DisplayResult d = openDisplay(engine, {}, true);
  EXPECT_FALSE(d.renderer);
  EXPECT_NE(d.error.find("no display"), std::string::npos) << d.error;
}

}  // namespace
}  // namespace hf
