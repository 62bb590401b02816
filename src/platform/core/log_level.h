// How grave a log line is, and the word written in front of it.
#pragma once

namespace hf {

enum class LogLevel { Info, Warning, Error };

inline const char* logPrefix(LogLevel level) {
  return level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
}

}  // namespace hf
