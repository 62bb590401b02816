// Where the game's window stands on the desktop (kept between runs by whoever owns a store), and the
// rule that brings a remembered placement back onto the displays there are now: a window whose middle
// is on no display goes to the largest one, and a window never ends up larger than its display or
// hanging over its edges.
#pragma once
#include <vector>

namespace hf {

// A display's area on the desktop, in screen coordinates.
struct ScreenRect {
  int x = 0, y = 0;
  int width = 0, height = 0;
};

struct WindowPlacement {
  bool hasPosition = false;  // false: the window system centres it on the first display
  int x = 0, y = 0;          // the top-left corner of the window's inside, in screen coordinates
  int width = 1280, height = 720;  // the windowed size (kept while full screen, for coming back)
  bool fullscreen = false;
};

// The smallest window the game opens (the command line's own bound).
inline constexpr int kMinWindowWidth = 160, kMinWindowHeight = 120;

// `wanted` brought onto `displays` (the first is the primary one). With no displays known it is
// returned as it is, its size only raised to the smallest window.
WindowPlacement placeOnDisplays(WindowPlacement wanted, const std::vector<ScreenRect>& displays);

// Told by the window backend whenever the window was moved, resized or switched to or from full screen.
class WindowPlacementListener {
 public:
  virtual ~WindowPlacementListener() = default;
  virtual void windowPlaced(const WindowPlacement& now) = 0;
};

}  // namespace hf
