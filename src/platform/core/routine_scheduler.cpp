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
  byOwner_[owner].push_back(id);
  resume(entries_.size() - 1);
  return {id};
}

RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, std::uint64_t v) { return e.id < v; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

// Marks the routine over. Its frame goes at once unless a routine is running (it may be this one,
// still on the stack): then at the next compaction.
void RoutineScheduler::kill(Entry& e, std::vector<Routine::Handle>& doomed) {
  e.dead = true;
  ++dead_;
  needsCompact_ = true;
  if (walking_ == 0 && e.handle) {
    doomed.push_back(e.handle);
    e.handle = {};
  }
}

// Destroying a frame runs its locals' destructors, which may stop other routines: nothing of the
// scheduler is held across it.
void RoutineScheduler::destroy(std::vector<Routine::Handle>& doomed) {
  for (auto h : doomed) h.destroy();
}

void RoutineScheduler::forgetOwner(const Component* owner, std::uint64_t id) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  auto& ids = it->second;
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  if (ids.empty()) byOwner_.erase(it);
}

void RoutineScheduler::stop(RoutineId id) {
  std::vector<Routine::Handle> doomed;
  if (Entry* e = find(id.value); e && !e->dead) {
    forgetOwner(e->owner, e->id);
    kill(*e, doomed);
  }
  destroy(doomed);
  compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;  // the usual case: it has none
  const std::vector<std::uint64_t> ids = std::move(it->second);
  byOwner_.erase(it);
  std::vector<Routine::Handle> doomed;
  for (std::uint64_t id : ids)
    if (Entry* e = find(id); e && !e->dead) kill(*e, doomed);
  destroy(doomed);
  compact();
}

void RoutineScheduler::stopEverything() {
  for (auto& e : entries_)
    if (!e.dead) {
      e.dead = true;
      ++dead_;
    }
  byOwner_.clear();
  needsCompact_ = true;
  compact(true);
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
    ++dead_;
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
  compact(true);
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
  compact(true);
}

void RoutineScheduler::compact(bool now) {
  // A routine that stops itself (or its object) is still on the stack: free it once nothing runs.
  // Dead entries are taken out in one sweep once they are many (or at the end of a pass), so that
  // stopping the routines of many objects one by one stays linear.
  if (!needsCompact_ || walking_ > 0) return;
  if (!now && dead_ * 2 < entries_.size()) return;
  needsCompact_ = false;
  dead_ = 0;
  std::vector<Routine::Handle> doomed;
  std::vector<std::pair<const Component*, std::uint64_t>> over;
  auto keep = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    if (!e.dead) return false;
    if (e.handle) doomed.push_back(e.handle);
    over.emplace_back(e.owner, e.id);
    return true;
  });
  entries_.erase(keep, entries_.end());
  for (const auto& [owner, id] : over) forgetOwner(owner, id);
  // Destroying a frame runs its locals' destructors, which may stop other routines: do it last.
  destroy(doomed);
  if (needsCompact_) compact(now);
}

std::size_t RoutineScheduler::liveCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace hf
