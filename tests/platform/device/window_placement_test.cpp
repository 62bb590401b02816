// Bringing a remembered window back onto the displays of today: a table of layouts and placements.
#include "platform/device/window_placement.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

// Each row pairs a set of displays and a stored placement with the placement expected back, and
// one loop runs them all through the same call. The rows need nothing from a real screen, since
// the displays are passed in as plain rectangles.
struct Case {
  const char* what;
  std::vector<ScreenRect> displays;
  WindowPlacement stored, expected;
};

TEST(WindowPlacement, ComesBackOnADisplayThatIsThere) {
  // Rectangles are x, y, width, height. The big display starts at x 1366, where the laptop ends,
  // and the left one ends at x 0, so they touch without overlapping.
  const ScreenRect laptop{0, 0, 1366, 768}, big{1366, -200, 2560, 1440}, left{-1920, 0, 1920, 1080};
  // A window's middle picks its display: x 1100 with width 800 has its middle at 1500, past 1366,
  // so it moves wholly onto the big one. Overhang is pushed back, as 1366 - 800 = 566. With no
  // display under it, it is centred on the largest: (1920 - 1280) / 2 = 320 from the left edge.
  const Case cases[] = {
      {"fits where it was", {laptop}, {true, 100, 50, 900, 600, false}, {true, 100, 50, 900, 600, false}},
      {"on a second display that is still there", {laptop, big}, {true, 2000, 100, 1280, 720, false},
       {true, 2000, 100, 1280, 720, false}},
      {"on a display to the left, negative coordinates", {laptop, left}, {true, -1500, 200, 800, 600, true},
       {true, -1500, 200, 800, 600, true}},
      {"its display is gone: centred on the largest", {laptop, left}, {true, 3000, 100, 1280, 720, false},
       {true, -1920 + 320, 180, 1280, 720, false}},
      {"far off every display, larger than the largest", {laptop}, {true, -90000, 90000, 4000, 3000, false},
       {true, 0, 0, 1366, 768, false}},
      {"larger than its display: shrunk and kept inside", {laptop, big}, {true, 10, 10, 1600, 1000, true},
       {true, 0, 0, 1366, 768, true}},
      {"hanging over the right and bottom edges", {laptop}, {true, 900, 500, 800, 400, false},
       {true, 566, 368, 800, 400, false}},
      {"its middle on the second display, its corner on the first", {laptop, big},
       {true, 1100, 0, 800, 600, false}, {true, 1366, 0, 800, 600, false}},
      {"no place stored: the first display bounds its size", {laptop, big}, {false, 0, 0, 2000, 1200, false},
       {false, 0, 0, 1366, 768, false}},
      {"below the smallest window", {laptop}, {true, 10, 10, 20, 5, false}, {true, 10, 10, 160, 120, false}},
      {"no displays known: as it was", {}, {true, 5000, 5000, 900, 600, false}, {true, 5000, 5000, 900, 600, false}},
      {"an empty display is no display", {{0, 0, 0, 0}, laptop}, {true, 5000, 5000, 900, 600, false},
       {true, 233, 84, 900, 600, false}},
  };
  // Fields are compared one by one without stopping, so a failing row reports each wrong field
  // under its description.
  for (const Case& c : cases) {
    const WindowPlacement got = placeOnDisplays(c.stored, c.displays);
    EXPECT_EQ(got.hasPosition, c.expected.hasPosition) << c.what;
    EXPECT_EQ(got.x, c.expected.x) << c.what;
    EXPECT_EQ(got.y, c.expected.y) << c.what;
    EXPECT_EQ(got.width, c.expected.width) << c.what;
    EXPECT_EQ(got.height, c.expected.height) << c.what;
    EXPECT_EQ(got.fullscreen, c.expected.fullscreen) << c.what;
  }
}

}  // namespace
}  // namespace hf
