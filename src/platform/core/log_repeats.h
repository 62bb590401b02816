// Folds repeated log lines into counts, so that a warning raised every frame, or a pair of them raised
// a million times, costs a few lines: the first of each kind is written, the ones like it that follow
// within a few lines are counted, and "... 999,998 more like this: <the last of them>" is written when
// something new is logged, at most a minute after the count began, and when the log closes.
// Lines are alike when they differ only in their digits ("Script x:12: ..." and "Script x:13: ...").
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log_level.h"

namespace hf {

class LogRepeats {
 public:
  // A line as it is to be written. A count line carries the level of the lines it counts (so that it
  // goes where they would have gone) and holds their "warning: " or "error: " in its text.
  struct Out {
    LogLevel level = LogLevel::Info;
    std::string text;
    bool counted = false;
  };

  // Lines of a kind seen again within this many lines are counted instead of written; as many kinds
  // are remembered.
  static constexpr std::size_t kWindow = 16;
  // A count that goes on this long (seconds) is written out and starts again.
  static constexpr double kReportSeconds = 60;

  // What to write for `line` at `now` (seconds): count lines that are due, then the line itself
  // unless it is counted.
  void take(LogLevel level, std::string_view line, double now, std::vector<Out>& out);
  // Every count not yet written.
  void flush(std::vector<Out>& out);
  // "999,998"
  static std::string grouped(std::uint64_t n);

 private:
  struct Kind {
    std::string shape;  // the level and the text with each run of digits as '#'
    LogLevel level = LogLevel::Info;
    std::uint64_t lastSeen = 0;  // number of the last line of this kind
    std::uint64_t counted = 0;   // lines of this kind counted and not yet reported
    double countSince = 0;
    std::string last;            // the last line counted
  };
  void report(Kind& k, std::vector<Out>& out);

  std::vector<Kind> kinds_;
  std::uint64_t lines_ = 0;
};

}  // namespace hf
