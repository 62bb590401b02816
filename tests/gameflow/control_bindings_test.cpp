// The player's keys and pad buttons in the store: a choice is stored and in force at once, a key or
// pad button another action has is refused with one line, and bad stored values are one warning each
// and fall back to the action's default.
#include "gameflow/control_bindings.h"

#include <gtest/gtest.h>

#include "platform/input/input_test_support.h"
#include "platform/input/pad_names.h"
#include "platform/prefs/pref_store.h"

namespace hf::test {
namespace {

class ControlBindingsTest : public InputTest {
 protected:
  bool bitesWith(Key k) {
    key(k, true);
    frames(1);
    const bool bit = input.getButtonDown("Bite");
    key(k, false);
    frames(1);
    return bit;
  }
  Key keyOf(const char* id) { return ControlBindings::load(engine.prefs(), nullptr).at(id).key; }
  std::string padOf(const char* id) { return ControlBindings::load(engine.prefs(), nullptr).at(id).pad; }
};

TEST_F(ControlBindingsTest, AChoiceIsStoredAndInForceAtOnceAndDefaultsPutEveryBindingBack) {
  ControlBindings::apply(engine);
  EXPECT_TRUE(bitesWith(Key::B));
  EXPECT_EQ(ControlBindings::chooseKey(engine, "Bite", Key::N), "");
  EXPECT_EQ(engine.prefs().getString("Controls.Bite.Key"), "N");
  EXPECT_TRUE(bitesWith(Key::N));
  EXPECT_FALSE(bitesWith(Key::B));
  EXPECT_TRUE(bitesWith(Key::RightControl));  // the other key of the action stays
  EXPECT_EQ(ControlBindings::choosePad(engine, "Bite", pad::LeftStick), "");
  EXPECT_EQ(engine.prefs().getString("Controls.Bite.Pad"), pad::LeftStick);
  button(pad::LeftStick, true);
  frames(1);
  EXPECT_TRUE(input.getButtonDown("Bite"));
  button(pad::LeftStick, false);
  frames(1);
  // What the store holds is what a later start reads.
  EXPECT_EQ(keyOf("Bite"), Key::N);
  EXPECT_EQ(padOf("Bite"), pad::LeftStick);
  EXPECT_EQ(keyOf("Jump"), Key::Space);

  // B is free now: Jump may have it, and Bite's old key is no clash.
  EXPECT_EQ(ControlBindings::chooseKey(engine, "Jump", Key::B), "");
  ControlBindings::restoreDefaults(engine);
  EXPECT_FALSE(engine.prefs().hasKey("Controls.Bite.Key"));
  EXPECT_FALSE(engine.prefs().hasKey("Controls.Jump.Key"));
  EXPECT_TRUE(bitesWith(Key::B));
  EXPECT_FALSE(bitesWith(Key::N));
  EXPECT_EQ(keyOf("Jump"), Key::Space);
}

TEST_F(ControlBindingsTest, AKeyOrPadButtonAnotherActionHasIsRefusedWithOneLine) {
  ControlBindings::apply(engine);
  struct Case {
    Key key;
    const char* line;
  } cases[] = {
      {Key::Space, "Space is already used by Jump: choose another key"},
      {Key::Up, "Up is already used by Forward (as Up): choose another key"},
      {Key::LeftControl, "LeftControl is already used by Spit poison (as LeftControl): choose another key"},
      {Key::G, "G is already used by the poison button: choose another key"},
      {Key::Return, "Return is kept for pressing the menus' buttons: choose another key"},
      {Key::Escape, "Esc is kept for going back: choose another key"},
      {Key::F11, "F11 is kept for full screen: choose another key"},
  };
  for (const Case& c : cases) EXPECT_EQ(ControlBindings::chooseKey(engine, "Bite", c.key), c.line);
  EXPECT_EQ(ControlBindings::choosePad(engine, "Bite", pad::A), "pad A is already used by Jump: choose another button");
  EXPECT_EQ(ControlBindings::choosePad(engine, "Jump", pad::RightTrigger),
            "pad RT is already used by Bite (as RT): choose another button");
  EXPECT_FALSE(engine.prefs().hasKey("Controls.Bite.Key"));
  EXPECT_FALSE(engine.prefs().hasKey("Controls.Bite.Pad"));
  EXPECT_TRUE(bitesWith(Key::B));
  // An action's own key again is no clash.
  EXPECT_EQ(ControlBindings::chooseKey(engine, "Bite", Key::B), "");
}

TEST_F(ControlBindingsTest, BadStoredValuesAreOneWarningEachAndFallBackToTheDefault) {
  PrefStore& p = engine.prefs();
  p.setString("Controls.Bite.Key", "Banana");       // no such key
  p.setInt("Controls.Jump.Pad", 5);                 // not a name
  p.setString("Controls.Invisible.Pad", "pad Q");   // no such pad button
  p.setString("Controls.Steering.Key", "B");        // Bite's default, which Bite keeps
  p.setString("Controls.View.Key", "Return");       // kept for the menus
  p.setString("Controls.Forward.Key", "Z");         // two stored on one key: the later one goes back
  p.setString("Controls.Back.Key", "Z");
  engine.log().clear();
  ControlBindings::apply(engine, true);
  const ControlChoices c = ControlBindings::load(p, nullptr);
  EXPECT_EQ(c.at("Bite").key, Key::B);
  EXPECT_EQ(c.at("Jump").pad, pad::A);
  EXPECT_EQ(c.at("Invisible").pad, pad::Y);
  EXPECT_EQ(c.at("Steering").key, Key::T);
  EXPECT_EQ(c.at("View").key, Key::V);
  EXPECT_EQ(c.at("Forward").key, Key::Z);
  EXPECT_EQ(c.at("Back").key, Key::S);
  EXPECT_EQ(engine.log().problems().size(), 6u);
  EXPECT_TRUE(engine.log().contains("the stored Controls.Bite.Key \"Banana\" names no key; Bite keeps B"));
  EXPECT_TRUE(engine.log().contains("the stored Controls.Back.Key \"Z\" is also Forward's; Back keeps S"));
  EXPECT_TRUE(engine.log().contains("the stored Controls.Steering.Key \"B\" is also Bite's; Tank steering keeps T"));
  EXPECT_TRUE(bitesWith(Key::B));

  // Two stored keys that swap two defaults are no clash.
  p.deleteAll();
  p.setString("Controls.Jump.Key", "B");
  p.setString("Controls.Bite.Key", "Space");
  engine.log().clear();
  ControlBindings::apply(engine, true);
  EXPECT_TRUE(engine.log().problems().empty());
  EXPECT_TRUE(bitesWith(Key::Space));
  EXPECT_EQ(keyOf("Jump"), Key::B);
}

}  // namespace
}  // namespace hf::test
