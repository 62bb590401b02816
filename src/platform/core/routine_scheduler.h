// Keeps the started routines and resumes each when its wait is over. Routines resume in the order
// they were started, so runs are repeatable. Each owner's routines are known by their numbers, so
// stopping an owner's routines (every deactivation and destruction does) costs only what it owns.
#pragma once
#include <cstdint>
#include <unordered_map>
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
  Entry* find(std::uint64_t id);  // entries are kept in the order of their numbers
  void kill(Entry& e, std::vector<Routine::Handle>& doomed);
  void destroy(std::vector<Routine::Handle>& doomed);
  void forgetOwner(const Component* owner, std::uint64_t id);
  void compact(bool now = false);

  const Time& time_;
  Log& log_;
  std::vector<Entry> entries_;
  std::unordered_map<const Component*, std::vector<std::uint64_t>> byOwner_;  // numbers not yet known to be over
  std::uint64_t nextId_ = 1;
  std::size_t dead_ = 0;  // entries marked dead and not yet taken out
  int walking_ = 0;
  bool needsCompact_ = false;
};

}  // namespace hf
