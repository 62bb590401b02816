// The game's controls on a pad, and what the game registers at start-up. (Its keys are read in
// tests/platform/input/standard_input_test.cpp.)
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "gameflow/game_animations.h"
#include "gameflow/game_controls.h"
#include "gameflow/game_sounds.h"
#include "platform/input/on_screen_controls.h"
#include "platform/input/input_types.h"
#include "platform/input/pad_names.h"
#include "platform/input/input_test_support.h"

namespace hf::test {
namespace {

// Plays pad input through the game's bindings and checks which buttons, axes and keys the game
// then sees. The parameterised tests take one row of a table at a time: they set a pad control,
// run a frame so that the input system picks it up, and read the result by the game's name for it.
// Two further tests follow pad presses to keys and to an on-screen button, and the last compares
// what start-up registers with the game's own tables.
struct PadButtonCase {
  const char* padWord;
  const char* button;
};

class GamePadButtonTest : public InputTest, public testing::WithParamInterface<PadButtonCase> {};

TEST_P(GamePadButtonTest, PadButtonsPressTheGamesButtons) {
  button(GetParam().padWord, true);
  // Presses and releases are seen per frame, so each change needs a frame of its own before
  // getButtonDown or getButtonUp can report it.
  frames(1);
  EXPECT_TRUE(input.getButtonDown(GetParam().button));
  button(GetParam().padWord, false);
  frames(1);
  EXPECT_TRUE(input.getButtonUp(GetParam().button));
  EXPECT_FALSE(input.getButton(GetParam().button));
}

// X and the right trigger both press Bite, so each has its own row.
INSTANTIATE_TEST_SUITE_P(Pad, GamePadButtonTest,
                         testing::Values(PadButtonCase{pad::A, "Jump"}, PadButtonCase{pad::X, "Bite"},
                                         PadButtonCase{pad::RightTrigger, "Bite"}, PadButtonCase{pad::B, "Spit"},
                                         PadButtonCase{pad::Y, "Invisible"},
                                         PadButtonCase{pad::RightShoulder, "Camera"}));

// For a d-pad row value is not used; raw alone holds the expected direction.
struct PadAxisCase {
  const char* padWord;
  bool isButton;  // a d-pad button, read as +1 or -1
  float value;
  const char* axis;
  float raw;
};

class GamePadAxisTest : public InputTest, public testing::WithParamInterface<PadAxisCase> {};

TEST_P(GamePadAxisTest, SticksAndTheDPadSteerTheGamesAxes) {
  const PadAxisCase& c = GetParam();
  if (c.isButton) button(c.padWord, true);
  else axis(c.padWord, c.value);
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw(c.axis), c.raw) << c.padWord;
  // The smoothed reading must match the raw one after a single frame, with no ramp towards the
  // target.
  EXPECT_FLOAT_EQ(input.getAxis(c.axis), c.raw) << "a pad is not smoothed: " << c.padWord;
}

// Stick values pass through with size and sign unchanged, so -0.75 on the left stick reads as
// -0.75 on Vertical. A d-pad press gives the full -1 or 1.
INSTANTIATE_TEST_SUITE_P(Pad, GamePadAxisTest,
                         testing::Values(PadAxisCase{pad::LeftX, false, 0.5f, "Horizontal", 0.5f},
                                         PadAxisCase{pad::LeftY, false, -0.75f, "Vertical", -0.75f},
                                         PadAxisCase{pad::RightX, false, 0.25f, "CamHorizontal", 0.25f},
                                         PadAxisCase{pad::RightY, false, 1.f, "CamVertical", 1.f},
                                         PadAxisCase{pad::Left, true, 0.f, "Horizontal", -1.f},
                                         PadAxisCase{pad::Right, true, 0.f, "Horizontal", 1.f},
                                         PadAxisCase{pad::Up, true, 0.f, "Vertical", 1.f},
                                         PadAxisCase{pad::Down, true, 0.f, "Vertical", -1.f}));

TEST_F(InputTest, StartPausesAsPAndBackGoesBackAsEscape) {
  button(pad::Start, true);
  button(pad::Back, true);
  frames(1);
  EXPECT_TRUE(input.getKeyDown(Key::P));
  EXPECT_TRUE(input.getKeyDown(Key::Escape));
  // Cancel is read while both pad buttons are down, so this line does not tell which of them
  // raised it.
  EXPECT_TRUE(input.getButtonDown("Cancel"));
}

TEST_F(InputTest, APadPressShowsOnTheKitButtonOfTheSameName) {
  registerInputTypes();
  SceneObject& canvas = engine.createObject("Controls");
  canvas.addComponent<Canvas>();
  OnScreenButton* bite = engine.createObject("BiteButton", &canvas).addComponent<OnScreenButton>();
  // The name is the link between the two: X on the pad presses Bite, and the on-screen button with
  // that buttonName shows as pressed until X is let go.
  bite->buttonName = "Bite";
  button(pad::X, true);
  frames(1);
  EXPECT_TRUE(bite->pressed());
  button(pad::X, false);
  frames(1);
  EXPECT_FALSE(bite->pressed());
}

TEST(GameContentTest, StartUpRegistersTheGamesControlsSoundsAndClipSets) {
  registerGameContent();
  // Copies out the names in list order, so the comparisons below fail on a missing, extra or
  // reordered entry but do not look at the keys or sounds behind a name.
  auto names = [](const auto& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.name);
    return out;
  };
  EXPECT_EQ(names(InputBindings::registered().axes), names(gameInputBindings().axes));
  EXPECT_EQ(names(InputBindings::registered().buttons), names(gameInputBindings().buttons));
  EXPECT_EQ(names(SoundBank::registered().events), names(gameSounds().events));
  EXPECT_EQ(SoundBank::registered().clipNames(), gameSounds().clipNames());
  // The clip sets are spelled out here, so adding, renaming or reordering one means changing this
  // list as well.
  EXPECT_EQ(AnimPresets::registered().names(), (std::vector<std::string>{"creature", "person", "critter"}));
}

}  // namespace
}  // namespace hf::test
