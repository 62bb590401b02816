// Buttons that act once per showing: a double click (in one frame, in the next, 90 ms apart), a
// second Return or a click by name fire them once; they take presses again when their screen is
// shown again (activated again, or rearmed by the code that brings a popup back).
#include <gtest/gtest.h>

#include "platform/input/pad_names.h"
#include "platform/input/standard_input.h"
#include "ui_fixture.h"

namespace hf::test {
namespace {

class OncePerShowingTest : public UiTest {
 protected:
  void SetUp() override {
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    canvas = &makeCanvas();
    canvas->navigation = true;
    popup = &child(canvas->object(), "Popup");
    yes = &boxAt<Button>(*popup, "Yes", {300, 300}, {200, 60});
    yes->oncePerShowing = true;
    yes->onClick.addListener([this](const Value&) { ++paid; });
    frames(1);
  }
  Vec2 centre(const Button& b) {
    const Vec4 r = b.canvasRect();
    return pointerAt(*canvas, {r.x + r.z / 2, r.y + r.w / 2});
  }
  void mouse(InputEvent::Type t, Vec2 at) { input->pushEvent({t, Key::Unknown, {}, 0.f, at, 0}); }
  // Two clicks of the mouse on `b`, `gapFrames` frames apart.
  void doubleClick(const Button& b, int gapFrames) {
    const Vec2 at = centre(b);
    using T = InputEvent::Type;
    mouse(T::PointerDown, at);
    mouse(T::PointerUp, at);
    frames(gapFrames);
    mouse(T::PointerDown, at);
    mouse(T::PointerUp, at);
    frames(1);
  }
  void key(Key k) {
    input->pushEvent({InputEvent::Type::KeyDown, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
    input->pushEvent({InputEvent::Type::KeyUp, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
  }
  void pad(const char* name) {
    input->pushEvent({InputEvent::Type::ButtonDown, Key::Unknown, name, 0.f, Vec2(0.f), 0});
    frames(1);
    input->pushEvent({InputEvent::Type::ButtonUp, Key::Unknown, name, 0.f, Vec2(0.f), 0});
    frames(1);
  }

  StandardInput* input = nullptr;
  Canvas* canvas = nullptr;
  SceneObject* popup = nullptr;
  Button* yes = nullptr;
  int paid = 0;
};

TEST_F(OncePerShowingTest, ADoubleClickFiresOnceWhateverItsGapWhileAPlainButtonFiresTwice) {
  Button& plain = boxAt<Button>(canvas->object(), "Plain", {700, 300}, {200, 60});
  int plainClicks = 0;
  plain.onClick.addListener([&](const Value&) { ++plainClicks; });
  frames(1);
  // One frame apart, and 90 ms apart (three frames of 30 ms) as a real mouse does.
  for (const int gap : {1, 3}) {
    SCOPED_TRACE(gap);
    paid = 0;
    plainClicks = 0;
    popup->setActive(false);  // the popup shown again: its button takes a press again
    popup->setActive(true);
    frames(1);
    doubleClick(*yes, gap);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(yes->spent());
    doubleClick(plain, gap);
    EXPECT_EQ(plainClicks, 2);
  }
}

TEST_F(OncePerShowingTest, ScriptsKeysAndThePadAreRefusedTooUntilItIsShownAgain) {
  EXPECT_TRUE(clickByName(engine, "Yes"));
  EXPECT_FALSE(clickByName(engine, "Yes"));
  EXPECT_FALSE(yes->click());
  EXPECT_EQ(paid, 1);

  rearmButtons(*popup);  // a popup brought back while it was still on screen
  EXPECT_FALSE(yes->spent());
  key(Key::Down);  // the focus shows on it
  ASSERT_EQ(ui->navigation().focus(), yes);
  key(Key::Return);
  key(Key::Return);
  pad(pad::A);
  EXPECT_EQ(paid, 2);

  popup->setActive(false);
  popup->setActive(true);
  frames(1);
  pad(pad::Down);
  pad(pad::A);
  pad(pad::A);
  EXPECT_EQ(paid, 3);
}

TEST_F(OncePerShowingTest, ItsHandlerClickingItAgainIsRefused) {
  int inner = 0, depth = 0;
  yes->onClick.addListener([&](const Value&) {
    if (++depth == 1) inner += yes->click() ? 1 : 0;  // once: a button without the flag would recurse
  });
  EXPECT_TRUE(yes->click());
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(inner, 0);
}

}  // namespace
}  // namespace hf::test
