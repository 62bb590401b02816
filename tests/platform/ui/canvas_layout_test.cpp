// Canvas scaling to the screen and the placement of widgets by anchors, pivots, sizes and transforms.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace hf::test {
namespace {

// Checks the arithmetic that turns anchors, pivots, sizes and transforms into rectangles in canvas
// units, with the origin at the lower left and y up. Canvas scaling comes first, since it fixes
// the size of the root rectangle; widgets are then placed in their parent's rectangle, and scale
// passes down to children. Rectangles are written as x, y, width, height. They are read back
// without stepping a frame, so a change to a parent has to show in its children at once.
class CanvasLayoutTest : public UiTest {};

TEST_F(CanvasLayoutTest, ScaleMatchesTheSmallerSideAndTheCanvasGrowsAlongTheLonger) {
  Canvas& c = makeCanvas();  // 1280 x 720
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 units;
  };
  const Case cases[] = {
      {{1280, 720}, 1.f, {1280, 720}},      {{1920, 1080}, 1.5f, {1280, 720}},
      {{640, 720}, 0.5f, {1280, 1440}},     {{2560, 720}, 1.f, {2560, 720}},
      {{1080, 1920}, 0.84375f, {1280, 2275.5556f}},
      {{0, 0}, 1.f, {1280, 720}},  // unknown screen: the reference size
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y);
    // The scale is the smaller of the two side ratios, and the units are the screen divided by it.
    // For 1080 x 1920 the ratios are 0.84375 and 2.667, so the height becomes 1920 / 0.84375 =
    // 2275.56 units while the width stays 1280.
    EXPECT_NEAR(c.scaleFor(k.screen), k.scale, 1e-5f);
    EXPECT_NEAR(c.unitsFor(k.screen).x, k.units.x, 1e-2f);
    EXPECT_NEAR(c.unitsFor(k.screen).y, k.units.y, 1e-2f);
  }
}

TEST_F(CanvasLayoutTest, ScreenPixelsMapToCanvasUnitsWithYUpAndBack) {
  Canvas& c = makeCanvas();
  const Vec2 screen{1920, 1080};
  struct Case {
    Vec2 pixel, unit;
  };
  const Case cases[] = {
      {{0, 0}, {0, 720}}, {{960, 540}, {640, 360}}, {{1920, 1080}, {1280, 0}}, {{150, 1005}, {100, 50}}};
  for (const Case& k : cases) {
    // At scale 1.5 the pixel (150, 1005) gives x = 150 / 1.5 = 100 and, because pixels count down
    // from the top, y = (1080 - 1005) / 1.5 = 50.
    const Vec2 u = c.screenToCanvas(k.pixel, screen);
    EXPECT_NEAR(u.x, k.unit.x, 1e-3f);
    EXPECT_NEAR(u.y, k.unit.y, 1e-3f);
    const Vec2 back = c.canvasToScreen(u, screen);
    EXPECT_NEAR(back.x, k.pixel.x, 1e-3f);
    EXPECT_NEAR(back.y, k.pixel.y, 1e-3f);
  }
}

TEST_F(CanvasLayoutTest, AnchorPivotSizeAndOffsetPlaceAWidgetOnTheCanvas) {
  Canvas& c = makeCanvas();
  struct Case {
    const char* what;
    Vec2 anchor, pivot, size, offset;
    Vec4 rect;
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 30}, {0, 0}, {590, 345, 100, 30}},
      {"lower left", {0, 0}, {0, 0}, {200, 50}, {10, 20}, {10, 20, 200, 50}},
      {"upper right", {1, 1}, {1, 1}, {100, 40}, {-10, -10}, {1170, 670, 100, 40}},
      {"top centre", {0.5f, 1}, {0.5f, 1}, {300, 60}, {0, 0}, {490, 660, 300, 60}},
      {"pivot apart from anchor", {0, 0}, {1, 1}, {100, 100}, {0, 0}, {-100, -100, 100, 100}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Image& img = widget<Image>(c.object(), k.what, k.anchor, k.pivot, k.size, k.offset);
    // The anchor picks a point in the parent, the offset moves it, and the pivot of the widget
    // lands there. For the upper right row that point is (1270, 710), and taking off the whole
    // size gives (1170, 670).
    expectRect(img.canvasRect(), k.rect);
  }
}

TEST_F(CanvasLayoutTest, StretchedSidesSpanTheParentWithSizeAsMargin) {
  Canvas& c = makeCanvas();
  Image& bar = widget<Image>(c.object(), "Bar", {0.5f, 0}, {0.5f, 0}, {-20, 50});
  // On a stretched side the size is added to the parent's: 1280 - 20 = 1260, which leaves a margin
  // of 10 at both ends.
  bar.stretchWidth = true;
  expectRect(bar.canvasRect(), {10, 0, 1260, 50});
  Image& back = widget<Image>(c.object(), "Back", {0, 0}, {0.5f, 0.5f}, {0, 0});
  // With its anchor at (0, 0) and a centred pivot this would hang half off the canvas, so the full
  // rectangle shows that a stretched side takes no position from the anchor.
  back.stretchWidth = back.stretchHeight = true;
  expectRect(back.canvasRect(), {0, 0, 1280, 720});
}

TEST_F(CanvasLayoutTest, NestedWidgetsArePlacedInTheirParentsRectangle) {
  Canvas& c = makeCanvas();
  Image& panel = widget<Image>(c.object(), "Panel", {1, 0}, {1, 0}, {400, 200}, {-20, 20});
  expectRect(panel.canvasRect(), {860, 20, 400, 200});
  // The panel's upper left corner is (860, 220). The offset moves it to (870, 210), and the height
  // of 50 hangs below, so y is 160.
  Label& title = widget<Label>(panel.object(), "Title", {0, 1}, {0, 1}, {100, 50}, {10, -10});
  expectRect(title.canvasRect(), {870, 160, 100, 50});
  // An object with no widget passes its parent's rectangle on, moved by its transform.
  SceneObject& holder = child(panel.object(), "Holder");
  holder.transform().setLocalPosition({5, 5, 0});
  Label& inner = widget<Label>(holder, "Inner", {0, 0}, {0, 0}, {10, 10});
  expectRect(inner.canvasRect(), {865, 25, 10, 10});
}

TEST_F(CanvasLayoutTest, TransformsMoveAndScaleWidgetsAroundTheirPivot) {
  Canvas& c = makeCanvas();
  Image& panel = widget<Image>(c.object(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
  panel.object().transform().setLocalScale({2, 2, 1});
  // The pivot stays at (640, 360) while the size doubles around it, giving 640 - 200 and 360 -
  // 100.
  expectRect(panel.canvasRect(), {440, 260, 400, 200});
  // The parent's scale also applies to the offset: 5 units become 10, from (440, 260) to (450,
  // 270).
  Image& corner = widget<Image>(panel.object(), "Corner", {0, 0}, {0, 0}, {10, 10}, {5, 5});
  expectRect(corner.canvasRect(), {450, 270, 20, 20});
  EXPECT_EQ(corner.canvasScale(), Vec2(2, 2));
  // A label raised by its local position, as the info text rises.
  Label& info = widget<Label>(c.object(), "Info", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 30});
  info.object().transform().setLocalPosition({0, 5, 0});
  expectRect(info.canvasRect(), {590, 350, 100, 30});
  // Scaled to nothing it has no area, and no division goes wrong below it.
  panel.object().transform().setLocalScale({0, 0, 1});
  // The corner collapses onto the panel's pivot, the one point that scaling leaves in place.
  expectRect(corner.canvasRect(), {640, 360, 0, 0});
}

TEST_F(CanvasLayoutTest, AWiderScreenWidensTheCanvasSoCornerWidgetsStayInTheCorners) {
  Canvas& c = makeCanvas();
  // The side ratios are 2 and 1, so the scale stays 1 and the extra width becomes extra units.
  ui->setScreenSize({2560, 720});
  Image& corner = widget<Image>(c.object(), "Corner", {1, 1}, {1, 1}, {100, 40});
  expectRect(corner.canvasRect(), {2460, 680, 100, 40});
  expectRect(c.fullRect(), {0, 0, 2560, 720});
}

}  // namespace
}  // namespace hf::test
