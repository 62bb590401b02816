#include "rewards/timestamp.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace hf {

namespace {
constexpr std::int64_t kSecondsFromYearOneTo1970 = 62'135'596'800;
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;  // bit 62: where the kind bits begin
constexpr std::uint64_t kLocalMark = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcMark = std::uint64_t{1} << 62;
constexpr std::uint64_t kTicksMask = kUtcMark - 1;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
}  // namespace

UtcTicks utcTicksOf(const LocalTime& t) {
  // Any clock the device can be set to stays inside what the format can hold.
  constexpr std::int64_t lo = -(kTicksCeiling / kTicksPerSecond) + 1 - kSecondsFromYearOneTo1970;
  constexpr std::int64_t hi = kLastTick / kTicksPerSecond - kSecondsFromYearOneTo1970;
  const std::int64_t s = std::clamp(t.utcSeconds, lo, hi);
  return (s + kSecondsFromYearOneTo1970) * kTicksPerSecond;
}

std::string formatTimestamp(UtcTicks utc) {
  std::int64_t ticks = utc;
  if (ticks < 0) ticks += kTicksCeiling;
  const std::uint64_t bits = static_cast<std::uint64_t>(ticks) | kLocalMark;
  return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<UtcTicks> parseTimestamp(std::string_view text, int utcOffsetNow) {
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || end != last) return std::nullopt;

  const auto bits = static_cast<std::uint64_t>(value);
  auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  UtcTicks utc = 0;
  if (bits & kLocalMark) {
    // Local kind (bit 62 then marks an ambiguous daylight-saving hour): the ticks are UTC already;
    // values just under the ceiling were negative before the format wrapped them.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    utc = ticks;
  } else if (bits & kUtcMark) {
    utc = ticks;
  } else {
    utc = ticks - std::int64_t{utcOffsetNow} * kTicksPerSecond;
  }
  if (utc < 0 || utc > kLastTick) return std::nullopt;
  return utc;
}

int roundedSeconds(std::int64_t ticks) {
  std::int64_t whole = ticks / kTicksPerSecond;
  std::int64_t rest = ticks % kTicksPerSecond;
  if (rest < 0) {  // floor division, so the half test below works the same on both sides of zero
    rest += kTicksPerSecond;
    --whole;
  }
  const std::int64_t twice = rest * 2;
  if (twice > kTicksPerSecond || (twice == kTicksPerSecond && (whole % 2 != 0))) ++whole;
  constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(whole, lo, hi));
}

}  // namespace hf
