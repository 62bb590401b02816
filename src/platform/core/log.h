// The debug log: one line per message, to a file in the data folder and, when verbose, to stderr.
// Each line in the file starts with its local time; repeated lines are counted rather than written
// again (log_repeats.h), lines longer than kMaxLineBytes are cut, and the file is bounded and kept for
// the last runs (log_file.h). Tests read every line back from memory, unfolded.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log_file.h"
#include "platform/core/log_level.h"
#include "platform/core/log_repeats.h"

namespace hf {

class Log {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr std::size_t kMaxLineBytes = 4096;

  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Opens the log file; false with no file, and `why`, when it cannot be opened. With the default
  // rules the logs of earlier runs move down to PATH.1 and PATH.2 first.
  // Only a regular file is written to: a link at that name is refused, never followed.
  bool openFile(const std::string& path, std::string* why = nullptr, const LogFileRules& rules = {});
  // The line that opens the file, and every later file of this run (version, platform, backends).
  void setFirstLine(std::string_view line);
  void setEcho(bool toStderr) { echo_ = toStderr; }
  // Keeps every line in memory (on by default; the headless runner and tests read them back).
  void setKeepLines(bool keep) { keep_ = keep; }
  // The time of the lines and of the counts' minute (tests set their own).
  void setClock(Clock clock) { clock_ = std::move(clock); }

  void info(std::string_view line) { write(LogLevel::Info, line); }
  void warning(std::string_view line) { write(LogLevel::Warning, line); }
  void error(std::string_view line) { write(LogLevel::Error, line); }
  // `echo` false keeps even an error off stderr (the caller has said it there in its own words).
  void write(LogLevel level, std::string_view line, bool echo = true);
  // Writes the counts of repeated lines not yet written (closing the log does it too).
  void flush();

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;  // any line that holds `text`
  int count(std::string_view text) const;      // lines equal to `text`
  // The warning and error lines kept, each with its "warning: " or "error: " in front.
  std::vector<std::string> problems() const;
  void clear() {
    lines_.clear();
    levels_.clear();
  }

 private:
  void emit(const LogRepeats::Out& out, bool echo);
  std::string stamp();
  double seconds();

  LogFile file_;
  LogRepeats repeats_;
  std::vector<LogRepeats::Out> pending_;
  Clock clock_ = [] { return std::chrono::system_clock::now(); };
  bool echo_ = false;
  bool keep_ = true;
  std::vector<std::string> lines_;
  std::vector<LogLevel> levels_;  // of each kept line
};

}  // namespace hf
