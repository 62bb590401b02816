/*
 * Keeps components in one list per hook, with each component storing its own positions in
 * listIndex_, so removal needs no search. Removal blanks the slot and flags the list in holes_.
 * The outermost walk calls compact first, which closes the gaps and renumbers what moved.
 */
#include "platform/core/frame_lists.h"

#include "platform/core/component.h"

namespace hf {

// Must stay in FrameHook order, since the index here is also the list number.
static constexpr std::uint32_t kHookBit[4] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate, kHookGui};

void FrameLists::add(Component& c) {
  if (c.framesPaused_) return;  // it comes in when it stops pausing
  for (int h = 0; h < 4; ++h) {
    // A component already listed is skipped, so adding it twice doesn't make its hook run twice.
    if (!(c.hooks() & kHookBit[h]) || c.listIndex_[h] >= 0) continue;
    c.listIndex_[h] = static_cast<int>(lists_[h].size());
    lists_[h].push_back(&c);
  }
}

void FrameLists::remove(Component& c) {
  for (int h = 0; h < 4; ++h) {
    if (c.listIndex_[h] < 0) continue;
    lists_[h][static_cast<std::size_t>(c.listIndex_[h])] = nullptr;
    c.listIndex_[h] = -1;
    holes_[h] = true;
  }
}

void FrameLists::clear() {
  for (int h = 0; h < 4; ++h) {
    for (Component* c : lists_[h])
      if (c) c->listIndex_[h] = -1;
    lists_[h].clear();
    holes_[h] = false;
  }
}

void FrameLists::compact() {
  for (int h = 0; h < 4; ++h) {
    if (!holes_[h]) continue;
    auto& list = lists_[h];
    // Order is kept: [A, null, B] becomes [A, B], and B's index goes from 2 to 1.
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      list[i]->listIndex_[h] = static_cast<int>(out);
      list[out++] = list[i];
    }
    list.resize(out);
    holes_[h] = false;
  }
}

std::size_t FrameLists::size(FrameHook hook) const {
  std::size_t n = 0;
  for (Component* c : lists_[static_cast<int>(hook)])
    if (c) ++n;
  return n;
}

}  // namespace hf
