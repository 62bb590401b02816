#include "platform/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/async_operation.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace hf {

namespace routine_detail {
double scaledNow(const Routine::promise_type& p) { return p.scheduler->time().time(); }
double realNow(const Routine::promise_type& p) { return p.scheduler->time().unscaledTime(); }
std::uint64_t frameNow(const Routine::promise_type& p) { return p.scheduler->time().frameCount(); }
}  // namespace routine_detail

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    if (scheduler) scheduler->log().error(std::string("a routine stopped on an exception: ") + e.what());
  } catch (...) {
    if (scheduler) scheduler->log().error("a routine stopped on an unknown exception");
  }
}

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  h.promise().scheduler = this;
  const std::uint64_t id = nextId_++;
  entries_.push_back({h, owner, id, false});
  resume(entries_.size() - 1);
  return {id};
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id.value && !e.dead) {
      e.dead = true;
      needsCompact_ = true;
    }
  compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner == owner && !e.dead) {
      e.dead = true;
      needsCompact_ = true;
    }
  compact();
}

void RoutineScheduler::stopEverything() {
  for (auto& e : entries_) e.dead = true;
  needsCompact_ = true;
  compact();
}

bool RoutineScheduler::due(const Routine::promise_type& p, bool endOfFrame) const {
  switch (p.wait) {
    case WaitKind::ScaledTime:
      return !endOfFrame && time_.frameCount() > p.frameSuspended && time_.time() >= p.until;
    case WaitKind::RealTime:
      return !endOfFrame && time_.frameCount() > p.frameSuspended && time_.unscaledTime() >= p.until;
    case WaitKind::NextFrame: return !endOfFrame && time_.frameCount() > p.frameSuspended;
    case WaitKind::EndOfFrame: return endOfFrame;
    case WaitKind::Operation: return !endOfFrame && (!p.operation || p.operation->isDone());
    case WaitKind::None: return !endOfFrame;
  }
  return false;
}

void RoutineScheduler::resume(std::size_t index) {
  Routine::Handle h = entries_[index].handle;
  h.promise().wait = WaitKind::None;
  h.promise().operation.reset();
  ++walking_;
  h.resume();
  --walking_;
  if (h.done()) {
    entries_[index].dead = true;  // entries_ may have grown; index is still this routine's slot
    needsCompact_ = true;
  }
}

void RoutineScheduler::resumeFrame() {
  ++walking_;
  const std::size_t n = entries_.size();  // routines started while resuming wait for the next pass
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].dead) continue;
    if (due(entries_[i].handle.promise(), false)) resume(i);
  }
  --walking_;
  compact();
}

void RoutineScheduler::resumeEndOfFrame() {
  ++walking_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].dead) continue;
    const auto& p = entries_[i].handle.promise();
    if (p.wait == WaitKind::EndOfFrame) resume(i);
  }
  --walking_;
  compact();
}

void RoutineScheduler::compact() {
  // A routine that stops itself (or its object) is still on the stack: free it once nothing runs.
  if (!needsCompact_ || walking_ > 0) return;
  needsCompact_ = false;
  std::vector<Routine::Handle> doomed;
  auto keep = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    if (e.dead) doomed.push_back(e.handle);
    return e.dead;
  });
  entries_.erase(keep, entries_.end());
  // Destroying a frame runs its locals' destructors, which may stop other routines: do it last.
  for (auto h : doomed) h.destroy();
  if (needsCompact_) compact();
}

std::size_t RoutineScheduler::liveCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace hf
