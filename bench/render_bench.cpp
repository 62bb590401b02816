// Frame time of the demo look at scale: 2,000 drawn objects (every primitive, lit, with blob shadows),
// particles, 3D texts and 200 UI widgets at 1280x720. Run it on a display, e.g. Mesa's software
// renderer under Xvfb:  xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render_bench
// Reports the median frame ("median_ms"); BM_FrameDescription is the CPU side alone (no GPU).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>

#include "backends/gl/gl_display.h"
#include "backends/headless/null_renderer.h"
#include "gameflow/game_skies.h"
#include "platform/core/engine.h"
#include "platform/render/render_components.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace hf {
namespace {

// The ground plane counts towards this total, so the loop in buildDemoLook makes kObjects - 1 =
// 1,999 things; lamps, particle emitters and signs come on top.
constexpr int kObjects = 2000;
constexpr int kWidgets = 200;

// Spins every object a little each frame, so the scene is not static.
class BenchSpin : public Component {
  HF_COMPONENT(BenchSpin, Component)
 public:
  static void reflect(Reflector&) {}
  // Scaling by delta time keeps the turning rate independent of the step length.
  void update() override { transform().rotate({0, 40.f * time().deltaTime(), 0}); }
};

// Both benchmarks build their scene here, so their figures describe the same content; a change to
// it shifts both and breaks comparison with earlier results.
void buildDemoLook(Engine& engine) {
  // Assigning replaces the whole registered set, so calling this again from the second benchmark
  // does not pile up entries.
  SkyLooks::registered() = gameSkyLooks();
  RenderSettings& rs = engine.scenes().renderSettings();
  rs.skyMaterial = "SkyDay";
  rs.fog = true;
  rs.fogStart = 30.f;
  rs.fogEnd = 140.f;

  SceneObject& cam = engine.createObject("Main Camera");
  cam.transform().setPosition({0, 14, -30});
  cam.transform().setEulerAngles({22, 0, 0});
  cam.addComponent<Camera>();
  SceneObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  sun.addComponent<Light>();
  for (int i = 0; i < 3; ++i) {
    SceneObject& lamp = engine.createObject("Lamp");
    lamp.transform().setPosition({-20.f + 20.f * static_cast<float>(i), 2, 10});
    auto* l = lamp.addComponent<Light>();
    l->type = LightType::Point;
    l->range = 12.f;
    l->color = {1, 0.8f, 0.5f, 1};
  }
  SceneObject& ground = engine.createObject("Ground");
  ground.transform().setLocalScale({12, 1, 12});
  auto* g = ground.addComponent<MeshRenderer>();
  g->mesh = "plane";
  g->color = {0.4f, 0.6f, 0.3f, 1};
  g->castShadows = false;

  const char* kinds[] = {"box", "sphere", "capsule", "cylinder", "cone"};
  Random& random = engine.random();
  for (int i = 0; i < kObjects - 1; ++i) {
    SceneObject& o = engine.createObject("Thing");
    // Fills rows of 50: i = 1998, the last, lands in column 48 of row 39, at x = 34.5 and z =
    // 80.8.
    const int col = i % 50, row = i / 50;
    o.transform().setPosition({-37.5f + 1.5f * static_cast<float>(col), 0.6f + random.range(0.f, 1.5f),
                               -5.f + 2.2f * static_cast<float>(row)});
    o.transform().setLocalScale(Vec3(0.8f));
    auto* m = o.addComponent<MeshRenderer>();
    m->mesh = kinds[i % 5];
    m->color = {random.range(0.2f, 1.f), random.range(0.2f, 1.f), random.range(0.2f, 1.f), 1};
    // A quarter of the things spin, 500 in all. As 4 and 5 share no factor, the spinners are
    // spread over all five primitives.
    if (i % 4 == 0) o.addComponent<BenchSpin>();
  }
  // At 60 particles a second living 1.5 s, each emitter levels off near 90, about 360 for the
  // four.
  for (int i = 0; i < 4; ++i) {
    SceneObject& fx = engine.createObject("Sparks");
    fx.transform().setPosition({-15.f + 10.f * static_cast<float>(i), 3, 5});
    auto* ps = fx.addComponent<ParticleSystem>();
    ps->emissionRate = 60.f;
    ps->lifetime = 1.5f;
    SceneObject& sign = engine.createObject("Sign");
    sign.transform().setPosition({-15.f + 10.f * static_cast<float>(i), 5, 0});
    sign.transform().setEulerAngles({0, 180, 0});
    sign.addComponent<TextMesh>()->text = "Sign " + std::to_string(i);
  }

  SceneObject& canvas = engine.createObject("HUD");
  canvas.addComponent<Canvas>();
  for (int i = 0; i < kWidgets; ++i) {
    SceneObject& w = engine.createObject("Widget", &canvas);
    // Ten columns and twenty rows: the last widget starts at (1145, 666) and, at 115 x 28, ends at
    // (1260, 694), inside 1280 x 720.
    const Vec2 at{20.f + 125.f * static_cast<float>(i % 10), 20.f + 34.f * static_cast<float>(i / 10)};
    UiElement* e = nullptr;
    // Every five widgets give two images, two labels and one bar, so 200 make 80, 80 and 40.
    if (i % 5 < 2) {
      auto* img = w.addComponent<Image>();
      img->sprite = i % 2 ? "rounded" : "";
      img->color = {0.1f, 0.1f, 0.2f, 0.5f};
      e = img;
    } else if (i % 5 < 4) {
      auto* label = w.addComponent<Label>();
      label->text = "SCORE : " + std::to_string(i * 37);
      label->fontSize = 18.f;
      e = label;
    } else {
      auto* bar = w.addComponent<ProgressBar>();
      // Only i ending in 4 or 9 gets here, so the bars show 0.4 or 0.9.
      bar->setValue(static_cast<float>(i % 10) / 10.f);
      e = bar;
    }
    // Every branch above has set e, so the shared layout fields can be written once through the
    // base pointer.
    e->anchor = {0, 0};
    e->pivot = {0, 0};
    e->size = {115, 28};
    e->offset = at;
  }
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper of
// the two middle values: index 100 of 200 samples. Empty input gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_DemoFrame(benchmark::State& state) {
  Engine engine;
  WindowSettings settings;
  // With vsync on, a frame would wait for the display and the time would show its refresh rate.
  settings.vsync = false;
  DisplayResult d = openDisplay(engine, settings, false);
  // Must come before the renderer is moved into RenderSystem below, which empties this pointer.
  if (!d.renderer) {
    state.SkipWithError(("no GL display: " + d.error).c_str());
    return;
  }
  if (d.window) engine.addSystem(std::move(d.window));
  engine.addSystem(std::make_unique<UiSystem>(engine));
  engine.addSystem(std::make_unique<RenderSystem>(engine, std::move(d.renderer)));
  buildDemoLook(engine);
  for (int i = 0; i < 10; ++i) engine.step(1.0 / 60.0);  // uploads, first layouts

  std::vector<double> ms;
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.step(1.0 / 60.0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // UseManualTime needs this set in every iteration; storing the sample afterwards stays out of
    // the reported time.
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000.0);
  }
  RenderSystem* rs = engine.system<RenderSystem>();
  state.counters["median_ms"] = median(ms);
  // CPU time of every thread (the software renderer's too) per frame: what the machine's load decides
  // the frame time from.
  state.counters["all_threads_cpu_ms"] =
      1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / static_cast<double>(ms.size());
  state.counters["meshes"] = static_cast<double>(rs->frame().items.size());
  double triangles = 0, vertices = 0;
  // Counts geometry per drawn item: a mesh shared by several items is added once for each of them.
  for (const FrameMesh& m : rs->frame().items) {
    triangles += static_cast<double>(rs->frame().meshes[m.mesh]->triangleCount());
    vertices += static_cast<double>(rs->frame().meshes[m.mesh]->positions.size());
  }
  state.counters["triangles"] = triangles;
  state.counters["vertices"] = vertices;
  state.counters["ui_commands"] = static_cast<double>(rs->frame().ui.size());
}
// The fixed 200 iterations also fix the number of samples behind the median.
BENCHMARK(BM_DemoFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_FrameDescription(benchmark::State& state) {
  Engine engine;
  engine.addSystem(std::make_unique<UiSystem>(engine));
  engine.addSystem(std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderer>(&engine.log())));
  buildDemoLook(engine);
  // One untimed step keeps first-frame work out of the loop.
  engine.step(1.0 / 60.0);
  for (auto _ : state) engine.step(1.0 / 60.0);
}
BENCHMARK(BM_FrameDescription)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hf

// Supplies main; passing --benchmark_filter=BM_FrameDescription runs the CPU side without opening
// a display.
BENCHMARK_MAIN();
