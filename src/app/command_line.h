// The command line: what the player, tests and scripts may ask of a run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hf {

// How far --clock-offset may move the wall clock: 100 years either way keeps every moment the
// game stores (ticks of 100 ns since the year 1) far inside a signed 64-bit integer.
constexpr std::int64_t kMaxClockOffset = 100LL * 366 * 24 * 3600;

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scene;  // empty: the default first scene
  std::optional<double> seconds;
  std::string dataDir;  // empty: the per-user data folder
  std::uint64_t seed = 1;
  bool seedGiven = false;
  bool autoplay = false;
  std::string script;
  std::string record;  // where to write the run's input as a script; empty: not recorded
  std::string platform = "desktop";
  std::string ads = "fill";
  std::int64_t clockOffset = 0;
  std::string screenshot;
  std::string dumpScene;  // where to write the scene as JSON when the run ends; empty: no dump
  std::string untilScene;  // end the run after the first frame of this scene; empty: no such end
  bool printPrefs = false;
  bool windowed = false;
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --screensize was given: it wins over the remembered window
  bool verbose = false;
};

struct ParseResult {
  CommandLine options;
  std::string error;  // empty when the line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace hf
