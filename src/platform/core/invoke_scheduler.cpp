/*
 * Stores method calls for later and makes the due ones in runDue. The method is looked up when the
 * call is added, so an unknown name is warned about there and nothing is stored. Cancelling only
 * marks entries dead; runDue erases them after its loop. perTarget_ counts dead entries too until
 * they are erased.
 */
#include "platform/core/invoke_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace hf {

void InvokeScheduler::add(Component& target, std::string_view method, float delay, float repeatEvery) {
  const MethodInfo* m = target.typeInfo().method(method);
  if (!m) {
    log_.warning(std::string(target.typeName()) + " has no method named \"" + std::string(method) +
                 "\" to call later");
    return;
  }
  entries_.push_back({Ref<Component>(&target), &target, m, time_.time() + std::max(0.f, delay),
                      std::max(0.f, repeatEvery), nextOrder_++, false});
  ++perTarget_[&target];
}

void InvokeScheduler::cancel(const Component* target, std::string_view method) {
  if (!perTarget_.count(target)) return;
  for (auto& e : entries_)
    if (e.key == target && (method.empty() || e.method->name == method)) e.dead = true;
}

bool InvokeScheduler::pending(const Component* target, std::string_view method) const {
  if (!perTarget_.count(target)) return false;
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.dead && e.key == target && (method.empty() || e.method->name == method);
  });
}

void InvokeScheduler::runDue() {
  const double now = time_.time();
  // The count is taken before the loop, so a call added by a method run here waits for the next
  // runDue, even with zero delay.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].dead || entries_[i].due > now) continue;
    Component* c = entries_[i].target.get();
    if (!c) {
      entries_[i].dead = true;
      continue;
    }
    const MethodInfo* m = entries_[i].method;
    // The entry is updated before the call, so a method can cancel its own repeat. The next time
    // counts from the old due time, not from now: due at 1.0, repeating every 0.5 and run at 1.2,
    // it is next due at 1.5.
    if (entries_[i].repeat > 0) entries_[i].due += entries_[i].repeat;
    else entries_[i].dead = true;
    m->call(*c, {});  // may add or cancel entries: index again afterwards
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) {
                                  if (!e.dead) return false;
                                  if (auto it = perTarget_.find(e.key); it != perTarget_.end() && --it->second == 0)
                                    perTarget_.erase(it);
                                  return true;
                                }),
                 entries_.end());
}

}  // namespace hf
