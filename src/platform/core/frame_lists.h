// The components that have a per-frame hook, one list per hook, walked by the engine in order.
// A component leaves a list by clearing its slot, so a walk never sees the list shift under it;
// the holes are closed before the next walk.
#pragma once
#include <cstdint>
#include <vector>

namespace hf {

class Component;

enum class FrameHook : int { Update = 0, LateUpdate = 1, FixedUpdate = 2, Gui = 3 };

class FrameLists {
 public:
  void add(Component& c);     // into every list of the hooks it has (none while it pauses them)
  void remove(Component& c);  // out of all of them
  void clear();

  template <class Fn>
  void walk(FrameHook hook, Fn&& fn) {
    if (walking_ == 0) compact();
    auto& list = lists_[static_cast<int>(hook)];
    ++walking_;
    for (std::size_t i = 0; i < list.size(); ++i) {  // size re-read: additions join this walk's end
      // Components lie all over the heap: asking for one a few places ahead hides most of the wait
      // for it in a long list (a hint only; a hole or the end is harmless).
      if (i + kAhead < list.size()) __builtin_prefetch(list[i + kAhead]);
      if (Component* c = list[i]) fn(*c);
    }
    --walking_;
  }
  std::size_t size(FrameHook hook) const;
  bool walking() const { return walking_ > 0; }

 private:
  static constexpr std::size_t kAhead = 6;
  void compact();
  std::vector<Component*> lists_[4];
  bool holes_[4] = {false, false, false, false};
  int walking_ = 0;
};

}  // namespace hf
