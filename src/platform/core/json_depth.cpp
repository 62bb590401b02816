/*
 * Scans the text once, counting open brackets, and returns the index of the first that exceeds the
 * limit.
 */
#include "platform/core/json_depth.h"

namespace hf {

std::size_t jsonTooDeepAt(std::string_view s, int limit) {
  int depth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      // A backslash skips the character after it, so an escaped quote doesn't end the string.
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return i;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace hf
