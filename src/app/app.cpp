#include "app/app.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display_setup.h"
#include "app/engine_setup.h"
#include "app/statics.h"
#include "backends/sdl/sdl_paths.h"
#include "platform/core/engine.h"
#include "platform/core/scene_dump.h"
#include "platform/prefs/file_pref_store.h"

namespace hf {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;
void onStopSignal(int) { gStopSignal = 1; }

int usageError(const std::string& why) {
  std::fprintf(stderr, "hornfield: %s\n%s", why.c_str(), usageText());
  return 2;
}

int fatal(const std::string& what) {
  std::fprintf(stderr, "hornfield: %s\n", what.c_str());
  return 1;
}

std::string contentRoot() {
  if (const char* env = std::getenv("HORNFIELD_DATA"); env && *env) return env;
  return std::string(HF_SOURCE_DIR) + "/data";
}

// The first scene: the loader once the game has one, else the newest scene in the build list.
std::string defaultScene(const SceneManager& scenes) {
  if (scenes.has("Loader")) return "Loader";
  return scenes.buildList().empty() ? std::string() : scenes.buildList().back();
}

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int runApp(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parseCommandLine(args);
  if (!parsed.error.empty()) return usageError(parsed.error);
  const CommandLine& o = parsed.options;
  if (o.help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("hornfield %s\n", HF_VERSION);
    return 0;
  }

  // Data folder: preferences and the log.
  std::string dataDir = o.dataDir.empty() ? userDataFolder() : o.dataDir;
  if (dataDir.empty()) return fatal("no folder for save data: give one with --data-dir DIR");
  if (o.printPrefs) {
    // Looking only: no folder made, no log file written, nothing kept aside or saved. A damaged
    // store is described on standard error (the log echoes errors) and what still reads is printed.
    Log log;
    FilePrefStore prefs(dataDir + "/prefs.json", log, PrefAccess::ReadOnly);
    std::printf("%s\n", prefs.toJson().c_str());
    return 0;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!std::filesystem::is_directory(dataDir)) return fatal("cannot create the data folder " + dataDir);

  resetGameStatics();
  Engine engine;
  engine.log().setEcho(o.verbose);
  engine.log().setKeepLines(false);
  std::string why;
  if (!engine.log().openFile(dataDir + "/hornfield.log", &why))
    std::fprintf(stderr, "hornfield: warning: cannot write the log file %s/hornfield.log (%s)\n", dataDir.c_str(),
                 why.c_str());
  engine.random().seed(o.seed);
  engine.setClock(std::make_unique<SystemClock>(o.clockOffset));

  // Its load report reaches standard error once, through the log, which echoes every error.
  engine.setPrefs(std::make_unique<FilePrefStore>(dataDir + "/prefs.json", engine.log()));

  if (!o.headless && !displayAvailable())
    return fatal("no display found; run with --headless to play without a window (see --help)");

  registerAllTypes();
  std::string error;
  if (!engine.scenes().open(contentRoot(), error)) return fatal(error);
  const std::string first = o.scene.empty() ? defaultScene(engine.scenes()) : o.scene;
  if (first.empty()) return fatal("the scene list is empty");
  if (!engine.scenes().has(first)) {
    std::string names;
    for (const auto& n : engine.scenes().buildList()) names += (names.empty() ? "" : ", ") + n;
    return fatal("there is no scene named \"" + first + "\" (scenes: " + names + ")");
  }

  SetupResult setup = addSystems(engine, o);
  if (!setup.ok) return setup.error.rfind("usage:", 0) == 0 ? usageError(setup.error.substr(6)) : fatal(setup.error);

  if (!engine.scenes().loadNow(first, &error)) return fatal(error);

  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  // Headless: fixed 1/30 s frames as fast as the CPU allows, so a run is the same every time.
  // In a window: real elapsed time, held to the target frame rate.
  using Clock = std::chrono::steady_clock;
  // As if a frame had just gone by: the first frame is drawn at once, with a frame's time in it.
  auto last = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(1.0 / std::max(1, engine.time().targetFrameRate())));
  while (!engine.quitRequested() && !gStopSignal) {
    if (o.seconds && engine.time().unscaledTime() >= *o.seconds - 1e-9) break;
    if (o.headless) {
      engine.step(1.0 / 30.0);
      continue;
    }
    const int fps = std::max(1, engine.time().targetFrameRate());
    const auto frameLength = std::chrono::duration<double>(1.0 / fps);
    const auto due = last + std::chrono::duration_cast<Clock::duration>(frameLength);
    if (Clock::now() < due) std::this_thread::sleep_until(due);
    const auto now = Clock::now();
    engine.step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  if (!o.screenshot.empty()) writeScreenshot(engine, o.screenshot);
  std::string dumpError;
  const bool dumped = o.dumpScene.empty() || writeSceneDump(engine, o.dumpScene, dumpError);
  engine.shutdown();
  if (!dumped) return fatal(dumpError);
  return 0;
}

}  // namespace hf
