// The engine's own per-frame cost, headless: objects with an every-frame component, and routines
// waiting on time. Reported per object and per routine resumed.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace hf {
namespace {

class Drifter : public Component {
  HF_COMPONENT(Drifter, Component)
 public:
  static void reflect(Reflector&) {}
  float phase = 0;
  void update() override { phase += time().deltaTime(); }
};

class Sleeper : public Component {
  HF_COMPONENT(Sleeper, Component)
 public:
  static void reflect(Reflector&) {}
  long wakes = 0;
  Routine nap() {
    while (true) {
      co_await WaitForSeconds{0.f};  // due every frame: each frame resumes every routine once
      ++wakes;
    }
  }
};

void BM_FrameWithObjects(benchmark::State& state) {
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine.createObject("O" + std::to_string(i)).addComponent<Drifter>();
  engine.step(1.0 / 30);
  for (auto _ : state) engine.step(1.0 / 30);
  // Seconds per object per frame (printed with an SI prefix: "5n" is 5 ns).
  state.counters["per_object"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRoutines(benchmark::State& state) {
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  SceneObject& o = engine.createObject("Sleepers");
  for (int i = 0; i < n; ++i) {
    Sleeper* s = o.addComponent<Sleeper>();
    s->startRoutine(s->nap());
  }
  engine.step(1.0 / 30);
  for (auto _ : state) engine.step(1.0 / 30);
  state.counters["per_routine"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hf

BENCHMARK_MAIN();
