/*
 * Adds the fixed offset before the zone lookup, so daylight saving follows the shifted moment.
 */
#include "platform/core/wall_clock.h"

#include <ctime>

namespace hf {

LocalTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr) + offset_;
  std::tm local{};
  localtime_r(&t, &local);
  return {static_cast<std::int64_t>(t), static_cast<int>(local.tm_gmtoff)};
}

}  // namespace hf
