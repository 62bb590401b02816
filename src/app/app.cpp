#include "app/app.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "app/app_identity.h"
#include "app/command_line.h"
#include "app/display_setup.h"
#include "app/engine_setup.h"
#include "app/start_line.h"
#include "app/statics.h"
#include "backends/sdl/sdl_paths.h"
#include "platform/core/engine.h"
#include "platform/core/scene_dump.h"
#include "platform/prefs/file_pref_store.h"

namespace hf {

namespace {

// A signal handler may portably write little more than this type, so it only raises the flag; the
// loop in runApp polls it and the real shutdown runs as ordinary code.
volatile std::sig_atomic_t gStopSignal = 0;
void onStopSignal(int) { gStopSignal = 1; }

// Gives exit status 2 for a command line that cannot be used, while fatal gives 1, so a calling
// script can tell the two apart.
int usageError(const std::string& why) {
  std::fprintf(stderr, "hornfield: %s\n%s", why.c_str(), usageText());
  return 2;
}

int fatal(const std::string& what) {
  std::fprintf(stderr, "hornfield: %s\n", what.c_str());
  return 1;
}

// The scenes and templates: HORNFIELD_DATA when set; an installed game's (<prefix>/bin/hornfield reads
// <prefix>/share/hornfield/data); else the source tree this build came from.
std::string contentRoot() {
  if (const char* env = std::getenv("HORNFIELD_DATA"); env && *env) return env;
  if (const std::string bin = programFolder(); !bin.empty()) {
    const std::filesystem::path installed = std::filesystem::path(bin).parent_path() / "share/hornfield/data";
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed / "scenes/scenes.json", ec)) return installed.string();
  }
  return std::string(HF_SOURCE_DIR) + "/data";
}

// The first scene: the loader once the game has one, else the newest scene in the build list.
std::string defaultScene(const SceneManager& scenes) {
  if (scenes.has("Loader")) return "Loader";
  // back() on an empty list is undefined, so an empty name is returned instead and start reports
  // it.
  return scenes.buildList().empty() ? std::string() : scenes.buildList().back();
}

// On a Linux desktop a window needs an X11 or Wayland display; elsewhere (a browser, a phone) there
// always is a screen.
bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
#else
  return true;
#endif
}

}  // namespace

std::unique_ptr<AppRun> AppRun::start(const std::vector<std::string>& args, int& status) {
  status = 0;
  ParseResult parsed = parseCommandLine(args);
  if (!parsed.error.empty()) {
    status = usageError(parsed.error);
    return nullptr;
  }
  const CommandLine& o = parsed.options;
  if (o.help) {
    std::fputs(usageText(), stdout);
    const std::string folder = userDataFolder(kAppMaker, kAppFolder);
    std::printf("\nThe data folder on this machine (the preference store and the log, unless --data-dir says):\n  %s\n",
                folder.empty() ? "none can be named here: give one with --data-dir DIR" : folder.c_str());
    return nullptr;
  }
  if (o.version) {
    std::printf("hornfield %s\n", HF_VERSION);
    return nullptr;
  }
  const auto fail = [&status](int code) {
    status = code;
    return nullptr;
  };

  // Data folder: preferences and the log.
  std::string dataDir = o.dataDir.empty() ? userDataFolder(kAppMaker, kAppFolder) : o.dataDir;
  if (dataDir.empty()) return fail(fatal("no folder for save data: give one with --data-dir DIR"));
  if (o.printPrefs) {
    // Looking only: no folder made, no log file written, nothing kept aside or saved. A damaged
    // store is described on standard error (the log echoes errors) and what still reads is printed.
    Log log;
    FilePrefStore prefs(dataDir + "/prefs.json", log, PrefAccess::ReadOnly);
    std::printf("%s\n", prefs.toJson().c_str());
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!std::filesystem::is_directory(dataDir)) return fail(fatal("cannot create the data folder " + dataDir));

  resetGameStatics();
  std::unique_ptr<AppRun> run(new AppRun());
  run->options_ = o;
  run->engine_ = std::make_unique<Engine>();
  Engine& engine = *run->engine_;
  engine.log().setEcho(o.verbose);
  engine.log().setKeepLines(false);
  std::string why;
  if (!engine.log().openFile(dataDir + "/hornfield.log", &why))
    std::fprintf(stderr, "hornfield: warning: cannot write the log file %s/hornfield.log (%s)\n", dataDir.c_str(),
                 why.c_str());
  engine.log().setFirstLine(startLine(o, backendNamesFor(o), dataDir));
  // From here a fatal error is in the log too, so a start that fails leaves its reason there.
  const auto die = [&](const std::string& what, int code = 1) {
    engine.log().write(LogLevel::Error, what, false);
    return fail(code == 2 ? usageError(what) : fatal(what));
  };
  engine.random().seed(o.seed);
  engine.setClock(std::make_unique<SystemClock>(o.clockOffset));

  // Its load report reaches standard error once, through the log, which echoes every error.
  engine.setPrefs(std::make_unique<FilePrefStore>(dataDir + "/prefs.json", engine.log()));

  if (!o.headless && !displayAvailable())
    return die("no display found; run with --headless to play without a window (see --help)");

  registerAllTypes();
  std::string error;
  if (!engine.scenes().open(contentRoot(), error)) return die(error);
  const std::string first = o.scene.empty() ? defaultScene(engine.scenes()) : o.scene;
  if (first.empty()) return die("the scene list is empty");
  if (!engine.scenes().has(first)) {
    std::string names;
    for (const auto& n : engine.scenes().buildList()) names += (names.empty() ? "" : ", ") + n;
    return die("there is no scene named \"" + first + "\" (scenes: " + names + ")");
  }

  SetupResult setup = addSystems(engine, o);
  if (!setup.ok) return setup.error.rfind("usage:", 0) == 0 ? die(setup.error.substr(6), 2) : die(setup.error);

  if (!engine.scenes().loadNow(first, &error)) return die(error);
  return run;
}

// Defined here because the header only declares Engine, and destroying the unique_ptr needs the
// complete type.
AppRun::~AppRun() = default;

bool AppRun::running() const {
  if (engine_->quitRequested()) return false;
  const auto& limit = options_.seconds;
  // Frame times such as 1/30 s have no exact binary form, so their sum can end a hair below the
  // limit; the small tolerance keeps that from costing an extra frame.
  return !(limit && engine_->time().unscaledTime() >= *limit - 1e-9);
}

namespace {
// The floor of 1 prevents a division by zero or a negative length. The rate is read again on each
// call, so a change made by the game applies to the next frame.
double frameLength(Engine& engine) { return 1.0 / std::max(1, engine.time().targetFrameRate()); }
}  // namespace

double AppRun::nextFrameDue() const {
  if (options_.headless || last_ < 0 || sceneArrived_) return -std::numeric_limits<double>::infinity();
  return last_ + frameLength(*engine_);
}

void AppRun::frame(double now) {
  if (first_ < 0) first_ = now;
  const double elapsed = options_.headless ? 1.0 / 30.0 : last_ < 0 ? frameLength(*engine_) : now - last_;
  last_ = now;
  using Clock = std::chrono::steady_clock;
  // A scene that comes in does so at the end of a frame: the scene live at the start is the one drawn.
  const std::string drawn = engine_->scenes().activeSceneName();
  const auto began = Clock::now();
  engine_->step(elapsed);
  const double took = std::chrono::duration<double>(Clock::now() - began).count();
  // A scene that came in is shown at once, not a frame's length after the one that drew the last.
  sceneArrived_ = engine_->scenes().activeSceneName() != drawn;
  const bool stamping = !options_.untilScene.empty();
  if (stamping) {
    // The wall clock of each scene's arrival and of its first drawn frame, for a script that times a
    // start from outside.
    const auto stamp = [this](const char* what, const std::string& scene) {
      const auto wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
      char line[200];
      std::snprintf(line, sizeof line, what, scene.c_str(), wall);
      engine_->log().info(line);
    };
    if (drawn != lastScene_) {
      lastScene_ = drawn;
      stamp("first frame of scene \"%s\" done at %.6f s (wall clock)", drawn);
      if (drawn == options_.untilScene) engine_->requestQuit();
    }
    if (engine_->scenes().activeSceneName() != drawn && !engine_->quitRequested())
      stamp("scene \"%s\" loaded at %.6f s (wall clock)", engine_->scenes().activeSceneName());
  }
  ++times_.frames;
  times_.stepSeconds += took;
  times_.longestStep = std::max(times_.longestStep, took);
  times_.firstToLast = now - first_;
}

std::string AppRun::FrameTimes::summary() const {
  char line[160];
  // N frames have N - 1 gaps between them: 31 frames over 1.0 s make 30.0 a second. With fewer
  // than two frames there is no rate, and 0 is shown.
  const double rate = frames > 1 && firstToLast > 0 ? (frames - 1) / firstToLast : 0;
  std::snprintf(line, sizeof line, "frames: %d, step %.2f ms on average, %.2f ms at most, %.1f a second", frames,
                frames ? 1000 * stepSeconds / frames : 0.0, 1000 * longestStep, rate);
  return line;
}

int AppRun::finish() {
  if (finished_) return 0;
  finished_ = true;
  if (times_.frames > 0) engine_->log().info(times_.summary());
  // A picture or a dump that was asked for and not written fails the run (the reason is printed).
  const bool shot = options_.screenshot.empty() || writeScreenshot(*engine_, options_.screenshot);
  std::string dumpError;
  const bool dumped = options_.dumpScene.empty() || writeSceneDump(*engine_, options_.dumpScene, dumpError);
  engine_->shutdown();
  if (!dumped) return fatal(dumpError);
  return shot ? 0 : 1;
}

int runApp(int argc, char** argv) {
  int status = 0;
  std::unique_ptr<AppRun> run = AppRun::start(std::vector<std::string>(argv + 1, argv + argc), status);
  if (!run) return status;

  // Installed only after start, so an interrupt during setup still has its default effect.
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  using Clock = std::chrono::steady_clock;
  // Counting from here makes the readings start near zero and never negative, which matters
  // because AppRun takes a negative first_ or last_ to mean that no frame has run yet.
  const auto origin = Clock::now();
  const auto seconds = [origin] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
  while (run->running() && !gStopSignal) {
    const double due = run->nextFrameDue();
    // The clock is read twice, so the difference may already be negative at the second reading;
    // sleep_for then returns at once.
    if (seconds() < due) std::this_thread::sleep_for(std::chrono::duration<double>(due - seconds()));
    run->frame(seconds());
  }
  return run->finish();
}

}  // namespace hf
