// The frame of the level with each course as shipped, the way the game runs it: every system the game
// adds (input, UI, Bullet physics, tweens, silent audio, the render system, device, ads), every prop,
// enemy, critter and the HUD, the creature standing at its start with a game running.
//   BM_CourseFrame/1, /2          without drawing: the display "frames", whose null renderer is handed
//                                 every frame, so the scene, lights, shadows, culling and the UI are
//                                 collected as for GL; only the GL renderer's own work is left out.
//                                 Goals: at most 0.15 ms (course one) and 0.20 ms (course two).
//                                 On one pinned core of a quiet machine, old and new builds side by
//                                 side: 191-205 -> 134-144 us and 222-240 -> 159-170 us (world matrices
//                                 made straight from the local values and counted, still colliders
//                                 passed by, unchanged bounds left in Bullet's tree, poses worked out
//                                 once a step, hidden meshes left out as they are collected, shadows
//                                 placed over their own grounds only, fewer allocations, capsules met
//                                 with the ground's triangles directly, idle health and resting bars
//                                 out of the per-frame calls). The critters counter is their mean
//                                 number over the timed frames.
//   BM_CourseFrameStress/1, /2    the same with ten times the enemies (each on its own patrol) and ten
//                                 times the critters. Goal: at most 8 ms a frame.
//   BM_CourseFrameDrawn/1, /2     drawn at 1280x720 in a hidden window, at the start and in the village,
//                                 frames back to back (no pacing, no swap to a shown window: the game's
//                                 shown, paced frames cost more); run on a display, e.g. Mesa's
//                                 software GL under Xvfb:
//                                   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/course_frame_bench
//                                 Reports the median frame ("median_ms"). Goal: at most 16 ms.
//   BM_CourseFrameShown/1, /2     as a player sees them: a shown window, paced as the game paces its
//                                 frames, the swap timed apart from the drawing. Goal: course one at
//                                 most 12 ms with llvmpipe on two threads (LP_NUM_THREADS=2).
// Why a shown frame cost about twice a drawn one: llvmpipe shades vertices and sorts triangles into screen
// tiles on the thread that makes the GL calls ("draw_ms"), but fills the tiles on its own threads only once
// the work is flushed, and the swap ("present_ms") waits for that. Timed pass by pass (a glFinish after
// each) at course one's start: 46,000 solid triangles (17,000 of them the ground, one per cell facet) took
// 6.6 ms to send and 5.4 ms more to fill (0.8 to 1.0 million fragments passed the depth test for 0.92
// million pixels: drawn near to far, little overdraw), the sky 1.0 ms (a full-screen triangle tested
// against the depth of pixels nearly all covered), the colour and depth clear 0.6 ms, the UI 0.9 ms, the
// rest 0.8 ms; the solid meshes were flushed only once all were sent, so all of the filling came after the
// sending. Now the mesh pass flushes every few thousand triangles whenever llvmpipe has finished the last
// piece (GlFlushPacer: a busy rasteriser is never handed more flushes, so back-to-back frames,
// BM_CourseFrameDrawn, cost what they did), a sky clears only the depth, fog is mixed in at the vertex (one
// interpolated colour per pixel) and each draw gets only the point lights that reach it. Medians of 3 to 5
// runs, before and after side by side on cores 6-9 of a machine shared with other builds (load 3 to 6),
// three sessions: course one 13.8-14.4 -> 9.1-10.5 ms (present 7.2-7.6 -> 2.6-3.1; draw 6.7-6.9 -> 6.5-7.4,
// as the rasteriser now runs beside it), course two 12.9-13.7 -> 8.8-10.2 ms; the drawn frames unchanged
// within the noise (start / village, course one 6.3 / 5.3 -> 6.5 / 5.3 ms, course two 6.0 / 5.2 -> 5.6 /
// 5.0 ms). What is left is mostly llvmpipe's own: sending 46,000 triangles, filling the screen once, and
// the sky's depth test over the whole screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/backend_table.h"
#include "app/command_line.h"
#include "app/engine_setup.h"
#include "app/statics.h"
#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "level/critters.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_system.h"

namespace hf {
namespace {

constexpr double kFrame = 1.0 / 30;
const char* const kCourseChoice[] = {"", "Level1", "Level2"};
const char* const kCourseFile[] = {"", "CourseOne", "CourseTwo"};

struct CourseRun {
  Engine engine;

  CourseRun(int course, const std::string& display) {
    registerAllTypes();
    resetGameStatics();
    engine.log().setKeepLines(false);
    CommandLine options;
    options.headless = display == "frames";
    BackendNames names;
    names.display = display;
    names.audio = "null";
    names.device = "recording";
    names.physics = "bullet";
    if (SetupResult r = addSystems(engine, options, names); !r.ok) throw std::runtime_error(r.error);
    std::string error;
    if (!engine.scenes().open(std::string(HF_SOURCE_DIR) + "/data", error)) throw std::runtime_error(error);
    engine.prefs().setString("CourseSelected", kCourseChoice[course]);
    engine.prefs().setInt("AdsConsent", 0);  // answered before: no question over the level
    if (!engine.scenes().loadNow("BuildLevel1", &error)) throw std::runtime_error(error);
  }

  // Ten times the course's enemies, each copy on its own patrol beside the original's, and ten times
  // the critters its spawners keep alive.
  void crowd(int course) {
    std::ifstream in(std::string(HF_SOURCE_DIR) + "/data/templates/" + kCourseFile[course] + ".json");
    const nlohmann::json data = nlohmann::json::parse(in);
    nlohmann::json enemies = nlohmann::json::array();
    int critters = 0;
    std::vector<std::pair<const Template*, Vec3>> nests;
    for (const auto& group : data["children"]) {
      if (group["name"] == "Enemies") {
        for (const auto& enemy : group["children"])
          for (int k = 1; k < 10; ++k) {
            nlohmann::json copy = enemy;
            copy["position"][0] = copy["position"][0].get<float>() + 2.5f * static_cast<float>(k % 2 ? k : -k);
            copy["position"][1] = copy["position"][1].get<float>() + 0.3f;
            enemies.push_back(copy);
          }
      }
      if (group["name"] == "Critters")
        for (const auto& nest : group["children"]) {
          const auto& spawner = nest["components"][0];
          const int n = spawner["maxAlive"].get<int>() * 10;
          const Vec3 at{nest["position"][0].get<float>(), nest["position"][1].get<float>(), nest["position"][2].get<float>()};
          for (const auto& kind : spawner["critters"])
            for (int i = 0; i < n / static_cast<int>(spawner["critters"].size()); ++i) {
              nests.emplace_back(engine.scenes().findTemplate(kind.get<std::string>()), at);
              ++critters;
            }
        }
    }
    std::string error;
    const nlohmann::json crowd = {{"name", "Crowd"}, {"children", enemies}};
    const Template* t = engine.scenes().addTemplateText("Crowd", crowd.dump(), error);
    if (!t || !engine.instantiate(*t, Vec3(0.f))) throw std::runtime_error("the crowd: " + error);
    for (std::size_t i = 0; i < nests.size(); ++i) {
      const float a = static_cast<float>(i) * 2.3999632f, r = 1.f + 0.4f * static_cast<float>(i % 12);
      if (nests[i].first) engine.instantiate(*nests[i].first, nests[i].second + Vec3(std::cos(a) * r, 0.f, std::sin(a) * r));
    }
    // Critters die of age: they live long enough for any run here.
    for (CritterBehavior* c : engine.findObjectsOfType<CritterBehavior>()) c->lifeTime = 1e6f;
    (void)critters;
  }

  // Started, the creature kept alive and the time bar full, everything settled.
  void play() {
    engine.step(kFrame);
    GameManager::unlimitedTime = true;
    GameManager::Instance->StartGame();
    engine.find("Player")->getComponent<Health>()->healthSlider = nullptr;
    for (int i = 0; i < 90; ++i) engine.step(kFrame);
  }
};

void frames(benchmark::State& state, bool crowded) {
  const int course = static_cast<int>(state.range(0));
  CourseRun run(course, "frames");
  if (crowded) run.crowd(course);
  run.play();
  // Critters live and die (course one keeps 10 to 15, over about 45 s): their number is looked at every
  // 10 s of the timed frames, with the clock stopped, and the mean is reported.
  double critters = 0;
  int looks = 0;
  long long frame = 0;
  auto look = [&] {
    critters += static_cast<double>(run.engine.findObjectsOfType<CritterBehavior>().size());
    ++looks;
  };
  for (auto _ : state) {
    run.engine.step(kFrame);
    if (++frame % 300 == 0) {
      state.PauseTiming();
      look();
      state.ResumeTiming();
    }
  }
  if (looks == 0) look();
  state.counters["enemies"] = static_cast<double>(run.engine.findAllWithTag("Enemy").size());
  state.counters["critters"] = critters / looks;
}

void BM_CourseFrame(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_CourseFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_CourseFrameStress(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_CourseFrameStress)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The second argument is where the creature stands: 0 at its start, 1 by the village well (houses,
// villagers, lanterns, props all round).
void BM_CourseFrameDrawn(benchmark::State& state) {
  const int course = static_cast<int>(state.range(0));
  std::unique_ptr<CourseRun> run;
  try {
    run = std::make_unique<CourseRun>(course, "offscreen");
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("no GL display: ") + e.what()).c_str());
    return;
  }
  run->play();
  if (state.range(1) == 1)
    if (SceneObject* well = run->engine.find("Well")) {
      run->engine.find("Player")->transform().setPosition(well->transform().position() + Vec3(0, 1, -6));
      for (int i = 0; i < 60; ++i) run->engine.step(kFrame);  // the camera follows, the props come on
    }
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run->engine.step(kFrame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1000.0);
  }
  state.counters["median_ms"] = median(ms);
  if (RenderSystem* rs = run->engine.system<RenderSystem>()) {
    state.counters["meshes"] = static_cast<double>(rs->frame().items.size());
    state.counters["shadows"] = static_cast<double>(rs->frame().shadows.size());
  }
}
BENCHMARK(BM_CourseFrameDrawn)
    ->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);

// As a player sees the frames: in a shown 1280x720 window, paced as the game's own loop paces them
// (the next frame is due one frame length of the target frame rate after the last; the game's vsync
// setting holds for the swap), each step given the real time since the last. Reports the median of
// the whole frame ("median_ms"), of drawing it ("draw_ms": the step without the swap) and of handing
// it to the screen ("present_ms": the swap), and the frames a second reached.
void BM_CourseFrameShown(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int course = static_cast<int>(state.range(0));
  std::unique_ptr<CourseRun> run;
  try {
    run = std::make_unique<CourseRun>(course, "window");
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("no GL display: ") + e.what()).c_str());
    return;
  }
  run->play();
  RenderSystem* rs = run->engine.system<RenderSystem>();
  const double period = 1.0 / std::max(1, run->engine.time().targetFrameRate());
  std::vector<double> whole, draw, present;
  auto last = Clock::now();
  const auto first = last;
  for (auto _ : state) {
    const auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    std::this_thread::sleep_until(due);
    const auto start = Clock::now();
    const double elapsed = std::chrono::duration<double>(start - last).count();
    last = start;
    run->engine.step(elapsed);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double swap = rs ? rs->renderer().lastPresentSeconds() : 0.0;
    state.SetIterationTime(seconds);
    whole.push_back(seconds * 1000.0);
    present.push_back(swap * 1000.0);
    draw.push_back((seconds - swap) * 1000.0);
  }
  state.counters["median_ms"] = median(whole);
  state.counters["draw_ms"] = median(draw);
  state.counters["present_ms"] = median(present);
  const double span = std::chrono::duration<double>(last - first).count();
  state.counters["fps"] = span > 0 ? static_cast<double>(whole.size() - 1) / span : 0.0;
}
BENCHMARK(BM_CourseFrameShown)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace
}  // namespace hf

BENCHMARK_MAIN();
