// The start panel names the controls: the keys the keyboard really has on a desktop, the on-screen
// joystick and buttons on phones.
#include <gtest/gtest.h>

#include "gameflow/control_bindings.h"
#include "gameflow/game_controls.h"
#include "gameflow/level_fixture.h"
#include "platform/input/input_bindings.h"
#include "platform/input/key_names.h"
#include "platform/input/standard_input.h"

namespace hf::test {
namespace {

// Searches the controls line of the start panel for the key names a player should read there. Each
// test gets its text from hintOn, which sets the platform, loads the level and returns the label.
// The input system passes to the engine in SetUp, before the base fixture is set up, and the tests
// keep only a plain pointer to it. The first test takes its expected keys from the bindings
// themselves, the second changes some of them before the level loads, and the third compares
// phones with a Mac.
class ControlsHintTest : public LevelTest {
 protected:
  void SetUp() override {
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    LevelTest::SetUp();
  }
  // The platform is set before the load, so the panel is made with it already in place. Each call
  // loads the level again, which lets one test go through several platforms.
  std::string hintOn(Platform platform) {
    input->setPlatform(platform);
    loadLevel();
    return labelText("Canvas/StartPanel/Controls");
  }
  StandardInput* input = nullptr;
};

TEST_F(ControlsHintTest, TheDesktopStartPanelNamesTheKeysOfEveryAction) {
  const std::string hint = hintOn(Platform::Desktop);
  EXPECT_FLOAT_EQ(alphaOf("Canvas/StartPanel"), 1.f);
  // Each action with the first key the keyboard gives it, as the player reads it on the panel.
  struct Named {
    const char* action;
    const char* words;
  } actions[] = {{"Jump", "Jump: "}, {"Bite", "Bite: "}, {"Spit", "Poison (from level 3): "},
                 {"Invisible", "Invisible: "}, {"Cancel", "Pause: "}};
  for (const Named& n : actions) {
    std::string key;
    // The search does not stop at a match, so the last binding of that name decides. Without a
    // match the key stays empty and the assert below ends the test. A binding found here must have
    // at least one key, as front() needs one.
    for (const ButtonBinding& b : gameInputBindings().buttons)
      if (b.name == n.action) key = std::string(keyName(b.keys.front()));
    ASSERT_FALSE(key.empty()) << n.action;
    // The panel shortens this name, so the text looked for under Cancel is "Pause: Esc".
    if (key == "Escape") key = "Esc";
    EXPECT_NE(hint.find(std::string(n.words) + key), std::string::npos) << n.action << " (" << key << ") in: " << hint;
  }
  for (const AxisBinding& a : gameInputBindings().axes)
    if (a.name == "Horizontal" || a.name == "Vertical")
      for (const auto* keys : {&a.negative, &a.positive})
        for (Key k : *keys) {
          // The four arrow keys share the one word "arrows", while any other key must appear under
          // its own name, as W does within "WASD".
          const bool arrow = k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down;
          EXPECT_TRUE(arrow ? hint.find("arrows") != std::string::npos
                            : hint.find(std::string(keyName(k))) != std::string::npos)
              << keyName(k);
        }
  EXPECT_NE(hint.find("Move: arrows or WASD"), std::string::npos);
  EXPECT_EQ(hint.find("joystick"), std::string::npos);
}

TEST_F(ControlsHintTest, TheStartPanelNamesTheKeysThePlayerChose) {
  // All choices are made before the level loads, so the panel has to be built from them. Forward
  // moves from W to I, which turns WASD into IASD, and Jump, left alone, still reads Space.
  ASSERT_EQ(ControlBindings::chooseKey(engine, "Bite", Key::N), "");
  ASSERT_EQ(ControlBindings::chooseKey(engine, "Forward", Key::I), "");
  ASSERT_EQ(ControlBindings::chooseKey(engine, "Pause", Key::P), "");
  const std::string hint = hintOn(Platform::Desktop);
  // The space after the key closes the name, so a longer name that begins with N would not match.
  EXPECT_NE(hint.find("Bite: N "), std::string::npos) << hint;
  EXPECT_NE(hint.find("Move: arrows or IASD"), std::string::npos) << hint;
  EXPECT_NE(hint.find("Pause: P "), std::string::npos) << hint;
  EXPECT_NE(hint.find("Jump: Space"), std::string::npos) << hint;
  EXPECT_EQ(hint.find('{'), std::string::npos) << hint;
}

TEST_F(ControlsHintTest, PhonesNameTheOnScreenControlsInsteadOfKeys) {
  for (Platform p : {Platform::Android, Platform::IOS, Platform::MacOS}) {
    const std::string hint = hintOn(p);
    if (p == Platform::MacOS) {  // a Mac has a keyboard
      EXPECT_NE(hint.find("Jump: Space"), std::string::npos) << hint;
      continue;
    }
    EXPECT_NE(hint.find("joystick"), std::string::npos) << hint;
    // The key text must be replaced, not added to: a hint with both the joystick and Space in it
    // fails here.
    EXPECT_EQ(hint.find("Space"), std::string::npos) << hint;
  }
}

}  // namespace
}  // namespace hf::test
