// What a level costs as the headless game runs it, with its frame built as for a window: the level
// "BuildLevel1" with every system the game adds when headless (input, UI, Bullet physics, tweens,
// silent audio, device, ads) and the render system on the display "frames" (a null renderer handed
// every frame: the scene, lights, shadows, culling and the UI are collected as for GL; only the GL
// renderer's own vertex buffers, sorting and GPU calls are left out).
//   BM_LevelFrame/N        100, 1,000 or 10,000 more crates of the level's template "WoodenBox" (mesh,
//                          box collider, body, audio source, health, floating health bar), resting
//                          and asleep on a wide ground 320 m from the creature: no contact, no bar
//                          shown, no hit; the course's scenery (hills, village, enemies, critters) is
//                          taken out so that it shows what the crates cost. Goals: at most 0.12 ms a
//                          frame at 1,000 crates and linear growth (10,000 at most 10.5 times 1,000);
//                          the Big-O line fits the frame to the number of crates. Counters at the
//                          end: the crates awake, and the bodies the physics steps leave out
//                          ("still_bodies": asleep, with nothing that moves beside them).
//   BM_CourseLevelFrame/N  the same with the course as the game builds it.
//   BM_LevelFrameBitten    the field as it is played (below): contacts, hits, bars, breaking, pooling.
//   BM_LevelFrameWithHits  1,000 resting crates while the poison spit hits ten of them every frame.
//   BM_LevelLoad/N, BM_LevelTeardown/N  building the crates and their first frame, and leaving the
//                          level with them (both should grow linearly too).
//   BM_LevelFramePlayed    the creature running and turning with its floor checks, clips and follow
//                          camera, biting every 1.5 s, among 100 wooden boxes and 100 burnable trees.
//                          Goal: at most 0.5 ms a frame (a phone has 33 ms).
// Left out everywhere: the drawing itself, the sound card, the window's events and the frame pacing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/engine_setup.h"
#include "app/statics.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/headless/null_audio.h"
#include "backends/headless/recording_ads.h"
#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/standard_input.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/ui_system.h"
#include "platform/input/input_system.h"

namespace hf {
namespace {

constexpr double kFrame = 1.0 / 30;

// Crates on a square grid, two units apart, on flat ground east of the course's hills (they end at
// x = 80), so they come to rest and sleep; the creature stands at the origin and stays there.
constexpr float kCratesX = 320.f;
Vec3 crateAt(int i, int n) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  return {kCratesX + static_cast<float>(i % side - side / 2) * 2.f, 0.5f, static_cast<float>(i / side - side / 2) * 2.f};
}

// The headless game's systems, but with a renderer that is handed every frame as a window's would be:
// the frame is built (scene, lights, shadows, culling, UI), only the GL calls are left out.
SetupResult addBenchSystems(Engine& engine) {
  CommandLine options;
  options.headless = true;
  BackendNames names = backendNamesFor(options);
  names.display = "frames";
  return addSystems(engine, options, names);
}

struct Level {
  Engine engine;
  std::vector<SceneObject*> crates;

  // The level and its systems, with a ground wide enough for 10,000 crates beside the course.
  explicit Level(bool withCourse = true) {
    registerAllTypes();
    resetGameStatics();
    engine.log().setKeepLines(false);
    if (SetupResult r = addBenchSystems(engine); !r.ok) throw std::runtime_error(r.error);
    std::string error;
    if (!engine.scenes().open(std::string(HF_SOURCE_DIR) + "/data", error) ||
        !engine.scenes().loadNow("BuildLevel1", &error))
      throw std::runtime_error(error);
    if (!withCourse) {
      engine.step(kFrame);  // the course is built as the level starts
      SceneObject* course = engine.find("CourseTwo");
      if (!course) throw std::runtime_error("no course CourseTwo in the level");
      engine.destroyImmediate(*course);
    }
    SceneObject& ground = engine.createObject("Wide Ground");
    ground.transform().setPosition({kCratesX, -0.5f, 0});
    ground.addComponent<BoxCollider>()->setSize({400, 1, 400});
  }

  void addCrates(int n) {
    const Template* crate = engine.scenes().findTemplate("WoodenBox");
    if (!crate) throw std::runtime_error("no template WoodenBox");
    for (int i = 0; i < n; ++i) crates.push_back(engine.instantiate(*crate, crateAt(i, n)));
  }

  // Started, the creature kept alive, the crates settled and asleep, the panels faded.
  void play() {
    engine.step(kFrame);
    GameManager::unlimitedTime = true;
    GameManager::Instance->StartGame();
    engine.find("Player")->getComponent<Health>()->currentHealth = 1e6f;
    for (int i = 0; i < 90; ++i) engine.step(kFrame);
  }
};

void levelFrame(benchmark::State& state, bool withCourse) {
  const int n = static_cast<int>(state.range(0));
  Level level(withCourse);
  level.addCrates(n);
  level.play();
  for (auto _ : state) level.engine.step(kFrame);
  state.SetComplexityN(n);
  int awake = 0;
  for (SceneObject* o : level.crates) awake += !o->getComponent<Rigidbody>()->isSleeping();
  state.counters["awake_crates"] = awake;
  state.counters["still_bodies"] = static_cast<double>(level.engine.system<PhysicsSystem>()->backend().stillBodies());
  state.counters["per_crate"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_LevelFrame(benchmark::State& state) { levelFrame(state, false); }
void BM_CourseLevelFrame(benchmark::State& state) { levelFrame(state, true); }
BENCHMARK(BM_LevelFrame)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_CourseLevelFrame)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// The same frame at 1,000 crates while the poison spit hits ten of them every frame (sounds, scores)
// and one hit effect a frame comes from the pool "Shapes".
void BM_LevelFrameWithHits(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Level level;
  level.addCrates(n);
  level.play();
  std::vector<Health*> health;
  for (SceneObject* o : level.crates) {
    Health* h = o->getComponent<Health>();
    h->currentHealth = h->startHealth = 1e6f;  // hit, never killed
    health.push_back(h);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) health[next++ % health.size()]->TakeHitFromFlame(1.f);
    health[next % health.size()]->spawnHit();
    level.engine.step(kFrame);
  }
}
BENCHMARK(BM_LevelFrameWithHits)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making the crates from their template and their first frame (each one's start looks up the pool
// and the level's named objects).
void BM_LevelLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>();
    state.ResumeTiming();
    level->addCrates(n);
    level->engine.step(kFrame);
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_LevelLoad)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Leaving the level for an empty scene and its first frame: every object goes, the crates and their
// bars (all children of the one floating-bar root) among them, and their bodies leave the world.
void BM_LevelTeardown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<Level>();
    level->addCrates(n);
    level->engine.step(kFrame);
    level->engine.scenes().addSceneText("Empty", R"({"objects": []})");
    state.ResumeTiming();
    level->engine.scenes().loadNow("Empty");
    level->engine.step(kFrame);  // the empty scene's first frame: the bodies leave the physics world
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_LevelTeardown)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The crate field as it is played: 1,000 crates of the level's template on a grid 3 apart round the
// creature's start (a clear square of 9 round it), settled and asleep; the creature runs forward and
// turns a quarter every 3 s, so that it runs round the field (put back in its middle when it strays
// out), and bites every 0.5 s. Crates wake as it runs
// into them, their bars show as it comes near, bitten they splinter, break into their boards and
// debris from the pool "Shapes" and come back later: contacts, hits, bars, breaking and pooling every
// frame. Counters: crates awake and crates bitten (not yet back whole) at the end, contact pairs heard
// per frame.
void BM_LevelFrameBitten(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Level level(false);
  SceneObject* player = level.engine.find("Player");
  const Vec3 start = player ? player->transform().position() : Vec3(0.f);
  const Template* crate = level.engine.scenes().findTemplate("WoodenBox");
  if (!crate) throw std::runtime_error("no template WoodenBox");
  SceneObject& ground = level.engine.createObject("Bitten Ground");
  ground.transform().setPosition({start.x, start.y - 0.5f, start.z});
  ground.addComponent<BoxCollider>()->setSize({200, 1, 200});
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n) + 16)));
  for (int i = 0, placed = 0; placed < n; ++i) {
    const int gx = i % side - side / 2, gz = i / side - side / 2;
    if (std::abs(gx) <= 1 && std::abs(gz) <= 1) continue;  // the creature's square
    level.crates.push_back(level.engine.instantiate(
        *crate, Vec3(start.x + 3.f * static_cast<float>(gx), start.y + 0.5f, start.z + 3.f * static_cast<float>(gz))));
    ++placed;
  }
  level.play();
  auto* input = level.engine.system<StandardInput>();
  auto* physics = level.engine.system<PhysicsSystem>();
  // Round a square about 20 m a side from its start, a side every 3 s: through the crates, never out of them.
  auto steer = [&](std::int64_t frame) {
    if (frame % 90 != 0) return;
    const Vec3 at = player->transform().position();  // straying out of the field: put back in its middle
    if (std::hypot(at.x - start.x, at.z - start.z) > 25.f) player->transform().setPosition(start);
    static constexpr float kAxes[4][2] = {{1.f, 0.f}, {0.f, 1.f}, {-1.f, 0.f}, {0.f, -1.f}};
    const auto* a = kAxes[frame / 90 % 4];
    input->pushEvent({InputEvent::Type::Axis, Key::Unknown, "Vertical", a[0], Vec2(0.f), 0});
    input->pushEvent({InputEvent::Type::Axis, Key::Unknown, "Horizontal", a[1], Vec2(0.f), 0});
  };
  std::int64_t frames = 0;
  double pairs = 0;
  int broken = 0;
  for (auto _ : state) {
    steer(frames);
    const auto phase = frames % 15;  // a bite every 0.5 s
    if (phase == 0 || phase == 3)
      input->pushEvent({phase == 0 ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp, Key::Unknown, "Bite",
                        0.f, Vec2(0.f), 0});
    level.engine.step(kFrame);
    pairs += static_cast<double>(physics->contactPairCount());
    ++frames;
  }
  int awake = 0;
  for (SceneObject* o : level.crates) {
    const Health* h = o->getComponent<Health>();
    if (!o->activeInHierarchy() || (h && (h->dead || h->currentHealth < h->startHealth))) ++broken;
    if (Rigidbody* b = o->getComponent<Rigidbody>(); b && !b->isSleeping()) ++awake;
  }
  const double f = static_cast<double>(std::max<std::int64_t>(frames, 1));
  state.counters["awake_crates"] = awake;
  state.counters["pairs/frame"] = pairs / f;
  state.counters["crates_hit"] = broken;  // bitten and not yet back whole at the end
}
BENCHMARK(BM_LevelFrameBitten)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct PlayedLevel {
  Engine engine;
  StandardInput* input = nullptr;
  PhysicsSystem* physics = nullptr;

  explicit PlayedLevel(int props) {
    registerAllTypes();
    resetGameStatics();
    engine.log().setKeepLines(false);
    if (SetupResult r = addBenchSystems(engine); !r.ok) throw std::runtime_error(r.error);
    input = engine.system<StandardInput>();
    physics = engine.system<PhysicsSystem>();
    std::string error;
    if (!engine.scenes().open(std::string(HF_SOURCE_DIR) + "/data", error) ||
        !engine.scenes().loadNow("BuildLevel1", &error))
      throw std::runtime_error(error);
    const Template* box = engine.scenes().findTemplate("WoodenBox");
    const Template* tree = engine.scenes().findTemplate("BurnableTree");
    if (!box || !tree) throw std::runtime_error("no template WoodenBox or BurnableTree");
    for (int i = 0; i < props; ++i)  // a grid of 15 a row, 3 apart, around the creature's start
      engine.instantiate(i % 2 ? *tree : *box, Vec3(-21.f + 3.f * static_cast<float>(i % 15), i % 2 ? 0.f : 0.5f,
                                                    -18.f + 3.f * static_cast<float>(i / 15)));
    engine.step(1.0 / 30);
    GameManager::unlimitedTime = true;
    GameManager::Instance->StartGame();
    engine.find("Player")->getComponent<Health>()->currentHealth = 1e6f;
    // Running forward and to the right of the camera: the creature runs in circles through the boxes.
    input->pushEvent({InputEvent::Type::Axis, Key::Unknown, "Vertical", 1.f, Vec2(0.f), 0});
    input->pushEvent({InputEvent::Type::Axis, Key::Unknown, "Horizontal", 0.4f, Vec2(0.f), 0});
    for (int i = 0; i < 60; ++i) engine.step(1.0 / 30);  // started, running, panels faded
  }
};

void BM_LevelFramePlayed(benchmark::State& state) {
  PlayedLevel level(static_cast<int>(state.range(0)));
  const std::uint64_t rays = level.physics->rayCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto phase = frames % 45;  // a bite every 1.5 s
    if (phase == 0 || phase == 3)
      level.input->pushEvent({phase == 0 ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp, Key::Unknown,
                              "Bite", 0.f, Vec2(0.f), 0});
    level.engine.step(1.0 / 30);
    ++frames;
  }
  state.counters["rays/frame"] =
      static_cast<double>(level.physics->rayCount() - rays) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_LevelFramePlayed)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hf

BENCHMARK_MAIN();
