// The date and time of day, behind an interface so tests can set, move back and jump the clock.
#pragma once
#include <chrono>
#include <cstdint>

#include "platform/core/time.h"

namespace hf {

struct LocalTime {
  std::int64_t utcSeconds = 0;   // seconds since 1970-01-01 UTC
  int utcOffsetSeconds = 0;      // local time zone's offset from UTC at that moment
  std::int64_t localSeconds() const { return utcSeconds + utcOffsetSeconds; }
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalTime now() const = 0;
};

// The machine's clock, moved by a fixed offset (the --clock-offset flag).
class SystemClock final : public WallClock {
 public:
  explicit SystemClock(std::int64_t offsetSeconds = 0) : offset_(offsetSeconds) {}
  LocalTime now() const override;

 private:
  std::int64_t offset_;
};

// The clock of a recorded or replayed run: a fixed start, moved on by the run's own unscaled time
// (whole seconds), so that the same input gives the same stored moments, however fast frames run.
class RunClock final : public WallClock {
 public:
  RunClock(const Time& time, LocalTime start) : time_(time), start_(start) {}
  LocalTime now() const override {
    return {start_.utcSeconds + static_cast<std::int64_t>(time_.unscaledTime()), start_.utcOffsetSeconds};
  }

 private:
  const Time& time_;  // the engine's, which outlives its clock
  LocalTime start_;
};

// A clock that only moves when told to.
class ManualClock final : public WallClock {
 public:
  explicit ManualClock(LocalTime start = {1'767'225'600, 0}) : now_(start) {}  // 2026-01-01 00:00 UTC
  LocalTime now() const override { return now_; }
  void set(LocalTime t) { now_ = t; }
  void advance(std::int64_t seconds) { now_.utcSeconds += seconds; }

 private:
  LocalTime now_;
};

}  // namespace hf
