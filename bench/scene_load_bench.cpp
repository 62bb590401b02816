// Loading scene files as their size grows: 1,000 and 10,000 objects nested (each the only child of
// the one before) and flat (all children of one object), a file of many templates each copied once,
// and freeing a tree with many children. Time and the most memory a load takes are reported per
// object, so that equal figures at both sizes mean the cost grows in line with the file. A course's
// ground (a height field drawn as facets) is loaded at 63 x 63 and 512 x 512 cells, the bound, with
// the memory it holds once loaded and the most it takes while loading, per cell.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// Every allocation of the program is counted, to find the most memory held at once during a load.
namespace {
std::atomic<std::size_t> gInUse{0};
std::atomic<std::size_t> gPeak{0};
}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  const std::size_t now = gInUse += malloc_usable_size(p);
  std::size_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  gInUse -= malloc_usable_size(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

#include "app/engine_setup.h"
#include "platform/core/engine.h"

namespace hf {
namespace {

std::string object(int i) {
  return R"({"name": "o)" + std::to_string(i) + R"(", "tag": "Untagged", "position": [1, 0, 0])";
}

std::string nestedScene(int n) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < n; ++i) s += object(i) + (i + 1 < n ? R"(, "children": [)" : "}");
  for (int i = 1; i < n; ++i) s += "]}";
  return s + "]}";
}

std::string flatScene(int n) {
  std::string s = R"({"objects": [)" + object(0) + R"(, "children": [)";
  for (int i = 1; i < n; ++i) s += (i > 1 ? "," : "") + object(i) + "}";
  return s + "]}]}";
}

// n templates of one object each, and one copy of each.
std::string templateScene(int n) {
  std::string templates, objects;
  for (int i = 0; i < n; ++i) {
    templates += (i ? "," : "") + object(i) + "}";
    objects += std::string(i ? "," : "") + R"({"template": "o)" + std::to_string(i) + "\"}";
  }
  return R"({"templates": [)" + templates + R"(], "objects": [)" + objects + "]}";
}

void loadScene(benchmark::State& state, const std::string& text) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  engine.log().setKeepLines(false);
  engine.scenes().addSceneText("Big", text);
  engine.scenes().addSceneText("Empty", R"({"objects": []})");
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = gInUse.load();
    gPeak = before;
    if (!engine.scenes().loadNow("Big")) state.SkipWithError("the scene did not load");
    state.PauseTiming();
    peak = std::max(peak, gPeak.load() - before);
    engine.scenes().loadNow("Empty");
    state.ResumeTiming();
  }
  state.counters["per_object"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_bytes_per_object"] = static_cast<double>(peak) / n;
}

void BM_LoadNested(benchmark::State& state) { loadScene(state, nestedScene(static_cast<int>(state.range(0)))); }
void BM_LoadFlat(benchmark::State& state) { loadScene(state, flatScene(static_cast<int>(state.range(0)))); }
void BM_LoadTemplates(benchmark::State& state) { loadScene(state, templateScene(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadNested)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFlat)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTemplates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One ground of n x n heights, faceted in the courses' chunks of 16 cells.
std::string groundScene(int n) {
  std::string rows;
  for (int r = 0; r < n; ++r) {
    rows += r ? ",[" : "[";
    for (int c = 0; c < n; ++c) rows += (c ? "," : "") + std::to_string(((r * 7 + c * 13) % 50) / 10.0);
    rows += "]";
  }
  return R"({"objects": [{"name": "Ground", "components": [{"type": "HeightFieldCollider", "size": [400, 1, 400], "heights": [)" +
         rows + R"(]}, {"type": "Terrain", "chunkCells": 16}]}]})";
}

void BM_LoadGround(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double cells = static_cast<double>(n - 1) * (n - 1);
  registerAllTypes();
  Engine engine;
  engine.log().setKeepLines(false);
  engine.scenes().addSceneText("Ground", groundScene(n));
  engine.scenes().addSceneText("Empty", R"({"objects": []})");
  std::size_t peak = 0, held = 0;
  for (auto _ : state) {
    const std::size_t before = gInUse.load();
    gPeak = before;
    if (!engine.scenes().loadNow("Ground")) state.SkipWithError("the ground did not load");
    state.PauseTiming();
    peak = std::max(peak, gPeak.load() - before);
    held = std::max(held, gInUse.load() - before);
    engine.scenes().loadNow("Empty");
    state.ResumeTiming();
  }
  state.counters["per_cell"] =
      benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["held_bytes_per_cell"] = static_cast<double>(held) / cells;
  state.counters["peak_bytes_per_cell"] = static_cast<double>(peak) / cells;
}
BENCHMARK(BM_LoadGround)->Arg(64)->Arg(513)->Unit(benchmark::kMillisecond);

// Freeing one object with many children, as destroying it or leaving the scene does.
void BM_DestroyWide(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    SceneObject& wide = engine.createObject("Wide");
    for (int i = 0; i < n; ++i) engine.createObject("c", &wide);
    state.ResumeTiming();
    engine.destroyImmediate(wide);
  }
  state.counters["per_object"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyWide)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hf

BENCHMARK_MAIN();
