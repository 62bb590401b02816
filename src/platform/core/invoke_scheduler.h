// Delayed and repeating calls of a component's method by name, on scaled time. They go on while the
// component is disabled or its object inactive (as level scripts expect) and end when it is destroyed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"

namespace hf {

class Component;
struct MethodInfo;
class Time;
class Log;

class InvokeScheduler {
 public:
  InvokeScheduler(const Time& time, Log& log) : time_(time), log_(log) {}

  void add(Component& target, std::string_view method, float delay, float repeatEvery);
  void cancel(const Component* target, std::string_view method);  // empty method: all of target's
  bool pending(const Component* target, std::string_view method) const;
  void runDue();
  void clear() {
    entries_.clear();
    perTarget_.clear();
  }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<Component> target;
    const Component* key;
    const MethodInfo* method;
    double due;
    float repeat;  // 0: once
    std::uint64_t order;
    bool dead;
  };
  const Time& time_;
  Log& log_;
  std::vector<Entry> entries_;
  // How many entries each target has in the list: cancelling for a target with none (every
  // destruction asks) looks at nothing else.
  std::unordered_map<const Component*, std::size_t> perTarget_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace hf
