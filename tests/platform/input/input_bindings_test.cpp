// An input system reads only the bindings it is given: keys, pad sticks, pad buttons and pad buttons
// that press keys make the names of the set; pad words read by themselves without any binding.
#include <gtest/gtest.h>

#include "platform/input/input_bindings.h"
#include "platform/input/pad_names.h"
#include "platform/input/standard_input.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

// Builds a set of one axis, one button and one pad-to-key binding, and checks what an input system
// makes of it. The fixture hands the set to a StandardInput, push() queues pad events, and a frame
// must run before the results are read. The parameterised test sends one event per case, while the
// later tests follow a sequence of events over several frames or compare with an empty set.
InputBindings twoNames() {
  InputBindings b;
  b.axes = {{"Throttle", AxisSource::Keys, {Key::S}, {Key::W}, {pad::LeftY}, {pad::Down}, {pad::Up}}};
  b.buttons = {{"Boost", {Key::G}, {pad::A, pad::RightTrigger}}};
  b.padKeys = {{pad::Start, Key::P}};
  return b;
}

class BindingsTest : public EngineTest {
 protected:
  StandardInput& input = engine.addSystem(std::make_unique<StandardInput>(engine, twoNames()));
  using T = InputEvent::Type;
  // The key stays Unknown because these events are told apart by their name. The value matters for
  // axis events; button events leave it at 0.
  void push(T type, const char* name, float value = 0.f) {
    input.pushEvent({type, Key::Unknown, name, value, Vec2(0.f), 0});
  }
};

struct PadCase {
  const char* what;
  InputEvent::Type type;
  const char* padWord;
  float value;
  float throttle;  // raw axis after one frame
  bool boost;
  bool keyP;
};

// The fixture already brings in the googletest base class, so the parameter comes from
// WithParamInterface. TestWithParam would add that base a second time.
class PadBindingTest : public BindingsTest, public testing::WithParamInterface<PadCase> {};

TEST_P(PadBindingTest, PadWordsMakeTheBoundNames) {
  const PadCase& c = GetParam();
  push(c.type, c.padWord, c.value);
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Throttle"), c.throttle) << c.what;
  EXPECT_EQ(input.getButton("Boost"), c.boost) << c.what;
  // The event arrives in the first frame, so a held button must also read as just pressed.
  EXPECT_EQ(input.getButtonDown("Boost"), c.boost) << c.what;
  EXPECT_EQ(input.getKeyDown(Key::P), c.keyP) << c.what;
  if (c.type == T::ButtonDown) {
    EXPECT_TRUE(input.getButton(c.padWord)) << "a pad word reads by itself too";
  }
}

using T = InputEvent::Type;
// A stick value passes through as it is (-0.6 stays -0.6), while the d-pad gives full steps: Up is
// 1 and Down is -1. The unbound words must leave all three results at rest.
INSTANTIATE_TEST_SUITE_P(
    Pad, PadBindingTest,
    testing::Values(PadCase{"stick", T::Axis, pad::LeftY, -0.6f, -0.6f, false, false},
                    PadCase{"d-pad up", T::ButtonDown, pad::Up, 0.f, 1.f, false, false},
                    PadCase{"d-pad down", T::ButtonDown, pad::Down, 0.f, -1.f, false, false},
                    PadCase{"face button", T::ButtonDown, pad::A, 0.f, 0.f, true, false},
                    PadCase{"trigger", T::ButtonDown, pad::RightTrigger, 0.f, 0.f, true, false},
                    PadCase{"a pad button as a key", T::ButtonDown, pad::Start, 0.f, 0.f, false, true},
                    PadCase{"an unbound pad button", T::ButtonDown, pad::B, 0.f, 0.f, false, false},
                    PadCase{"an unbound stick", T::Axis, pad::RightX, 1.f, 0.f, false, false}));

TEST_F(BindingsTest, AStickAndTheDPadOfOneAxisMergeByTheLargest) {
  push(T::Axis, pad::LeftY, 0.5f);
  push(T::ButtonDown, pad::Down);
  frames(1);
  // The stick says 0.5 and the d-pad -1. Size decides and the sign is kept, so the result is -1,
  // not the sum of -0.5.
  EXPECT_FLOAT_EQ(input.getAxisRaw("Throttle"), -1.f);
  push(T::ButtonUp, pad::Down);
  frames(1);
  EXPECT_FLOAT_EQ(input.getAxisRaw("Throttle"), 0.5f) << "the stick still holds its place";
  push(T::ButtonUp, pad::Start);  // a release never pressed changes nothing
  frames(1);
  EXPECT_FALSE(input.getKeyUp(Key::P));
  // The press and the release get a frame each, so that the key is really down before getKeyUp is
  // asked about it.
  push(T::ButtonDown, pad::Start);
  frames(1);
  push(T::ButtonUp, pad::Start);
  frames(1);
  EXPECT_TRUE(input.getKeyUp(Key::P));
  EXPECT_FALSE(input.getKey(Key::P));
}

TEST_F(BindingsTest, ASetWithoutANameKnowsNothingOfIt) {
  // A second input system in the same engine, with its own empty set. The events go to this one
  // alone.
  auto& bare = engine.addSystem(std::make_unique<StandardInput>(engine, InputBindings{}));
  bare.pushEvent({T::KeyDown, Key::W, {}, 0.f, Vec2(0.f), 0});
  bare.pushEvent({T::ButtonDown, Key::Unknown, pad::A, 0.f, Vec2(0.f), 0});
  frames(1);
  EXPECT_TRUE(bare.getKey(Key::W));
  EXPECT_TRUE(bare.getButton(pad::A));
  EXPECT_FALSE(bare.getButton("Boost"));
  EXPECT_FLOAT_EQ(bare.getAxisRaw("Throttle"), 0.f);
  // The axis query just above causes this message; the missing name reads as 0 and is reported.
  EXPECT_TRUE(engine.log().contains("Input: no axis named \"Throttle\""));
}

}  // namespace
}  // namespace hf::test
