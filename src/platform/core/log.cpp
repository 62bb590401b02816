#include "platform/core/log.h"

#include <algorithm>

namespace hf {

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::openFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

namespace {
const char* prefixOf(LogLevel level) {
  return level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  const char* prefix = prefixOf(level);
  if (file_) {
    std::fprintf(file_, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(file_);
  }
  if (echo_ || level == LogLevel::Error) {
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  if (keep_) {
    lines_.emplace_back(line);
    levels_.push_back(level);
  }
}

std::vector<std::string> Log::problems() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (levels_[i] != LogLevel::Info) out.push_back(prefixOf(levels_[i]) + lines_[i]);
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
