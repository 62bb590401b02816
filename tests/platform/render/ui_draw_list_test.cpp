// How canvases and their widgets become 2D draw commands, and the GUI pass after them.
#include <gtest/gtest.h>

#include "platform/render/gui.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/text_effect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "render_fixture.h"

namespace hf {
namespace {

using Kind = UiCommand::Kind;

// Checks how canvases, widgets and the GUI pass turn into one flat list of 2D draw commands. The
// fixture makes a canvas, `widget` hangs components under it, and `commands()` steps a frame and
// returns a copy of the list, so an earlier list can be kept while the scene changes. The order of
// the list is the drawing order, and many checks depend on it. Rectangles are x, y, width and
// height, measured from the lower-left corner.
class UiDrawTest : public test::RenderTest {
 protected:
  // The base class has already added the render system by now. No UI system is added here, and
  // canvas units then come out as pixels one to one.
  UiDrawTest() { canvas = &engine.createObject("Canvas"); canvas->addComponent<Canvas>(); }

  // A widget of `size` at the lower-left corner of the canvas (plus `at`).
  template <class T>
  T& widget(const char* name, Vec2 size, Vec2 at = Vec2(0.f), SceneObject* parent = nullptr) {
    // A null parent means the fixture's canvas. Passing another object puts the widget deeper in
    // the tree or on another canvas.
    SceneObject& o = engine.createObject(name, parent ? parent : canvas);
    T* w = o.template addComponent<T>();
    // With anchor and pivot both at the lower-left corner, offset and size are the drawn rectangle
    // itself: size (200, 100) at (10, 20) gives (10, 20, 200, 100).
    w->anchor = {0, 0};
    w->pivot = {0, 0};
    w->size = size;
    w->offset = at;
    return *w;
  }
  std::vector<UiCommand> commands() {
    frames(1);
    return render->frame().ui;
  }
  SceneObject* canvas = nullptr;
};

TEST_F(UiDrawTest, ImagesAndLabelsAreDrawnInHierarchyOrderWithTheirAlpha) {
  auto& back = widget<Image>("Back", {200, 100}, {10, 20});
  back.color = {0.2f, 0.3f, 0.4f, 0.5f};
  back.sprite = "rounded";
  auto& label = widget<Label>("Title", {200, 40}, {10, 60});
  label.text = "Hornfield";
  label.fontSize = 30.f;
  label.alignment = TextAlign::Left;
  const auto ui = commands();
  ASSERT_EQ(ui.size(), 2u);
  EXPECT_EQ(ui[0].kind, Kind::Quad);
  EXPECT_EQ(ui[0].rect, Vec4(10, 20, 200, 100));
  EXPECT_EQ(ui[0].color, back.color);
  EXPECT_EQ(ui[0].shape, UiShape::Rounded);
  EXPECT_EQ(ui[1].kind, Kind::Text);
  EXPECT_EQ(ui[1].text, "Hornfield");
  EXPECT_EQ(ui[1].fontPixels, 30.f);
  EXPECT_EQ(ui[1].align, TextAlign::Left);
  // Without a `TextEffect` on the label there is no progress per letter.
  EXPECT_TRUE(ui[1].letterProgress.empty());
}

TEST_F(UiDrawTest, ACanvasGroupFadesItsWidgetsAndHiddenOnesAreLeftOut) {
  SceneObject& panel = engine.createObject("Panel", canvas);
  auto* group = panel.addComponent<CanvasGroup>();
  group->alpha = 0.5f;
  widget<Image>("Faded", {10, 10}, {}, &panel);
  widget<Image>("Inactive", {10, 10}).object().setActive(false);
  widget<Image>("Disabled", {10, 10}).setEnabled(false);
  auto ui = commands();
  ASSERT_EQ(ui.size(), 1u);
  // The group's 0.5 is multiplied into the image's own alpha, which is 1 by default.
  EXPECT_FLOAT_EQ(ui[0].color.w, 0.5f);
  // A fully faded group yields no commands at all, not commands with zero alpha.
  group->alpha = 0.f;
  EXPECT_TRUE(commands().empty());
}

// `fillWidth` is the expected width in a bar 300 wide: (value - min) / (max - min) * 300. For 25
// in 0 to 100 that is 75, and for 20 in 10 to 20 it is the full 300.
struct SliderCase {
  float min, max, value;
  float fillWidth;
};

class SliderFill : public UiDrawTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(SliderFill, FillsByTheNormalizedValue) {
  const SliderCase c = GetParam();
  auto& bar = widget<ProgressBar>("Health", {300, 20}, {5, 5});
  bar.minValue = c.min;
  bar.maxValue = c.max;
  bar.setValue(c.value);
  const auto ui = commands();
  ASSERT_GE(ui.size(), 1u);
  EXPECT_EQ(ui[0].rect, Vec4(5, 5, 300, 20));  // the back
  EXPECT_EQ(ui[0].color, Color(Vec3(bar.backColor), bar.backColor.w));
  // The zero case has to leave early, because there is no second command to look at.
  if (c.fillWidth == 0.f) {
    EXPECT_EQ(ui.size(), 1u);  // an empty fill draws nothing
    return;
  }
  ASSERT_EQ(ui.size(), 2u);  // a progress bar has no handle
  EXPECT_EQ(ui[1].rect, Vec4(5, 5, c.fillWidth, 20));
  EXPECT_EQ(ui[1].color, bar.fillColor);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderFill,
                         testing::Values(SliderCase{0, 1, 0.5f, 150}, SliderCase{0, 100, 25, 75},
                                         SliderCase{10, 20, 20, 300}, SliderCase{0, 1, 0, 0}));

TEST_F(UiDrawTest, ADraggableSliderHasAHandleAtTheEndOfItsFill) {
  auto& s = widget<Slider>("Volume", {200, 10});
  // This is what brings the handle, the third command after back and fill. The progress bar above
  // has none.
  s.interactable = true;
  s.setValue(0.25f);
  const auto ui = commands();
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_EQ(ui[2].shape, UiShape::Circle);
  // The middle of the handle, not its left edge, sits at the end of the fill: 0.25 of 200 is 50.
  EXPECT_NEAR(ui[2].rect.x + ui[2].rect.z / 2, 50.f, 1e-3f);
}

TEST_F(UiDrawTest, AButtonThatCannotBePressedIsDimmed) {
  auto& on = widget<Button>("On", {100, 40});
  auto& off = widget<Button>("Off", {100, 40});
  off.interactable = false;
  const auto ui = commands();
  ASSERT_EQ(ui.size(), 2u);
  EXPECT_EQ(ui[0].color, on.color);
  // Only the direction of the change is checked, in colour and in alpha, so the amount of dimming
  // can be tuned freely.
  EXPECT_LT(ui[1].color.x, on.color.x);
  EXPECT_LT(ui[1].color.w, on.color.w);
}

TEST_F(UiDrawTest, AToggleShowsItsCheckMarkOnlyWhenOn) {
  auto& t = widget<Toggle>("Music", {200, 30});
  EXPECT_EQ(commands().size(), 1u);  // the box
  t.setIsOnWithoutNotify(true);
  const auto ui = commands();
  ASSERT_EQ(ui.size(), 3u);  // box, fill, mark
  // The box is a square as high as the widget, at its left end: 30 by 30 out of 200 by 30.
  EXPECT_EQ(ui[0].rect, Vec4(0, 0, 30, 30));
  EXPECT_EQ(ui[2].kind, Kind::Text);
  EXPECT_EQ(ui[2].text, "\xE2\x9C\x93");
}

TEST_F(UiDrawTest, ATextFieldShowsItsTextOrElseItsPlaceholder) {
  auto& f = widget<TextField>("Name", {200, 40});
  f.placeholder = "Your name";
  auto ui = commands();
  ASSERT_EQ(ui.size(), 2u);
  EXPECT_EQ(ui[1].text, "Your name");
  // The text takes the placeholder's place in the same command, so the count stays at 2.
  f.text = "Ada";
  ui = commands();
  ASSERT_EQ(ui.size(), 2u);
  EXPECT_EQ(ui[1].text, "Ada");
  EXPECT_EQ(ui[1].align, TextAlign::Left);
}

TEST_F(UiDrawTest, ATextEffectGivesEachLetterItsProgress) {
  auto& label = widget<Label>("Score", {300, 40});
  label.text = "SCORE";
  auto* fx = label.object().addComponent<TextEffect>();
  fx->entry = TextEntry::Drop;
  fx->secondsPerLetter = 0.1f;
  fx->letterSeconds = 0.2f;
  // Letters start 0.1 s apart and take 0.2 s each. After 0.15 s the first is under way, while the
  // fifth, due at 0.4 s, has not begun.
  fx->playEntry();
  engine.step(0.15);
  // Read directly, because `commands()` would step another frame and move the letters on.
  const auto& ui = render->frame().ui;
  ASSERT_EQ(ui.size(), 1u);
  EXPECT_EQ(ui[0].effect, TextEntry::Drop);
  ASSERT_EQ(ui[0].letterProgress.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(ui[0].letterProgress[i], fx->letterProgress(i)) << i;
  EXPECT_GT(ui[0].letterProgress[0], 0.f);
  EXPECT_EQ(ui[0].letterProgress[4], 0.f);
}

TEST_F(UiDrawTest, CanvasesAreDrawnBySortOrderThenSceneOrder) {
  widget<Image>("FromFirst", {1, 1});
  SceneObject& top = engine.createObject("Top");
  top.addComponent<Canvas>()->sortOrder = 5;
  widget<Image>("FromTop", {2, 2}, {}, &top);
  // Nested under the first canvas but with a lower order, so it has to come out before its parent.
  // The widths 1, 2 and 3 tell the images apart, and a count of three shows that the parent does
  // not draw the nested one again.
  SceneObject& nested = engine.createObject("Nested", canvas);
  nested.addComponent<Canvas>()->sortOrder = -1;
  widget<Image>("FromNested", {3, 3}, {}, &nested);
  const auto ui = commands();
  ASSERT_EQ(ui.size(), 3u);
  EXPECT_EQ(ui[0].rect.z, 3.f);  // the nested canvas, drawn once, first
  EXPECT_EQ(ui[1].rect.z, 1.f);
  EXPECT_EQ(ui[2].rect.z, 2.f);
}

// Only objects that hold an enabled widget, and those above them, are visited: what shows still
// comes in hierarchy order, however late a widget was switched on or moved.
TEST_F(UiDrawTest, WidgetsDeepInTheTreeComeInHierarchyOrderHoweverTheyWereSwitchedOn) {
  auto& first = widget<Image>("First", {3, 3});
  SceneObject& outer = engine.createObject("Outer", canvas);
  SceneObject& inner = engine.createObject("Inner", &outer);
  widget<Image>("Deep", {1, 1}, {}, &inner);
  auto& late = widget<Image>("Late", {2, 2});
  late.setEnabled(false);
  for (int i = 0; i < 50; ++i) engine.createObject("Empty", &outer);  // widgetless: never visited
  // Each call steps a frame and lists the widths, which serve as names for the images: First is 3,
  // Deep is 1 and Late is 2.
  auto widths = [&] {
    std::vector<float> out;
    for (const UiCommand& c : commands()) out.push_back(c.rect.z);
    return out;
  };
  EXPECT_EQ(widths(), (std::vector<float>{3, 1}));
  late.setEnabled(true);
  // Moving First under Inner makes it the last child there, so it follows Deep and still comes
  // before Late, which hangs directly under the canvas after Outer.
  first.object().setParent(&inner);  // now after Deep
  EXPECT_EQ(widths(), (std::vector<float>{1, 3, 2}));
  // Takes both Deep and First out at once, since both are now under Inner.
  inner.setActive(false);
  EXPECT_EQ(widths(), (std::vector<float>{2}));
}

TEST_F(UiDrawTest, CanvasUnitsScaleToTheScreenBySmallerSide) {
  engine.addSystem(std::make_unique<UiSystem>(engine));
  null->setDrawableSize({2560, 1600});  // 2x wide, 2.22x tall: scale 2, the canvas grows taller
  auto& img = widget<Image>("TopRight", {100, 50});
  // Pins the image's upper-right corner to the screen's. At scale 2 its 100 by 50 units become 200
  // by 100 pixels, so it starts at (2360, 1500).
  img.anchor = {1, 1};
  img.pivot = {1, 1};
  frames(1);  // the UI learns the screen at the start of a frame
  const auto ui = commands();
  ASSERT_EQ(ui.size(), 1u);
  EXPECT_EQ(ui[0].rect, Vec4(2560 - 200, 1600 - 100, 200, 100));
}

// Draws through the GUI pass as a loader bar would.
class GuiOverlay : public Component {
  HF_COMPONENT(GuiOverlay, Component)
 public:
  static void reflect(Reflector&) {}
  void onGui() override {
    Gui* gui = Gui::of(engine());
    // On failure this returns from `onGui`, so a null `gui` is never used below.
    ASSERT_NE(gui, nullptr);
    // GUI rectangles count y down from the top, and the commands count it up from the bottom. With
    // y = 30 and height 10 the result is 720 - 30 - 10 = 680.
    gui->drawTexture({20, 30, 100, 10}, "rounded", {1, 0, 0, 1});
    gui->label({20, 50, 200, 20}, "Loading", 18.f);
    gui->drawTexture({0, 0, 1, 1}, "sparkles");
  }
};

TEST_F(UiDrawTest, TheGuiPassDrawsAfterTheCanvasesInPixelsFromTheTop) {
  widget<Image>("Canvas image", {10, 10});
  engine.createObject("Overlay").addComponent<GuiOverlay>();
  const auto ui = commands();
  // One image from the canvas, then the three GUI calls in the order they were made.
  ASSERT_EQ(ui.size(), 4u);
  EXPECT_EQ(ui[0].rect, Vec4(0, 0, 10, 10));
  EXPECT_EQ(ui[1].rect, Vec4(20, 720 - 40, 100, 10));
  EXPECT_EQ(ui[1].shape, UiShape::Rounded);
  EXPECT_EQ(ui[2].text, "Loading");
  EXPECT_EQ(ui[2].rect, Vec4(20, 720 - 70, 200, 20));
  EXPECT_EQ(ui[3].shape, UiShape::Rect);
  // A second frame asks for the missing picture again, so the checks below can show that the
  // warning is not repeated.
  commands();
  EXPECT_EQ(engine.log().count("GUI: no picture named \"sparkles\"; drawing a plain rectangle"), 1);
  EXPECT_EQ(render->frame().ui.size(), 4u);  // queued anew each frame, not piled up
}

}  // namespace
}  // namespace hf
