/*
 * Turns input events and clicks into lines of JSON, each stamped with the engine's unscaled time.
 * open must succeed first: it creates the file and writes the comments and the clock, and until
 * then write drops whatever event and click hand it. Lines gather in the stdio buffer and endFrame
 * flushes them. Once the byte bound is met, a flag refuses further lines for the rest of the run.
 */
#include "platform/input/input_recorder.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/input/key_names.h"

namespace hf {

namespace {
// The shortest text that reads back as the same double.
std::string exactNumber(double v) {
  char buf[40];
  // 0.1 reads back right with 15 digits, while 0.1 + 0.2 needs 17 (0.30000000000000004). Seventeen
  // are enough for any finite double, so the last try is exact.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}
std::string jsonString(std::string_view s) { return nlohmann::json(std::string(s)).dump(); }
bool isMouseKey(Key k) { return k == Key::MouseLeft || k == Key::MouseRight || k == Key::MouseMiddle; }
}  // namespace

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

bool InputRecorder::open(const std::string& path, const std::vector<std::string>& comments, LocalTime clockStart,
                         std::string& why) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    why = "cannot write the recording " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  path_ = path;
  for (const std::string& c : comments) {
    const std::string line = "# " + c + "\n";
    std::fputs(line.c_str(), file_);
    bytes_ += line.size();
  }
  // The script reader accepts a clock only at "t" 0, so open has to run while the engine's
  // unscaled time is still 0.
  write("\"clock\":" + std::to_string(clockStart.utcSeconds) + ",\"utcOffset\":" +
        std::to_string(clockStart.utcOffsetSeconds));
  return true;
}

void InputRecorder::write(const std::string& action) {
  if (!file_ || full_) return;
  const std::string line = "{\"t\":" + exactNumber(engine_.time().unscaledTime()) + "," + action + "}\n";
  // The whole line is measured before any of it is written, so the bound never leaves half a JSON
  // object at the end of the file.
  if (bytes_ + line.size() > maxBytes_) {
    full_ = true;
    engine_.log().warning("record: " + path_ + " reached its bound of " + std::to_string(maxBytes_) +
                          " bytes; the rest of the run is not recorded");
    return;
  }
  std::fputs(line.c_str(), file_);
  bytes_ += line.size();
  ++lines_;
}

void InputRecorder::event(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
      if (e.key == Key::Unknown || isMouseKey(e.key)) return;  // the mouse's clicks are kept by name
      write(std::string(e.type == T::KeyDown ? "\"keydown\":" : "\"keyup\":") + jsonString(keyName(e.key)));
      return;
    case T::ButtonDown:
    case T::ButtonUp:
      if (e.name.empty()) return;
      write(std::string(e.type == T::ButtonDown ? "\"press\":" : "\"release\":") + jsonString(e.name));
      return;
    case T::Axis:
      if (e.name.empty()) return;
      write("\"axis\":" + jsonString(e.name) + ",\"value\":" + exactNumber(static_cast<double>(e.value)));
      return;
    default: return;
  }
}

void InputRecorder::click(std::string_view name) { write("\"click\":" + jsonString(name)); }

void InputRecorder::endFrame() {
  if (file_) std::fflush(file_);
}

}  // namespace hf
