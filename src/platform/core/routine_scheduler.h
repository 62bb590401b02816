// Keeps the started routines and resumes each when its wait is over. Routines resume in the order
// they were started, so runs are repeatable.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/routine.h"

namespace hf {

class Component;
class Time;
class Log;

class RoutineScheduler {
 public:
  RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; keeps it if it did not finish.
  RoutineId start(Component* owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component* owner);
  void stopEverything();

  void resumeFrame();       // time waits, next-frame waits and finished operations
  void resumeEndOfFrame();  // end-of-frame waits

  std::size_t liveCount() const;
  const Time& time() const { return time_; }
  Log& log() { return log_; }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    std::uint64_t id;
    bool dead;
  };
  bool due(const Routine::promise_type& p, bool endOfFrame) const;
  void resume(std::size_t index);
  void compact();

  const Time& time_;
  Log& log_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int walking_ = 0;
  bool needsCompact_ = false;
};

}  // namespace hf
