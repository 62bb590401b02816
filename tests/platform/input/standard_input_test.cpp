// Keyboard, mouse, game pad and scripted input read as keys and named axes and buttons.
#include <gtest/gtest.h>

#include "input_test_support.h"
#include "platform/core/field_codecs.h"
#include "platform/input/key_names.h"

namespace hf::test {
namespace {

using StandardInputTest = InputTest;

// key() only queues an event and frames() applies the queue, so the state is the same before and
// after key() until a frame runs. The down and up edges each last one frame and have to be read
// before the next frames() call.
TEST_F(StandardInputTest, AKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  key(Key::P, true);
  key(Key::P, true);  // a repeat of a held key
  EXPECT_FALSE(input.getKey(Key::P)) << "nothing changes before the next frame";
  frames(1);
  EXPECT_TRUE(input.getKeyDown(Key::P));
  EXPECT_TRUE(input.getKey(Key::P));
  frames(1);
  EXPECT_FALSE(input.getKeyDown(Key::P));
  EXPECT_TRUE(input.getKey(Key::P));
  key(Key::P, false);
  frames(1);
  EXPECT_TRUE(input.getKeyUp(Key::P));
  EXPECT_FALSE(input.getKey(Key::P));
  frames(1);
  EXPECT_FALSE(input.getKeyUp(Key::P));
  key(Key::C, true);  // a tap inside one frame still goes down and up
  key(Key::C, false);
  frames(1);
  // Both edges are kept although the held state ends the frame false. Code that polls getKey alone
  // would miss such a tap, so short presses have to be read through getKeyDown.
  EXPECT_TRUE(input.getKeyDown(Key::C));
  EXPECT_TRUE(input.getKeyUp(Key::C));
  EXPECT_FALSE(input.getKey(Key::C));
}

// The keys of a row go down together before a single frame; raw is the sum they should give, for
// example Left (-1) and Right (+1) make 0.
struct AxisCase {
  const char* axis;
  std::vector<Key> keys;
  float raw;
};

class KeyAxisTest : public InputTest, public testing::WithParamInterface<AxisCase> {};

// One frame is enough because the raw axis skips smoothing and takes its full value as soon as the
// key is applied.
TEST_P(KeyAxisTest, KeysGiveTheRawAxis) {
  for (Key k : GetParam().keys) key(k, true);
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw(GetParam().axis), GetParam().raw);
}

// Opposite directions cancel even between an arrow and a letter, as in Down with W. The row
// without keys checks the resting value, and the last one checks that a horizontal key does not
// leak into Vertical.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAxisTest,
    testing::Values(AxisCase{"Horizontal", {Key::Right}, 1}, AxisCase{"Horizontal", {Key::D}, 1},
                    AxisCase{"Horizontal", {Key::Left}, -1}, AxisCase{"Horizontal", {Key::A}, -1},
                    AxisCase{"Horizontal", {Key::Left, Key::Right}, 0}, AxisCase{"Horizontal", {}, 0},
                    AxisCase{"Vertical", {Key::Up}, 1}, AxisCase{"Vertical", {Key::W}, 1},
                    AxisCase{"Vertical", {Key::S}, -1}, AxisCase{"Vertical", {Key::Down, Key::W}, 0},
                    AxisCase{"CamHorizontal", {Key::Q}, -1}, AxisCase{"CamHorizontal", {Key::Period}, 1},
                    AxisCase{"CamHorizontal", {Key::Comma}, -1}, AxisCase{"Vertical", {Key::Right}, 0}));

// A rate of 3 a second and 0.1 gained in one frame mean a frame of 1/30 s here. Five frames give
// 0.5; ten more would give 1.5 but stop at 1. After release the value falls at the same rate, so
// three frames bring it to 0.7.
TEST_F(StandardInputTest, TheSmoothedAxisMovesAtThreeUnitsASecondAndSnapsToZeroOnReversal) {
  key(Key::Right, true);
  frames(1);
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.f);
  frames(4);
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.5f, 1e-4f);
  frames(10);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.f);
  key(Key::Right, false);
  frames(3);
  EXPECT_NEAR(input.getAxis("Horizontal"), 0.7f, 1e-4f);
  key(Key::Left, true);  // reversing: to 0 at once, then on toward -1
  frames(1);
  // From 0.7 the value drops to 0 and then moves one 0.1 step, all in the same frame. Without the
  // snap it would read 0.6 and the character would keep going right for several frames.
  EXPECT_NEAR(input.getAxis("Horizontal"), -0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), -1.f);
}

TEST_F(StandardInputTest, PadAxesPassStraightThroughAndTheLargestSourceWins) {
  axis("Horizontal", 0.4f);
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.4f);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.4f);
  // The pad sends nothing new here, yet its 0.4 still counts: an axis event sets a value that
  // lasts until the next one.
  key(Key::Left, true);
  frames(1);
  // Sources are compared by magnitude, separately for each getter. Raw compares -1 with 0.4 and
  // the key wins; smoothed compares -0.1 with 0.4 and the pad wins, so the two getters can
  // disagree in sign during one frame.
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), -1.f);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.4f) << "the key has only smoothed to -0.1 so far";
  key(Key::Left, false);
  axis("Horizontal", 3.f);  // out of range: clamped
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 1.f);
  // The name needs no key binding beforehand; feeding the axis is enough to make it readable.
  axis("Throttle", 0.25f);  // a pad axis with no keys
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxis("Throttle"), 0.25f);
}

// A misspelt name must not stop the game, so both getters fall back to 0. They share one warning
// for the name, otherwise a script polling each frame would flood the log.
TEST_F(StandardInputTest, AnAxisNobodyFeedsReadsZeroWithOneWarning) {
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxis("Horizontl"), 0.f);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontl"), 0.f);
  EXPECT_EQ(engine.log().count("Input: no axis named \"Horizontl\""), 1);
}

// Several keys may stand for one button, so the same button name can appear in more than one row
// with a different key.
struct ButtonCase {
  const char* button;
  Key key;
};

class KeyButtonTest : public InputTest, public testing::WithParamInterface<ButtonCase> {};

// Walks one press through its life: the down edge with the held state, the held state without the
// edge, then the up edge once the held state has ended.
TEST_P(KeyButtonTest, KeysPressTheNamedButtons) {
  key(GetParam().key, true);
  frames(1);
  EXPECT_TRUE(input.getButtonDown(GetParam().button));
  EXPECT_TRUE(input.getButton(GetParam().button));
  frames(1);
  EXPECT_FALSE(input.getButtonDown(GetParam().button));
  key(GetParam().key, false);
  frames(1);
  EXPECT_TRUE(input.getButtonUp(GetParam().button));
  EXPECT_FALSE(input.getButton(GetParam().button));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyButtonTest,
                         testing::Values(ButtonCase{"Jump", Key::Space}, ButtonCase{"Spit", Key::F},
                                         ButtonCase{"Spit", Key::LeftControl}, ButtonCase{"Invisible", Key::R},
                                         ButtonCase{"Submit", Key::Return}, ButtonCase{"Cancel", Key::Escape},
                                         ButtonCase{"Cancel", Key::AndroidBack}, ButtonCase{"Bite", Key::B}));

// The edges come from the combined state of all sources, not from the single events. A button goes
// down when the first source presses it and up when the last one lets go, so handing over from pad
// to key makes neither edge.
TEST_F(StandardInputTest, PadButtonsAndKeysOfOneNameMakeOneButton) {
  button("Jump", true);
  frames(1);
  EXPECT_TRUE(input.getButtonDown("Jump"));
  key(Key::Space, true);  // already held by the pad: no second press
  frames(1);
  EXPECT_FALSE(input.getButtonDown("Jump"));
  button("Jump", false);
  frames(1);
  EXPECT_FALSE(input.getButtonUp("Jump")) << "the key still holds it";
  EXPECT_TRUE(input.getButton("Jump"));
  key(Key::Space, false);
  frames(1);
  EXPECT_TRUE(input.getButtonUp("Jump"));
  // A name with no source reads as not held.
  EXPECT_FALSE(input.getButton("Nothing"));
}

// Reads the button in update and lateUpdate of two objects; every reading of a frame must agree.
class JumpDownReader : public Component {
  HF_COMPONENT(JumpDownReader, Component)
 public:
  static void reflect(Reflector&) {}
  // Holds two entries a frame, first the reading from update and then the one from lateUpdate.
  std::vector<int> seen;
  void update() override { read(); }
  void lateUpdate() override { read(); }
  void read() { seen.push_back(engine().system<InputSystem>()->getButtonDown("Jump") ? 1 : 0); }
};

class MidFramePresser : public Component {
  HF_COMPONENT(MidFramePresser, Component)
 public:
  static void reflect(Reflector&) {}
  void update() override {  // a press arriving mid-frame waits for the next frame
    // Frames count from 1 here, so the press is pushed during the second frame and shows up in the
    // third.
    if (engine().time().frameCount() == 2)
      engine().system<InputSystem>()->pushEvent({InputEvent::Type::KeyDown, Key::Space, {}, 0.f, Vec2(0.f), 0});
  }
};

// The presser is created between the two readers. If its event took effect at once, one reader
// could see the press in a frame where the other had already read false.
TEST_F(StandardInputTest, WentDownThisFrameIsTheSameForEveryReaderInTheFrame) {
  JumpDownReader* a = engine.createObject("A").addComponent<JumpDownReader>();
  engine.createObject("P").addComponent<MidFramePresser>();
  JumpDownReader* b = engine.createObject("B").addComponent<JumpDownReader>();
  frames(4);
  // Four frames with two readings each: the pair of ones is the third frame, and by the fourth the
  // edge is gone although Space is still held.
  EXPECT_EQ(a->seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(b->seen, a->seen);
}

// Deltas of one frame add up before scaling: x is 6 + 4 = 10 and reads 1, y is -4 - 1 = -5 and
// reads 0.5. So the factor is 0.1, with y negated because screen y grows downward.
TEST_F(StandardInputTest, MouseMovesGiveTheMouseAxesAndPosition) {
  input.pushEvent({T::MouseDelta, Key::Unknown, {}, 0.f, {6.f, -4.f}, 0});
  input.pushEvent({T::MouseDelta, Key::Unknown, {}, 0.f, {4.f, -1.f}, 0});
  input.pushEvent({T::MouseMove, Key::Unknown, {}, 0.f, {320.f, 200.f}, 0});
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 1.f);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 0.5f) << "moving up the screen is positive";
  EXPECT_EQ(input.mousePosition(), Vec2(320.f, 200.f));
  // With no new events the delta axes return to 0, while the position is a state and stays.
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.f);
  EXPECT_EQ(input.mousePosition(), Vec2(320.f, 200.f));
}

// The link works both ways: a pointer press raises the key, and releasing the key releases the
// pointer.
TEST_F(StandardInputTest, TheLeftMouseButtonAndPointerZeroAreOne) {
  pointer(0, {10.f, 20.f}, T::PointerDown);
  frames(1);
  EXPECT_TRUE(input.getKeyDown(Key::MouseLeft));
  key(Key::MouseLeft, false);
  frames(1);
  EXPECT_TRUE(input.getKeyUp(Key::MouseLeft));
  // A released pointer can still be looked up in the frame of its release, so that readers can see
  // releasedThisFrame.
  ASSERT_NE(input.pointer(0), nullptr);
  EXPECT_TRUE(input.pointer(0)->releasedThisFrame);
  EXPECT_FALSE(input.pointer(0)->down);
}

// No release events are sent here, so pausing has to end the held inputs itself. They end through
// the normal up edges, which lets code waiting for a release finish, and the pad axis is zeroed as
// well as the key-driven one.
TEST_F(StandardInputTest, LosingFocusLetsGoOfEverythingHeld) {
  key(Key::W, true);
  button("Bite", true);
  axis("Horizontal", 1.f);
  frames(1);
  engine.setAppPaused(true);
  frames(1);
  EXPECT_TRUE(input.getKeyUp(Key::W));
  EXPECT_TRUE(input.getButtonUp("Bite"));
  EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), 0.f);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.f);
}

TEST_F(StandardInputTest, ThePlatformIsWhatTheAppSetsIt) {
  EXPECT_EQ(input.platform(), Platform::Desktop);
  EXPECT_FALSE(input.isMobilePlatform());
  for (Platform p : {Platform::Android, Platform::IOS}) {
    input.setPlatform(p);
    EXPECT_TRUE(input.isMobilePlatform());
  }
  input.setPlatform(Platform::MacOS);
  EXPECT_FALSE(input.isMobilePlatform());
}

// Going up to Key::Count makes the loop cover keys added later. A key without a usable name, or
// two keys sharing one name, would fail the round trip.
TEST(KeyNamesTest, EveryKeyRoundTripsAndCommonSpellingsAreKnown) {
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
  }
  EXPECT_EQ(keyFromName("space"), Key::Space);
  EXPECT_EQ(keyFromName("Enter"), Key::Return);
  EXPECT_EQ(keyFromName("LeftCtrl"), Key::LeftControl);
  EXPECT_EQ(keyFromName("7"), Key::Num7);
  EXPECT_EQ(keyFromName("p"), Key::P);
  // Unknown text gives an empty optional, not some default key, so callers can tell a bad binding
  // from a real one.
  EXPECT_EQ(keyFromName("Spacebar"), std::nullopt);
  EXPECT_EQ(keyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace hf::test
