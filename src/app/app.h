// A run of the game: one setup (AppRun::start) and one frame step (AppRun::frame), driven by the
// blocking loop of the desktop (runApp) and by the browser's frame callback alike.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace hf {

class Engine;

class AppRun {
 public:
  // Reads the command line and puts the run together, up to the first scene loaded. Null when the
  // run ends here (help, version, --prefs, a usage error, a fatal error); `status` is then its exit
  // status, and what was to be said has been printed.
  static std::unique_ptr<AppRun> start(const std::vector<std::string>& args, int& status);
  ~AppRun();

  // False once the game asked to quit or the --seconds limit is reached.
  bool running() const;
  // When the next frame is due, in seconds of the driver's steady clock (`now` of the frames).
  // Headless runs are due at once: they step fixed 1/30 s frames as fast as the CPU allows; so is a
  // window's first frame of a scene that has just come in.
  double nextFrameDue() const;
  // One frame: real elapsed time since the last frame in a window, 1/30 s headless. `now` is the
  // driver's steady clock in seconds.
  void frame(double now);
  // Writes the screenshot when one was asked for and shuts the engine down; the exit status.
  int finish();

  Engine& engine() { return *engine_; }
  const CommandLine& options() const { return options_; }

  // How long the frames took to compute (the engine's step, drawing included) and how far apart
  // they came, for the log line at the end and for measuring a build.
  struct FrameTimes {
    int frames = 0;
    double stepSeconds = 0;     // all steps together
    double longestStep = 0;
    double firstToLast = 0;     // the driver's clock from the first frame to the last
    std::string summary() const;  // "frames: 300, step 2.10 ms on average, 9.80 ms at most, 30.0 a second"
  };
  const FrameTimes& frameTimes() const { return times_; }

 private:
  AppRun() = default;
  CommandLine options_;
  std::unique_ptr<Engine> engine_;
  double first_ = -1;  // the driver's clock at the first frame; negative before it
  double last_ = -1;   // and at the last frame
  bool finished_ = false;
  FrameTimes times_;
  std::string lastScene_;  // the scene the last frame drew, for --until-scene
  bool sceneArrived_ = false;  // the last frame brought a scene in: the next is due at once
};

// The desktop's blocking loop: start, frames paced to the target frame rate (or as fast as possible
// headless) until the run ends or the process is asked to stop, finish.
int runApp(int argc, char** argv);

}  // namespace hf
