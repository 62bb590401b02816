// The on-screen joystick and buttons: dragged and pressed by pointers in canvas units, read as axes
// and buttons on their own and merged with the keyboard; disabled buttons show dimmed and never press.
#include <gtest/gtest.h>

#include <cmath>

#include "input_test_support.h"
#include "platform/input/input_types.h"
#include "platform/input/on_screen_controls.h"
#include "platform/ui/ui_system.h"

namespace hf::test {
namespace {

// On a canvas of 1280 x 720 units with no screen size known, a unit is a pixel and y runs up.
Vec2 pixelOf(Vec2 canvasPoint) { return {canvasPoint.x, 720.f - canvasPoint.y}; }

// Places a joystick and a button on one canvas, with their expected centres written out separately
// in canvas units. Tests aim touches at those centres and run a frame before reading the input
// system or the controls.
class OnScreenKitTest : public InputTest {
 protected:
  SceneObject* canvas = nullptr;
  OnScreenJoystick* stick = nullptr;
  OnScreenButton* bite = nullptr;
  const Vec2 stickCentre{200.f, 200.f};
  const Vec2 biteCentre{1130.f, 150.f};

  void SetUp() override {
    registerInputTypes();
    canvas = &engine.createObject("Controls");
    canvas->addComponent<Canvas>();
    SceneObject& s = engine.createObject("Stick", canvas);
    // The object stays inactive while the joystick is filled in, so it first becomes active with
    // its final anchor, size and offset.
    s.setActive(false);
    stick = s.addComponent<OnScreenJoystick>();
    stick->anchor = {0.f, 0.f};
    stick->size = {200.f, 200.f};
    stick->offset = stickCentre;
    s.setActive(true);
    SceneObject& b = engine.createObject("BiteButton", canvas);
    bite = b.addComponent<OnScreenButton>();
    bite->buttonName = "Bite";
    // This anchor is the bottom right corner of the canvas. With the offset below, the centre is
    // 1280 - 150 = 1130 across and 0 + 150 = 150 up, which must match biteCentre.
    bite->anchor = {1.f, 0.f};
    bite->size = {120.f, 120.f};
    bite->offset = {-150.f, 150.f};
  }
  // Takes a point in canvas units with y up and turns it into the pixel that a pointer event
  // carries. It fits only the 1280 x 720 case that pixelOf assumes.
  void touch(int finger, Vec2 canvasPoint, T type = T::PointerDown) { pointer(finger, pixelOf(canvasPoint), type); }
};

TEST_F(OnScreenKitTest, TheControlsSitWhereTheirCanvasPutsThem) {
  EXPECT_TRUE(stick->containsCanvasPoint(stickCentre));
  EXPECT_TRUE(bite->containsCanvasPoint(biteCentre));
  EXPECT_FALSE(bite->containsCanvasPoint(stickCentre));
  // The point (200, 200) becomes pixel (200, 520), and toCanvas must undo exactly that flip.
  EXPECT_EQ(stick->toCanvas(pixelOf(stickCentre)), stickCentre);
}

TEST_F(OnScreenKitTest, DraggingTheJoystickGivesTheAxesAndLettingGoCentresThem) {
  touch(1, stickCentre);
  frames(1);
  EXPECT_TRUE(stick->dragging());
  EXPECT_FLOAT_EQ(input.onScreenAxis("Horizontal"), 0.f);
  // The joystick is 200 units wide, so its rim lies 100 from the centre and a drag of 50 reads
  // 0.5.
  touch(1, stickCentre + Vec2(50.f, 0.f), T::MouseMove);
  frames(1);
  EXPECT_NEAR(input.onScreenAxis("Horizontal"), 0.5f, 1e-4f);
  EXPECT_NEAR(input.getAxisRaw("Horizontal"), 0.5f, 1e-4f);
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.5f, 1e-4f) << "a stick is not smoothed";
  // 300 units up would be 3 rims, but the reading stops at 1 and the knob at 100. Horizontal falls
  // back to 0 because the offset is measured from the centre, not added to the last drag.
  touch(1, stickCentre + Vec2(0.f, 300.f), T::MouseMove);  // far past the rim, still held
  frames(1);
  EXPECT_NEAR(input.onScreenAxis("Vertical"), 1.f, 1e-4f);
  EXPECT_NEAR(input.onScreenAxis("Horizontal"), 0.f, 1e-4f);
  EXPECT_NEAR(stick->knobOffset().y, 100.f, 1e-3f);
  SceneObject* knob = stick->object().findChild("Knob");
  ASSERT_NE(knob, nullptr);
  EXPECT_NEAR(knob->getComponent<Image>()->offset.y, 100.f, 1e-3f) << "the knob follows the finger";
  touch(1, stickCentre + Vec2(0.f, 300.f), T::PointerUp);
  frames(1);
  EXPECT_FLOAT_EQ(input.onScreenAxis("Vertical"), 0.f);
  EXPECT_FALSE(stick->dragging());
}

TEST_F(OnScreenKitTest, KitAxesMergeWithTheKeyboardByTheLargestMagnitude) {
  touch(1, stickCentre);
  // Both events are handled in the same frame, in the order they were pushed. 30 of 100 units to
  // the left reads -0.3.
  touch(1, stickCentre + Vec2(-30.f, 0.f), T::MouseMove);
  frames(1);
  EXPECT_NEAR(input.getAxisRaw("Horizontal"), -0.3f, 1e-4f);
  key(Key::Right, true);
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.f);
  EXPECT_NEAR(input.onScreenAxis("Horizontal"), -0.3f, 1e-4f) << "the kit alone";
  // Raw and smoothed reads pick different winners in the same frame: raw compares 1 with -0.3 and
  // takes the key, while smoothed compares 0.1 with -0.3 and takes the stick.
  EXPECT_NEAR(input.getAxis("Horizontal"), -0.3f, 1e-4f) << "the key has smoothed to only 0.1";
}

TEST_F(OnScreenKitTest, AButtonPressesWhileHeldAndFiresItsEvents) {
  int pressed = 0, released = 0;
  bite->onPress.addListener([&](const Value&) { ++pressed; });
  bite->onRelease.addListener([&](const Value&) { ++released; });
  touch(2, biteCentre);
  frames(1);
  EXPECT_TRUE(input.onScreenButtonDown("Bite"));
  EXPECT_TRUE(input.getButtonDown("Bite"));
  EXPECT_TRUE(bite->pressed());
  EXPECT_EQ(pressed, 1);
  // A second frame without new events ends the "down" edge, but the button stays held.
  frames(1);
  EXPECT_FALSE(input.onScreenButtonDown("Bite"));
  EXPECT_TRUE(input.onScreenButton("Bite"));
  touch(2, biteCentre, T::PointerUp);
  frames(1);
  EXPECT_TRUE(input.onScreenButtonUp("Bite"));
  EXPECT_TRUE(input.getButtonUp("Bite"));
  EXPECT_EQ(released, 1);
  touch(3, {640.f, 360.f});  // on no control
  frames(1);
  EXPECT_FALSE(input.onScreenButton("Bite"));
  EXPECT_FLOAT_EQ(input.onScreenAxis("Horizontal"), 0.f);
}

TEST_F(OnScreenKitTest, ADisabledButtonShowsDimmedAndNeverPresses) {
  // Taken before the button is disabled, because dimming changes the colour itself. The value is
  // needed again to check that enabling restores it.
  const float alpha = bite->color.a;
  bite->setButtonEnabled(false);
  EXPECT_FALSE(bite->shownEnabled());
  EXPECT_FLOAT_EQ(bite->color.a, alpha * bite->disabledAlpha);
  touch(2, biteCentre);
  frames(1);
  EXPECT_FALSE(input.onScreenButtonDown("Bite"));
  EXPECT_FALSE(input.getButton("Bite"));
  bite->setButtonEnabled(true);  // the finger that pressed while it was off does not count
  frames(1);
  EXPECT_FALSE(input.onScreenButton("Bite"));
  EXPECT_FLOAT_EQ(bite->color.a, alpha);
  EXPECT_TRUE(bite->shownEnabled());
  // Lifting and touching again makes a fresh press, which counts now that the button is enabled.
  touch(2, biteCentre, T::PointerUp);
  frames(1);
  touch(2, biteCentre);
  frames(1);
  EXPECT_TRUE(input.onScreenButtonDown("Bite"));
  bite->setButtonEnabled(false);  // switching off mid-press lets go
  frames(1);
  EXPECT_FALSE(input.onScreenButton("Bite"));
  // Being switched off gives the same "up" edge as a lifted finger, so code that waits for the
  // release still gets it.
  EXPECT_TRUE(input.onScreenButtonUp("Bite"));
}

TEST_F(OnScreenKitTest, AScriptedPressOfTheSameNamePressesTheKitButtonWhenEnabled) {
  // This is a named button event with no pointer, as a script or a pad would send it; the kit
  // button picks it up by its buttonName.
  button("Bite", true);
  frames(1);
  EXPECT_TRUE(input.onScreenButtonDown("Bite"));
  button("Bite", false);
  frames(1);
  EXPECT_TRUE(input.onScreenButtonUp("Bite"));
  // The earlier press has been released by now, so the next one is a new press that the disabled
  // control must ignore.
  bite->SetButtonInactive();
  button("Bite", true);
  frames(1);
  EXPECT_FALSE(input.onScreenButtonDown("Bite"));
  EXPECT_TRUE(input.getButtonDown("Bite")) << "the named button itself still went down";
}

TEST_F(OnScreenKitTest, APadOrScriptedAxisMovesTheJoystickUntilAFingerTakesIt) {
  axis("Horizontal", 0.6f);
  axis("Vertical", -1.f);
  frames(1);
  // The pair (0.6, -1) has length sqrt(0.36 + 1) = sqrt(1.36), about 1.17, which is past the rim.
  // Dividing both by it keeps the direction and gives about 0.51 and -0.86.
  EXPECT_NEAR(input.onScreenAxis("Horizontal"), 0.6f / std::sqrt(1.36f), 1e-4f) << "kept within the rim";
  EXPECT_NEAR(input.onScreenAxis("Vertical"), -1.f / std::sqrt(1.36f), 1e-4f);
  EXPECT_LT(stick->knobOffset().y, -50.f) << "the knob shows it";
  // The finger lands 20 units right of the centre, so 20 / 100 = 0.2 replaces the axis values,
  // which are still set at 0.6 and -1.
  touch(1, stickCentre + Vec2(20.f, 0.f));
  frames(1);
  EXPECT_NEAR(input.onScreenAxis("Horizontal"), 0.2f, 1e-4f) << "the finger wins while it drags";
  EXPECT_NEAR(input.onScreenAxis("Vertical"), 0.f, 1e-4f);
  touch(1, stickCentre, T::PointerUp);
  // The named axes keep their values until told otherwise, so they are set to 0 together with the
  // lift to bring the stick to rest.
  axis("Horizontal", 0.f);
  axis("Vertical", 0.f);
  frames(1);
  EXPECT_FLOAT_EQ(input.onScreenAxis("Horizontal"), 0.f);
  stick->SetButtonInactive();
  axis("Vertical", 1.f);
  frames(1);
  EXPECT_FLOAT_EQ(input.onScreenAxis("Vertical"), 0.f) << "a disabled joystick reads nothing";
}

TEST_F(OnScreenKitTest, TheMouseWorksTheKitAsPointerZero) {
  // The move comes first because the key event carries no position of its own; the press lands
  // where the mouse was last seen.
  input.pushEvent({T::MouseMove, Key::Unknown, {}, 0.f, pixelOf(biteCentre), 0});
  key(Key::MouseLeft, true);
  frames(1);
  EXPECT_TRUE(input.onScreenButtonDown("Bite"));
}

TEST_F(OnScreenKitTest, AnInactiveOrDisabledControlTakesNoPointer) {
  bite->object().setActive(false);
  touch(2, biteCentre);
  frames(1);
  EXPECT_FALSE(input.onScreenButton("Bite"));
  // The finger is lifted before the second half, so the touch on the disabled component is a new
  // press and not the old one still held.
  touch(2, biteCentre, T::PointerUp);
  frames(1);
  bite->object().setActive(true);
  bite->setEnabled(false);
  EXPECT_FALSE(bite->shownEnabled());
  touch(2, biteCentre);
  frames(1);
  EXPECT_FALSE(input.onScreenButton("Bite"));
}

TEST_F(OnScreenKitTest, WithTheUiSystemAPanelOnTopCoversTheKit) {
  UiSystem& ui = engine.addSystem(std::make_unique<UiSystem>(engine));
  ui.setScreenSize({2560.f, 1440.f});  // twice the reference: two pixels a unit
  const Vec2 at = biteCentre * 2.f;
  // pixelOf assumes a height of 720, so the flip is done by hand: biteCentre doubled is (2260,
  // 300), which is pixel (2260, 1140).
  const Vec2 pixel{at.x, 1440.f - at.y};
  pointer(2, pixel, T::PointerDown);
  frames(1);
  // This first press shows that the pixel does hit the button at this screen size. Without it, the
  // later miss could come from a wrong position instead of the panel.
  EXPECT_TRUE(input.onScreenButtonDown("Bite"));
  pointer(2, pixel, T::PointerUp);
  frames(1);

  SceneObject& top = engine.createObject("PausePanel");
  top.addComponent<Canvas>()->sortOrder = 10;
  Image* panel = engine.createObject("Shade", &top).addComponent<Image>();
  // The shade is as large as the whole reference canvas, so it lies over the button too.
  panel->size = {1280.f, 720.f};
  pointer(2, pixel, T::PointerDown);
  frames(1);
  EXPECT_FALSE(input.onScreenButton("Bite"));
}

TEST_F(OnScreenKitTest, SceneFilesPlaceKitControlsWithTheirNamesAndBindings) {
  engine.scenes().addSceneText("Level", R"({"objects": [
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "PoisonButton", "components": [{"type": "OnScreenButton", "buttonName": "Poison",
        "buttonEnabled": false, "anchor": [0.5, 0.5], "size": [100, 100]}]}]}]})");
  std::string error;
  ASSERT_TRUE(engine.scenes().loadNow("Level", &error)) << error;
  auto* poison = engine.find("Hud/PoisonButton")->getComponent<OnScreenButton>();
  ASSERT_NE(poison, nullptr);
  EXPECT_EQ(poison->buttonName, "Poison");
  EXPECT_FALSE(poison->buttonEnabled());
  // Loading a disabled button must dim it as well, without any call to setButtonEnabled.
  EXPECT_LT(poison->color.a, 1.f);
  EXPECT_EQ(poison->sprite, "circle");
  // The message reaches the component by method name, the way scene events can switch the button
  // on.
  poison->object().sendMessage("SetButtonActive");
  EXPECT_TRUE(poison->shownEnabled());
  // An anchor of 0.5, 0.5 puts the button at the middle of the canvas, (640, 360).
  touch(4, {640.f, 360.f});
  frames(1);
  EXPECT_TRUE(input.onScreenButtonDown("Poison"));
}

}  // namespace
}  // namespace hf::test
