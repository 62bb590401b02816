// From the start of the app to the first drawn frame of the main menu, past the loader: the engine
// and its systems made as a run makes them, the scene list read, the loader scene, its 2 s wait, the
// menu loaded behind the progress bar (by a window's time budget for software GL, by the fixed share
// a frame headless), and the menu's first frame. The wait's frames are stepped without sleeping and
// their time is left out ("start_ms" is the work a player waits for besides the 2 s); "peak_mb" is
// the process' peak resident memory.
//   headless:        build/release/bench/menu_start_bench --benchmark_filter=Headless
//   software GL:     xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/menu_start_bench
// It leaves out what a player also waits for: the process' own start (loading the program and its
// libraries), the loader's wait frames, the way on from the menu to the level, and a cold start (its
// five starts run in one warm process; the last is reported). scripts/start_time.py times fresh
// processes from their launch to the level's first drawn frame. Goal: at most 300 ms and 150 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "app/statics.h"
#include "platform/core/engine.h"
#include "platform/prefs/memory_pref_store.h"
#include "settings/xp_settings.h"

namespace hf {
namespace {

using Clock = std::chrono::steady_clock;

double peakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0;
}

// One start; the seconds of work, the loader's wait frames left out. Negative when it failed.
double startToMenu(const std::string& display, std::string& error) {
  const auto t0 = Clock::now();
  resetGameStatics();
  Engine engine;
  engine.log().setKeepLines(false);
  engine.setPrefs(std::make_unique<MemoryPrefStore>());
  registerAllTypes();
  if (!engine.scenes().open(std::string(HF_SOURCE_DIR) + "/data", error)) return -1;
  CommandLine options;
  options.headless = display == "none";
  BackendNames names;
  names.display = display;
  names.audio = "null";  // no sound card here; the device's own start-up is not the game's
  names.device = "recording";
  const auto tSystems = Clock::now();
  const SetupResult setup = addSystems(engine, options, names);
  if (std::getenv("HF_BENCH_DETAIL"))
    std::fprintf(stderr, "types and scene list %.1f ms, systems %.1f ms\n",
                 std::chrono::duration<double, std::milli>(tSystems - t0).count(),
                 std::chrono::duration<double, std::milli>(Clock::now() - tSystems).count());
  if (!setup.ok) return (error = setup.error), -1;
  if (!engine.scenes().loadNow(XPSettings::sceneLoader, &error)) return -1;
  const auto tSetup = Clock::now();
  int loadFrames = 0;
  Clock::duration waited{};
  bool loading = false;
  while (engine.scenes().activeSceneName() != "XPMenu") {
    const auto f0 = Clock::now();
    engine.step(1.0 / 30);
    // Until the loader starts its load, a frame is part of the 2 s the player waits anyway.
    if (!loading) {
      loading = engine.scenes().hasPending();
      if (!loading) waited += Clock::now() - f0;
    } else {
      ++loadFrames;
    }
    if (engine.time().unscaledTime() > 30) return (error = "the menu never came"), -1;
  }
  const auto tLoaded = Clock::now();
  engine.step(1.0 / 30);  // the menu's first frame, drawn
  if (std::getenv("HF_BENCH_DETAIL"))
    std::fprintf(stderr, "setup %.1f ms, load %d frames %.1f ms, first frame %.1f ms, wait frames %.1f ms\n",
                 std::chrono::duration<double, std::milli>(tSetup - t0).count(), loadFrames,
                 std::chrono::duration<double, std::milli>(tLoaded - tSetup - waited).count(),
                 std::chrono::duration<double, std::milli>(Clock::now() - tLoaded).count(),
                 std::chrono::duration<double, std::milli>(waited).count());
  const double seconds = std::chrono::duration<double>(Clock::now() - t0 - waited).count();
  engine.shutdown();
  return seconds;
}

void run(benchmark::State& state, const std::string& display) {
  if (display != "none" && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run it under xvfb-run");
    return;
  }
  for (auto _ : state) {
    std::string error;
    const double s = startToMenu(display, error);
    if (s < 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(s);
    state.counters["start_ms"] = s * 1000.0;
  }
  state.counters["peak_mb"] = peakResidentMb();
}

void BM_StartToMenuHeadless(benchmark::State& state) { run(state, "none"); }
void BM_StartToMenuSoftwareGL(benchmark::State& state) { run(state, "window"); }
BENCHMARK(BM_StartToMenuHeadless)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMenuSoftwareGL)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hf

BENCHMARK_MAIN();
