// The debug log: one line per message, to a file in the data folder and, when verbose, to stderr.
// Tests read the lines back from memory.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Opens (appends to) the log file; false with no file, and `why`, when it cannot be opened.
  // Only a regular file is written to: a link at that name is refused, never followed.
  bool openFile(const std::string& path, std::string* why = nullptr);
  void setEcho(bool toStderr) { echo_ = toStderr; }
  // Keeps every line in memory (on by default; the headless runner and tests read them back).
  void setKeepLines(bool keep) { keep_ = keep; }

  void info(std::string_view line) { write(LogLevel::Info, line); }
  void warning(std::string_view line) { write(LogLevel::Warning, line); }
  void error(std::string_view line) { write(LogLevel::Error, line); }
  void write(LogLevel level, std::string_view line);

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
  std::FILE* file_ = nullptr;
  bool echo_ = false;
  bool keep_ = true;
  std::vector<std::string> lines_;
  std::vector<LogLevel> levels_;  // of each kept line
};

}  // namespace hf
