/*
 * Takes each message through one path: the raw line is kept in memory, an overlong one is cut, and
 * repeats_ decides what is due now. That lands in pending_, and emit sends it to the file,
 * stamped, and to stderr, unstamped. Searches read the kept lines, so they see neither cuts nor
 * counts.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace hf {

// Runs before file_ is destroyed, so counts still held reach the open file.
Log::~Log() { flush(); }

bool Log::openFile(const std::string& path, std::string* why, const LogFileRules& rules) {
  return file_.open(path, rules, why);
}

std::string Log::stamp() {
  using namespace std::chrono;
  const system_clock::time_point now = clock_();
  const std::time_t t = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + n, sizeof text - n, ".%03d ", static_cast<int>(ms < 0 ? ms + 1000 : ms));
  return text;
}

double Log::seconds() {
  return std::chrono::duration<double>(clock_().time_since_epoch()).count();
}

void Log::setFirstLine(std::string_view line) {
  // Nothing is remembered without an open file, so openFile has to come first.
  if (!file_.isOpen()) return;
  file_.setFirstLine(stamp() + std::string(line) + "\n");
}

void Log::emit(const LogRepeats::Out& out, bool echo) {
  // A count line already holds its prefix inside the text; adding it here would double it.
  const char* prefix = out.counted ? "" : logPrefix(out.level);
  if (file_.isOpen()) file_.write(stamp() + prefix + out.text + "\n");
  if (echo && (echo_ || out.level == LogLevel::Error))
    std::fprintf(stderr, "%s%s\n", prefix, out.text.c_str());
}

void Log::write(LogLevel level, std::string_view line, bool echo) {
  if (keep_) {
    lines_.emplace_back(line);
    levels_.push_back(level);
  }
  // Errors go on even with no file and no echo, since emit may still print them.
  if (!file_.isOpen() && !echo_ && level != LogLevel::Error) return;
  std::string cut;
  // A 5,000-byte line keeps 4,096 bytes and ends in "[cut: 904 more bytes]".
  if (line.size() > kMaxLineBytes) {
    cut.assign(line.substr(0, kMaxLineBytes));
    cut += " [cut: " + LogRepeats::grouped(line.size() - kMaxLineBytes) + " more bytes]";
    line = cut;
  }
  pending_.clear();
  repeats_.take(level, line, seconds(), pending_);
  for (const auto& out : pending_) emit(out, echo);
}

void Log::flush() {
  pending_.clear();
  repeats_.flush(pending_);
  for (const auto& out : pending_) emit(out, true);
  pending_.clear();
}

std::vector<std::string> Log::problems() const {
  std::vector<std::string> out;
  // levels_ runs parallel to lines_, so both must grow and clear together.
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (levels_[i] != LogLevel::Info) out.push_back(logPrefix(levels_[i]) + lines_[i]);
  return out;
}

bool Log::contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

int Log::count(std::string_view text) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), text));
}

}  // namespace hf
