// A frame of the level "BuildLevel1" without drawing: its HUD, the game controller, the countdown,
// the creature's drain and 1,000 more damageable objects with Health, with and without hits.
// Goal: at most 1 ms a frame.
// And the level as it is played, physics and input included: the creature running and turning with
// its floor checks, clips and follow camera, biting every 1.5 s with its bite zone, among 100 wooden
// boxes and 100 burnable trees with their bodies and health bars. Goal: at most 0.5 ms a frame (a
// phone has 33 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "app/game_types.h"
#include "backends/bullet/bullet_physics.h"
#include "backends/headless/null_audio.h"
#include "backends/headless/recording_ads.h"
#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/core_types.h"
#include "platform/core/engine.h"
#include "platform/input/input_types.h"
#include "platform/input/standard_input.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_components.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"

namespace hf {
namespace {

constexpr const char* kCrate = R"({"name": "BenchCrate", "components": [
  {"type": "MeshRenderer", "mesh": "box"},
  {"type": "AudioSource", "playOnAwake": false},
  {"type": "Health", "takeImpactDmg": true, "impactSound": "Impact", "spawnOnHit": ["HitSpark"],
   "spawnOnDeath": ["BoxBurst"], "model": ".", "currentHealth": 1000000, "startHealth": 1000000}]})";

struct Level {
  Engine engine;
  std::vector<Health*> crates;

  explicit Level(int n) {
    registerAllTypes();
    engine.log().setKeepLines(false);
    engine.addSystem(std::make_unique<RecordingAds>());
    engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>()));
    engine.addSystem(std::make_unique<TweenSystem>(engine));
    engine.addSystem(std::make_unique<UiSystem>(engine));  // as in the game: the camera is looked up once a frame
    std::string error;
    if (!engine.scenes().open(std::string(HF_SOURCE_DIR) + "/data", error) ||
        !engine.scenes().loadNow("BuildLevel1", &error))
      throw std::runtime_error(error);
    const Template* crate = engine.scenes().addTemplateText("BenchCrate", kCrate, error);
    if (!crate) throw std::runtime_error(error);
    for (int i = 0; i < n; ++i) {
      SceneObject* o = engine.instantiate(*crate, Vec3(static_cast<float>(i % 40) * 2.f, 0.5f,
                                                       10.f + static_cast<float>(i / 40) * 2.f));
      crates.push_back(o->getComponent<Health>());
    }
    engine.step(1.0 / 30);
    GameManager::unlimitedTime = true;
    GameManager::Instance->StartGame();
    engine.find("Player")->getComponent<Health>()->currentHealth = 1e6f;  // lives through the run
    for (int i = 0; i < 40; ++i) engine.step(1.0 / 30);  // started, boxes settled, panels faded
  }
};

void BM_LevelFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  for (auto _ : state) level.engine.step(1.0 / 30);
}
BENCHMARK(BM_LevelFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same frame while the poison spit hits ten of the objects every frame (sounds, scores) and one
// hit effect a frame comes from the pool (about a hundred on screen at once).
void BM_LevelFrameWithHits(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) level.crates[next++ % level.crates.size()]->TakeHitFromFlame(1.f);
    level.crates[next % level.crates.size()]->spawnHit();
    level.engine.step(1.0 / 30);
  }
}
BENCHMARK(BM_LevelFrameWithHits)->Arg(1000)->Unit(benchmark::kMicrosecond);

struct PlayedLevel {
  Engine engine;
  StandardInput* input = nullptr;
  PhysicsSystem* physics = nullptr;

  explicit PlayedLevel(int props) {
    registerAllTypes();
    engine.log().setKeepLines(false);
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    engine.addSystem(std::make_unique<UiSystem>(engine));
    physics = &engine.addSystem(makeBulletPhysics(engine));
    engine.addSystem(std::make_unique<TweenSystem>(engine));
    engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>()));
    engine.addSystem(std::make_unique<RecordingAds>());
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
