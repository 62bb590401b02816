// Moments as the game stores them: the decimal text of a signed 64-bit number holding the UTC time in
// ticks of 100 ns since 0001-01-01 00:00, with bit 63 set to mark a value taken from local time (so
// present-day stamps read as negative 19-digit numbers). Stores made by older builds keep working.
// Only the codec; the clock and the store are XPTimeNagging's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/wall_clock.h"

namespace hf {

// 100 ns ticks since 0001-01-01 00:00 UTC.
using UtcTicks = std::int64_t;
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
// 9999-12-31 23:59:59.9999999, the last moment the format can hold.
inline constexpr UtcTicks kLastTick = 3'155'378'975'999'999'999;

UtcTicks utcTicksOf(const LocalTime& t);
// The stored text of a moment taken from the local clock.
std::string formatTimestamp(UtcTicks utc);
// The UTC moment of a stored text, or nothing when the text is not a timestamp (not a whole decimal
// number, or outside 0001-9999). A value without its local or UTC mark is a wall-clock time of no
// zone; it is read in the zone the device has now (`utcOffsetNow`).
std::optional<UtcTicks> parseTimestamp(std::string_view text, int utcOffsetNow = 0);
// A span of ticks as whole seconds, to the nearest (an exact half to the even neighbour), kept in
// the int range.
int roundedSeconds(std::int64_t ticks);

}  // namespace hf
