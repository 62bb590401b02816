// Input a program decides: the policy's actions of a frame reach input in that same frame, exactly as
// a script's lines do, and the policy sees the frame before when it decides.
#include <gtest/gtest.h>

#include <functional>

#include "input_test_support.h"
#include "platform/input/input_driver.h"

namespace hf::test {
namespace {

using Kind = ScriptAction::Kind;

ScriptAction action(Kind kind, std::string name, float value = 0.f, Key key = Key::Unknown) {
  ScriptAction a;
  a.kind = kind;
  a.name = std::move(name);
  a.value = value;
  a.key = key;
  return a;
}

// A policy that asks the test what to do each frame.
class TestPolicy : public InputPolicy {
 public:
  std::function<void(int frame, std::vector<ScriptAction>&)> fn;
  int frame = 0;
  std::string name() const override { return "Tester"; }
  void decide(std::vector<ScriptAction>& out) override { fn(frame++, out); }
};

class InputDriverTest : public EngineTest {
 protected:
  StandardInput* input = nullptr;
  TestPolicy* policy = nullptr;
  std::vector<std::string> clicked;

  // As the app adds them: the driver before the input system.
  InputDriver& drive(std::function<void(int, std::vector<ScriptAction>&)> fn) {
    auto in = std::make_unique<StandardInput>(engine);
    input = in.get();
    auto p = std::make_unique<TestPolicy>();
    policy = p.get();
    policy->fn = std::move(fn);
    InputDriver& d = engine.addSystem(std::make_unique<InputDriver>(engine, *input, std::move(p), [this](const std::string& n) {
      clicked.push_back(n);
      return n == "StartButton";
    }));
    engine.addSystem(std::move(in));
    return d;
  }
};

TEST_F(InputDriverTest, ActionsCountInTheFrameTheyAreDecidedAndTheNextDecisionSeesThem) {
  std::vector<bool> biteHeldWhenDeciding;
  InputDriver& d = drive([&](int frame, std::vector<ScriptAction>& out) {
    biteHeldWhenDeciding.push_back(input->getButton("Bite"));
    if (frame == 1) {
      out.push_back(action(Kind::Press, "Bite"));
      out.push_back(action(Kind::Axis, "Vertical", -0.5f));
      out.push_back(action(Kind::Key, "P", 0.f, Key::P));
    }
    if (frame == 3) out.push_back(action(Kind::Release, "Bite"));
  });
  frames(1);
  EXPECT_FALSE(input->getButton("Bite"));
  frames(1);  // decided and played in this frame
  EXPECT_TRUE(input->getButtonDown("Bite"));
  EXPECT_FLOAT_EQ(input->getAxisRaw("Vertical"), -0.5f);
  EXPECT_TRUE(input->getKeyDown(Key::P));
  frames(1);  // a key is let go the frame after; the axis and the button stay
  EXPECT_TRUE(input->getKeyUp(Key::P));
  EXPECT_TRUE(input->getButton("Bite"));
  EXPECT_FLOAT_EQ(input->getAxisRaw("Vertical"), -0.5f);
  frames(1);
  EXPECT_TRUE(input->getButtonUp("Bite"));
  EXPECT_EQ(biteHeldWhenDeciding, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(d.played(), 4u);
}

TEST_F(InputDriverTest, ClicksGoThroughTheCallbackAndOneThatFindsNothingWarnsWithThePolicysName) {
  drive([&](int frame, std::vector<ScriptAction>& out) {
    if (frame == 0) out.push_back(action(Kind::Click, "StartButton"));
    if (frame == 1) out.push_back(action(Kind::Click, "Nowhere"));
  });
  frames(3);
  EXPECT_EQ(clicked, (std::vector<std::string>{"StartButton", "Nowhere"}));
  EXPECT_EQ(engine.log().count("Tester: no button \"Nowhere\" to click"), 1);
  EXPECT_EQ(engine.log().lines().size(), 1u);
}

}  // namespace
}  // namespace hf::test
