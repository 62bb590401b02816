// Bringing a remembered window placement onto the displays there are now.
#include "platform/device/window_placement.h"

#include <algorithm>

namespace hf {

namespace {

// The right and bottom edges are outside, so displays side by side share no point: with two 1920
// wide starting at x = 0, x = 1920 is on the second only.
bool holds(const ScreenRect& d, long long px, long long py) {
  return px >= d.x && px < static_cast<long long>(d.x) + d.width && py >= d.y &&
         py < static_cast<long long>(d.y) + d.height;
}

// On equal areas the earlier display wins. Null only for an empty list, which placeOnDisplays
// rules out before calling.
const ScreenRect* largest(const std::vector<ScreenRect>& displays) {
  const ScreenRect* best = nullptr;
  for (const ScreenRect& d : displays)
    if (!best || static_cast<long long>(d.width) * d.height > static_cast<long long>(best->width) * best->height)
      best = &d;
  return best;
}

}  // namespace

WindowPlacement placeOnDisplays(WindowPlacement p, const std::vector<ScreenRect>& given) {
  p.width = std::max(p.width, kMinWindowWidth);
  p.height = std::max(p.height, kMinWindowHeight);
  std::vector<ScreenRect> displays;
  for (const ScreenRect& d : given)
    if (d.width > 0 && d.height > 0) displays.push_back(d);
  if (displays.empty()) return p;

  // Without a position, the first usable display only limits the size.
  const ScreenRect* on = &displays.front();
  if (p.hasPosition) {
    const long long cx = static_cast<long long>(p.x) + p.width / 2, cy = static_cast<long long>(p.y) + p.height / 2;
    auto it = std::find_if(displays.begin(), displays.end(), [&](const ScreenRect& d) { return holds(d, cx, cy); });
    on = it != displays.end() ? &*it : largest(displays);
    if (it == displays.end()) {  // off every display: centred on the largest
      p.width = std::min(p.width, on->width);
      p.height = std::min(p.height, on->height);
      p.x = on->x + (on->width - p.width) / 2;
      p.y = on->y + (on->height - p.height) / 2;
      return p;
    }
  }
  // Shrinking comes before the clamp, whose upper bound could otherwise fall below its lower one.
  // On a display 1920 wide at x = 0, a window 1280 wide at x = 1000 moves to 640.
  p.width = std::min(p.width, on->width);
  p.height = std::min(p.height, on->height);
  if (p.hasPosition) {
    p.x = std::clamp(p.x, on->x, on->x + on->width - p.width);
    p.y = std::clamp(p.y, on->y, on->y + on->height - p.height);
  }
  return p;
}

}  // namespace hf
