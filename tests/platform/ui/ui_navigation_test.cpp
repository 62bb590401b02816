// The keyboard and pad focus: which controls are on show, where the arrows take it, what Return,
// Escape and the pad's buttons do, how it follows a screen that goes away, and how it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/input/pad_names.h"
#include "platform/input/standard_input.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/ui_navigation.h"
#include "ui_fixture.h"

namespace hf::test {
namespace {

// Moves the UI's focus with keyboard and pad events and checks where it lands, what it presses and
// when its frame is drawn. Events pushed into StandardInput are acted on in the next frame, so the
// helpers run one frame after the press and one after the release, which makes every call a fresh
// press. Each test starts with four buttons in two rows and two columns on a canvas that allows
// navigation, and their clicks are logged by name in one list.
class UiNavigationTest : public UiTest {
 protected:
  void SetUp() override {
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    canvas = &makeCanvas();
    canvas->navigation = true;
    // A B
    // C D
    a = &button(canvas->object(), "A", {100, 500});
    b = &button(canvas->object(), "B", {400, 500});
    c = &button(canvas->object(), "C", {100, 300});
    d = &button(canvas->object(), "D", {400, 300});
    frames(1);
  }
  Button& button(SceneObject& parent, const std::string& name, Vec2 corner, Vec2 size = {160, 60}) {
    Button& btn = boxAt<Button>(parent, name, corner, size);
    btn.onClick.addListener([this, name](const Value&) { clicks.push_back(name); });
    return btn;
  }
  void key(Key k) {
    input->pushEvent({InputEvent::Type::KeyDown, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
    input->pushEvent({InputEvent::Type::KeyUp, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
  }
  void padButton(std::string_view name) {
    // A pad button travels by its name, so the event carries no key.
    input->pushEvent({InputEvent::Type::ButtonDown, Key::Unknown, std::string(name), 0.f, Vec2(0.f), 0});
    frames(1);
    input->pushEvent({InputEvent::Type::ButtonUp, Key::Unknown, std::string(name), 0.f, Vec2(0.f), 0});
    frames(1);
  }
  UiNavigation& nav() { return ui->navigation(); }
  // A dash stands for no focus, so a failed check prints something readable and a null focus is
  // not followed.
  std::string focusName() { return nav().focus() ? nav().focus()->object().name() : std::string("-"); }
  std::vector<std::string> onShow() {
    std::vector<std::string> out;
    for (UiElement* e : nav().controlsOnShow()) out.push_back(e->object().name());
    return out;
  }

  StandardInput* input = nullptr;
  Canvas* canvas = nullptr;
  Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiNavigationTest, TheFirstArrowShowsTheFocusAndTheNextOnesMoveItToTheNearestThatWay) {
  EXPECT_FALSE(nav().focusVisible());
  key(Key::Down);
  EXPECT_EQ(focusName(), "A");  // shown where it starts, not moved
  EXPECT_TRUE(nav().focusVisible());
  struct Case {
    Button* from;
    Key arrow;
    const char* to;
  };
  // A and C stand at x = 100, B and D at 400, with A and B in the upper row. An arrow with nothing
  // that way, such as Up from A, leaves the focus where it is.
  const Case cases[] = {
      {a, Key::Right, "B"}, {a, Key::Down, "C"}, {a, Key::Up, "A"},   {a, Key::Left, "A"},
      {d, Key::Up, "B"},    {d, Key::Left, "C"}, {d, Key::Right, "D"}, {c, Key::Right, "D"},
  };
  for (const Case& k : cases) {
    // The focus is set as already visible; otherwise the arrow would be spent on showing it and
    // would not move it.
    nav().setFocus(k.from, true);
    key(k.arrow);
    EXPECT_EQ(focusName(), k.to) << k.from->object().name() << " " << static_cast<int>(k.arrow);
  }
  nav().setFocus(a, true);
  padButton(pad::Right);
  padButton(pad::Down);
  EXPECT_EQ(focusName(), "D");
  EXPECT_TRUE(clicks.empty());  // moving presses nothing
}

TEST_F(UiNavigationTest, OnlyControlsAPressCouldReachAreOnShow) {
  struct Case {
    const char* what;
    // A std::function and not a plain function pointer, because the popup case captures the
    // fixture.
    std::function<void(SceneObject& area, Button& hidden)> hide;
  };
  const Case cases[] = {
      {"slid off the screen", [](SceneObject& area, Button&) { area.transform().setLocalPosition({0, -900, 0}); }},
      {"covered by a popup", [this](SceneObject&, Button&) { boxAt<Image>(canvas->object(), "Popup", {0, 0}, {1280, 720}); }},
      {"its group faded out", [](SceneObject& area, Button&) { area.addComponent<CanvasGroup>()->alpha = 0.f; }},
      {"locked", [](SceneObject&, Button& h) { h.interactable = false; }},
      {"inactive", [](SceneObject& area, Button&) { area.setActive(false); }},
      {"navigation none", [](SceneObject&, Button& h) { h.navigation = NavigationMode::None; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SceneObject& area = child(canvas->object(), std::string("Area ") + k.what);
    Button& hidden = button(area, "Hidden", {700, 300});
    // Seeing the button listed first proves that it is the case's own change that takes it away.
    EXPECT_EQ(onShow(), (std::vector<std::string>{"A", "B", "C", "D", "Hidden"}));
    k.hide(area, hidden);
    const std::vector<std::string> shown = onShow();
    // Only this name is counted, since the popup hides the other four buttons as well.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Hidden"), 0);
    // The popup hangs on the canvas and not on the area, so it would outlive the area and keep A
    // to D covered in the next case.
    if (SceneObject* popup = engine.find("Popup")) engine.destroyImmediate(*popup);
    engine.destroyImmediate(area);
  }
  canvas->navigation = false;  // a HUD, where the arrows steer
  EXPECT_TRUE(onShow().empty());
  key(Key::Down);
  EXPECT_EQ(focusName(), "-");
}

TEST_F(UiNavigationTest, ReturnOrPadAPressesTheFocusedControlOnceItShows) {
  Toggle& t = boxAt<Toggle>(canvas->object(), "Sound", {700, 500}, {60, 60});
  const Vec2 onB = pointerAt(*canvas, {480, 530});
  ui->pointerDown(onB);
  ui->pointerUp(onB);
  EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));
  EXPECT_EQ(focusName(), "B");  // the pointer put the focus there, unseen
  EXPECT_FALSE(nav().focusVisible());
  key(Key::Return);  // shows it first
  EXPECT_TRUE(nav().focusVisible());
  EXPECT_EQ(clicks.size(), 1u);
  // Return and the pad's A add one click each to the one the pointer made, which gives three.
  key(Key::Return);
  padButton(pad::A);
  EXPECT_EQ(clicks, (std::vector<std::string>{"B", "B", "B"}));
  nav().setFocus(&t, true);
  key(Key::Return);
  EXPECT_TRUE(t.isOn());
}

TEST_F(UiNavigationTest, TheBackKeyClicksTheTopmostCancelButtonOnShow) {
  key(Key::Escape);
  EXPECT_TRUE(clicks.empty());  // no cancel button: nothing
  c->cancel = true;
  key(Key::Escape);
  SceneObject& popup = child(canvas->object(), "Popup");
  // Close does not overlap C, so both cancel buttons are on show and the one later in the
  // hierarchy wins. Its click only logs and leaves the popup open, so the pad's B and the Android
  // key both reach it.
  button(popup, "Close", {900, 100}).cancel = true;
  padButton(pad::B);
  key(Key::AndroidBack);
  popup.setActive(false);
  key(Key::Escape);
  EXPECT_EQ(clicks, (std::vector<std::string>{"C", "Close", "Close", "C"}));
}

TEST_F(UiNavigationTest, AFocusedSliderTakesLeftAndRightAndAVerticalControlLeavesThemAlone) {
  Slider& volume = boxAt<Slider>(canvas->object(), "Volume", {700, 500}, {300, 30});
  volume.interactable = true;
  volume.setValue(0.5f);
  nav().setFocus(&volume, true);
  // Each arrow moves the value by 0.1: from 0.5 to 0.7 with two presses, then back to 0.6 with one
  // to the left.
  key(Key::Right);
  key(Key::Right);
  EXPECT_NEAR(volume.value(), 0.7f, 1e-5f);
  key(Key::Left);
  EXPECT_NEAR(volume.value(), 0.6f, 1e-5f);
  EXPECT_EQ(focusName(), "Volume");
  key(Key::Down);
  EXPECT_EQ(focusName(), "D");

  a->navigation = NavigationMode::Vertical;  // a carousel's own arrows switch its entries
  nav().setFocus(a, true);
  key(Key::Right);
  EXPECT_EQ(focusName(), "A");
  key(Key::Down);
  EXPECT_EQ(focusName(), "C");
}

TEST_F(UiNavigationTest, AFocusWhoseScreenGoesAwayMovesToTheNextScreensFirstControl) {
  SceneObject& home = child(canvas->object(), "Home");
  Button& play = button(home, "Play", {600, 100});
  SceneObject& next = child(canvas->object(), "Next");
  // The button's corner moves to y = 100 - 900 = -800, well below the canvas, whose bottom is at
  // 0.
  next.transform().setLocalPosition({0, -900, 0});  // waiting below the screen
  button(next, "Ok", {600, 100});
  nav().setFocus(&play, true);
  frames(1);
  EXPECT_EQ(focusName(), "Play");
  home.transform().setLocalPosition({0, 900, 0});
  next.transform().setLocalPosition({0, 0, 0});
  // The focus is moved while a frame runs, so the checks need this one after the screens have
  // changed places. A was made before either screen and so comes first, ahead of Ok.
  frames(1);
  EXPECT_EQ(focusName(), "A");  // the first control on show
  EXPECT_TRUE(nav().focusVisible());
}

TEST_F(UiNavigationTest, TheFocusFrameIsDrawnOnlyOnceItShows) {
  auto frameQuads = [&] {
    std::vector<UiCommand> out;
    buildUiCommands(engine, {1280.f, 720.f}, out);
    // The frame is told from other quads by its exact colour, so a widget drawn in the same colour
    // would be counted too.
    return std::count_if(out.begin(), out.end(), [](const UiCommand& k) {
      return k.kind == UiCommand::Kind::Quad && k.color == Color(1.f, 0.85f, 0.15f, 1.f);
    });
  };
  nav().setFocus(b, false);
  EXPECT_EQ(frameQuads(), 0);
  nav().setFocus(b, true);
  EXPECT_EQ(frameQuads(), 4);
  std::vector<UiCommand> out;
  buildUiCommands(engine, {1280.f, 720.f}, out);
  // The frame's four quads are expected at the very end of the list, so this is the first of them.
  // It starts 8 units outside the button's corner at (400, 500) and is 160 + 16 = 176 wide, 8 more
  // on either side.
  const UiCommand& top = out[out.size() - 4];  // the frame's top edge sits just above the button
  EXPECT_NEAR(top.rect.x, 400.f - 8.f, 1e-3f);
  EXPECT_NEAR(top.rect.y, 500.f - 8.f, 1e-3f);
  EXPECT_NEAR(top.rect.z, 160.f + 16.f, 1e-3f);
  // A panel that fades away with the focused control and leaves nothing on show in its place (a
  // level's start panel) takes the frame with it.
  b->object().addComponent<CanvasGroup>()->alpha = 0.f;
  // No frame has run since the fade, so the focus has had no chance to move; building the commands
  // must itself leave out the frame of a control no longer on show.
  EXPECT_EQ(frameQuads(), 0);
}

}  // namespace
}  // namespace hf::test
