// Timed input from a file (--script FILE): one JSON object a line, "t" in seconds of real time since
// the run began, and one action:
//   {"t":2.5,"click":"StartButton"}   click a UI button by its object's name
//   {"t":3,"press":"Action"} {"t":3.2,"release":"Action"}   hold and let go a named button
//   {"t":4,"axis":"Vertical","value":1}                     an axis reads `value` until changed
//   {"t":5,"key":"P"}                                       a key pressed, released the next frame
//   {"t":6,"keydown":"Space"} {"t":6.5,"keyup":"Space"}
//   {"t":9,"dump":"FILE.json"}                          the scene as JSON, as it stands now (scene_dump.h)
//   {"t":0,"clock":1767225600,"utcOffset":3600}        the wall clock of a recorded run: at t 0 only, it
//                      says where the run's clock started (UTC seconds, and the time zone's offset);
//                      the app then moves the clock on with the run's own time (input_recorder.h)
// Blank lines and lines starting with '#' are skipped. One bad line refuses the whole script with
// one message naming the file and the line. The player is an engine system: add it before the input
// system, so each frame's due actions reach input in that same frame.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/input_system.h"

namespace hf {

class Engine;

struct ScriptAction {
  enum class Kind { Click, Press, Release, Axis, Key, KeyDown, KeyUp, Dump, Clock };
  double t = 0;
  Kind kind = Kind::Click;
  std::string name;  // button, axis or object name; the file of a dump
  Key key = Key::Unknown;
  float value = 0.f;
  std::int64_t clockSeconds = 0;  // Clock: UTC seconds at the run's start
  int clockOffset = 0;            // Clock: the time zone's offset from UTC, seconds
  int line = 0;
};

struct Script {
  std::string file;
  std::vector<ScriptAction> actions;  // in time order (equal times keep file order)
  // The clock action's, when the script has one.
  const ScriptAction* clock() const;
};

// Null with `error` set ("FILE:LINE: what is wrong") when any line is bad.
std::optional<Script> parseScript(std::string_view text, const std::string& fileName, std::string& error);
std::optional<Script> loadScript(const std::string& path, std::string& error);

// Plays actions into input as a script's lines are played; shared by the script player and by
// input that a program decides (input_driver.h), so both can do exactly what a script can.
class ActionPlayer {
 public:
  // Clicks a UI button by name; false when there is none to click.
  using ClickFn = std::function<bool(const std::string&)>;
  // Writes the scene to a file; false (having said why) when it cannot.
  using DumpFn = std::function<bool(const std::string&)>;

  ActionPlayer(Engine& engine, InputSystem& input, ClickFn click, DumpFn dump = {});

  // First in a frame: lets go of the keys that "key" actions pressed the frame before.
  void releaseKeys();
  // `source` begins the warning of an action that found nothing to do ("Script FILE:LINE").
  void play(const ScriptAction& a, const std::string& source);
  bool holdsKeys() const { return !pendingKeyUps_.empty(); }

 private:
  Engine& engine_;
  InputSystem& input_;
  ClickFn click_;
  DumpFn dump_;
  std::vector<Key> pendingKeyUps_;  // "key" actions: released the frame after
};

class ScriptPlayer : public EngineSystem {
 public:
  using ClickFn = ActionPlayer::ClickFn;
  using DumpFn = ActionPlayer::DumpFn;

  ScriptPlayer(Engine& engine, InputSystem& input, Script script, ClickFn click, DumpFn dump = {});

  void beginFrame() override;
  bool finished() const { return next_ >= script_.actions.size() && !actions_.holdsKeys(); }
  std::size_t played() const { return next_; }

 private:
  Engine& engine_;
  Script script_;
  ActionPlayer actions_;
  std::size_t next_ = 0;
};

}  // namespace hf
