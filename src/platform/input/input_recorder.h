// --record: the run's input written as a script (script_player.h) that plays the run again. Keys and
// the pad's (or a script's) buttons and axes as they enter input, clicks by name as a script or a
// built-in player asks for them, and the pointer's clicks on buttons and toggles as clicks by the
// object's path; each with the run's unscaled time at that frame, to the last bit, and a first line
// that holds the wall clock's start. A seeded headless replay of a headless recording gives the
// same run; the pointer's other work (drags, the on-screen joystick) is not kept.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input_system.h"

namespace hf {

class Engine;

class InputRecorder : public EngineSystem {
 public:
  // A recording stops growing here, with one warning; the run goes on.
  static constexpr std::size_t kMaxBytes = 64u << 20;

  explicit InputRecorder(Engine& engine, std::size_t maxBytes = kMaxBytes) : engine_(engine), maxBytes_(maxBytes) {}
  ~InputRecorder() override;

  // Starts the file with `comments` (each written as a "# " line) and the clock's start; false with
  // `why` when it cannot be written.
  bool open(const std::string& path, const std::vector<std::string>& comments, LocalTime clockStart, std::string& why);

  void event(const InputEvent& e);     // keys, buttons and axes; pointer moves and text are not kept
  void click(std::string_view name);   // a click by an object's name or path
  std::size_t lines() const { return lines_; }

  void endFrame() override;  // the lines of the frame reach the disk, so a crash keeps them
  void sceneUnloading() override {}

 private:
  void write(const std::string& action);
  Engine& engine_;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0, lines_ = 0;
  bool full_ = false;
};

}  // namespace hf
