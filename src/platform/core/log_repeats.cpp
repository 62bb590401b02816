#include "platform/core/log_repeats.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hf {

namespace {
std::string shapeOf(LogLevel level, std::string_view line) {
  std::string s(1, static_cast<char>('0' + static_cast<int>(level)));
  s.reserve(line.size() + 1);
  for (char c : line) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (s.back() != '#') s += '#';
    } else {
      s += c;
    }
  }
  return s;
}
}  // namespace

std::string LogRepeats::grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void LogRepeats::report(Kind& k, std::vector<Out>& out) {
  if (k.counted == 1) out.push_back({k.level, k.last, false});  // one alone reads better as itself
  else if (k.counted > 1)
    out.push_back({k.level, "... " + grouped(k.counted) + " more like this: " + logPrefix(k.level) + k.last, true});
  k.counted = 0;
  k.last.clear();
}

void LogRepeats::take(LogLevel level, std::string_view line, double now, std::vector<Out>& out) {
  ++lines_;
  std::string shape = shapeOf(level, line);
  auto same = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& k) { return k.shape == shape; });
  if (same != kinds_.end() && lines_ - same->lastSeen <= kWindow) {
    if (same->counted == 0) same->countSince = now;
    ++same->counted;
    same->last.assign(line);
    same->lastSeen = lines_;
    // A clock put back counts as time gone by too, so a count is never held for long.
    if (std::fabs(now - same->countSince) >= kReportSeconds) report(*same, out);
    return;
  }
  // Something new: what was counted so far is told first, so the counts stand next to what they count.
  flush(out);
  if (same == kinds_.end()) {
    if (kinds_.size() < kWindow) {
      kinds_.emplace_back();
      same = kinds_.end() - 1;
    } else {  // the kind seen longest ago; its count was told just now
      same = std::min_element(kinds_.begin(), kinds_.end(),
                              [](const Kind& a, const Kind& b) { return a.lastSeen < b.lastSeen; });
    }
    same->shape = std::move(shape);
    same->level = level;
  }
  same->lastSeen = lines_;
  out.push_back({level, std::string(line), false});
}

void LogRepeats::flush(std::vector<Out>& out) {
  for (Kind& k : kinds_)
    if (k.counted) report(k, out);
}

}  // namespace hf
