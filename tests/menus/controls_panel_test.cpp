// The controls panel of the main menu by keys alone: reached from the settings, a row chosen waits
// for the new key, a key another action has is refused on the panel's line, Esc cancels a wait
// without closing the panel, Defaults puts every binding back, and Esc then closes the panel.
#include <gtest/gtest.h>

#include "menus/controls_panel.h"
#include "menus/menu_fixture.h"
#include "platform/prefs/pref_store.h"

namespace hf::test {
namespace {

class ControlsPanelTest : public MenuTest {
 protected:
  std::string focusName() {
    const UiElement* f = ui->navigation().focus();
    return f && ui->navigation().focusVisible() ? f->object().name() : "-";
  }
  bool shows(const std::string& name) {
    for (UiElement* e : ui->navigation().controlsOnShow())
      if (e->object().name() == name) return true;
    return false;
  }
  // Arrows one way until the focus is on one of `names` (at most eight presses).
  std::string arrowTo(Key arrow, std::initializer_list<const char*> names) {
    for (int i = 0; i < 8; ++i) {
      for (const char* n : names)
        if (focusName() == n) return n;
      key(arrow);
    }
    return focusName();
  }
  bool bitesWith(Key k) {
    input->pushEvent({InputEvent::Type::KeyDown, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
    const bool bit = input->getButtonDown("Bite");
    input->pushEvent({InputEvent::Type::KeyUp, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
    return bit;
  }
  std::string message() { return labelText("Canvas/ControlsPanel/Message"); }
  std::string cell(const std::string& name) { return labelText("Canvas/ControlsPanel/" + name + "/Text"); }
};

TEST_F(ControlsPanelTest, RebindingByKeysAloneRefusingAClashCancellingAndDefaults) {
  load("XPMenu");
  run(0.5);
  key(Key::Down);
  key(Key::Down);
  key(Key::Left);
  ASSERT_EQ(focusName(), "SettingsButton");
  key(Key::Return);
  run(0.5);
  ASSERT_EQ(arrowTo(Key::Down, {"ControlsButton", "SettingsCloseButton"}) == "SettingsCloseButton"
                ? (key(Key::Left), focusName())
                : focusName(),
            "ControlsButton");
  key(Key::Return);
  run(0.5);
  EXPECT_FALSE(shows("GraphicsToggle"));  // the settings panel made way
  EXPECT_EQ(focusName(), "ForwardKeyButton");
  EXPECT_EQ(cell("BiteKeyButton"), "B");
  EXPECT_EQ(cell("BitePadButton"), "X");
  EXPECT_EQ(cell("PauseKeyButton"), "Esc");

  key(Key::Right);
  key(Key::Right);
  EXPECT_EQ(focusName(), "JumpKeyButton");
  key(Key::Down);
  ASSERT_EQ(focusName(), "BiteKeyButton");
  key(Key::Return);
  EXPECT_EQ(message(), "Press a key or a pad button for Bite (Esc cancels)");
  EXPECT_EQ(cell("BiteKeyButton"), "...");
  key(Key::N);
  EXPECT_EQ(message(), "Bite is now N");
  EXPECT_EQ(cell("BiteKeyButton"), "N");
  EXPECT_EQ(engine.prefs().getString("Controls.Bite.Key"), "N");
  EXPECT_EQ(focusName(), "BiteKeyButton");  // the wait held the arrows and Return: the focus stayed
  EXPECT_TRUE(bitesWith(Key::N));
  EXPECT_FALSE(bitesWith(Key::B));

  key(Key::Down);
  ASSERT_EQ(focusName(), "SpitKeyButton");
  key(Key::Return);
  key(Key::N);  // Bite's now: refused, and the wait goes on
  EXPECT_EQ(message(), "N is already used by Bite: choose another key");
  EXPECT_TRUE(on<ControlsPanel>("Canvas/ControlsPanel").waiting());
  key(Key::Down);  // the arrows are keys to choose while it waits (Down is Back's)
  EXPECT_EQ(message(), "Down is already used by Back (as Down): choose another key");
  EXPECT_EQ(focusName(), "SpitKeyButton");
  key(Key::Escape);  // cancels the wait, not the panel
  EXPECT_EQ(message(), "Spit poison is unchanged");
  EXPECT_FALSE(on<ControlsPanel>("Canvas/ControlsPanel").waiting());
  EXPECT_EQ(cell("SpitKeyButton"), "F");
  EXPECT_FALSE(engine.prefs().hasKey("Controls.Spit.Key"));
  frames(2);
  EXPECT_TRUE(shows("SpitKeyButton"));
  EXPECT_EQ(focusName(), "SpitKeyButton");

  ASSERT_EQ(arrowTo(Key::Down, {"ControlsDefaultsButton", "ControlsCloseButton"}) == "ControlsCloseButton"
                ? (key(Key::Left), focusName())
                : focusName(),
            "ControlsDefaultsButton");
  key(Key::Return);
  EXPECT_EQ(message(), "Every control is back to its default");
  EXPECT_EQ(cell("BiteKeyButton"), "B");
  EXPECT_FALSE(engine.prefs().hasKey("Controls.Bite.Key"));
  EXPECT_TRUE(bitesWith(Key::B));
  EXPECT_FALSE(bitesWith(Key::N));

  key(Key::Escape);  // no wait now: Esc closes the panel, back to the settings
  run(0.5);
  EXPECT_FALSE(shows("BiteKeyButton"));
  EXPECT_TRUE(shows("GraphicsToggle"));
}

TEST_F(ControlsPanelTest, APadButtonBecomesTheActionsPadButton) {
  load("XPMenu");
  run(0.5);
  ASSERT_TRUE(click("SettingsButton"));
  run(0.5);
  ASSERT_TRUE(click("ControlsButton"));
  run(0.5);
  ASSERT_TRUE(click("BitePadButton"));
  input->pushEvent({InputEvent::Type::ButtonDown, Key::Unknown, "pad LS", 0.f, Vec2(0.f), 0});
  frames(1);
  input->pushEvent({InputEvent::Type::ButtonUp, Key::Unknown, "pad LS", 0.f, Vec2(0.f), 0});
  frames(1);
  EXPECT_EQ(message(), "Bite is now pad LS");
  EXPECT_EQ(cell("BitePadButton"), "LS");
  EXPECT_EQ(engine.prefs().getString("Controls.Bite.Pad"), "pad LS");
}

}  // namespace
}  // namespace hf::test
