// A recording of the run's input: what enters input becomes script lines at the run's exact times,
// which read back as the same actions; what a script cannot say is left out; the file has a bound.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "input_test_support.h"
#include "platform/input/input_recorder.h"
#include "platform/input/script_player.h"
#include "support/temp_dir.h"

namespace hf::test {
namespace {

using Kind = ScriptAction::Kind;

class InputRecorderTest : public InputTest {
 protected:
  std::string path = makeTempDir("hf-recorder-") + "/run.script";
  static constexpr std::size_t kBound = 4096;  // the game's is InputRecorder::kMaxBytes
  InputRecorder& recorder = engine.addSystem(std::make_unique<InputRecorder>(engine, kBound));
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(recorder.open(path, {"a test run"}, LocalTime{1'767'225'600, 3600}, why)) << why;
    input.setEventTap([this](const InputEvent& e) { recorder.event(e); });
  }
  Script readBack() {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto s = parseScript(text.str(), path, error);
    EXPECT_TRUE(s) << error;
    return s ? *s : Script{};
  }
};

TEST_F(InputRecorderTest, WhatEntersInputReadsBackAsTheSameActionsAtTheSameTimes) {
  engine.step(1.0 / 30);
  const double t1 = engine.time().unscaledTime();
  key(Key::Return, true);
  button("pad A", true);
  axis("Horizontal", 0.7f);  // not a round number in binary: it must come back to the last bit
  pointer(0, {10, 20}, T::PointerDown);  // the pointer's clicks are kept by name, not as positions
  key(Key::MouseLeft, true);
  engine.step(1.0 / 30);
  const double t2 = engine.time().unscaledTime();
  key(Key::Return, false);
  button("pad A", false);
  recorder.click("Canvas/Popup/OK");
  engine.step(1.0 / 30);

  const Script s = readBack();
  ASSERT_EQ(s.actions.size(), 7u);
  const ScriptAction* clock = s.clock();
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->clockSeconds, 1'767'225'600);
  EXPECT_EQ(clock->clockOffset, 3600);
  EXPECT_EQ(s.actions[1].kind, Kind::KeyDown);
  EXPECT_EQ(s.actions[1].key, Key::Return);
  EXPECT_EQ(s.actions[1].t, t1);
  EXPECT_EQ(s.actions[2].kind, Kind::Press);
  EXPECT_EQ(s.actions[2].name, "pad A");
  EXPECT_EQ(s.actions[3].kind, Kind::Axis);
  EXPECT_EQ(s.actions[3].value, 0.7f);
  EXPECT_EQ(s.actions[4].kind, Kind::KeyUp);
  EXPECT_EQ(s.actions[4].t, t2);
  EXPECT_EQ(s.actions[5].kind, Kind::Release);
  EXPECT_EQ(s.actions[6].kind, Kind::Click);
  EXPECT_EQ(s.actions[6].name, "Canvas/Popup/OK");
}

TEST_F(InputRecorderTest, ARecordingStopsGrowingAtItsBoundWithOneWarningAndTheRunGoesOn) {
  const std::size_t lines = kBound / 40 + 10;  // every line is longer than 40 bytes
  for (std::size_t i = 0; i < lines; ++i) recorder.click("SomeButtonWithALongName");
  engine.step(1.0 / 30);
  EXPECT_LT(recorder.lines(), lines);
  EXPECT_LE(std::ifstream(path, std::ios::ate).tellg(), static_cast<std::streamoff>(kBound));
  EXPECT_EQ(engine.log().count("record: " + path + " reached its bound of 4096 bytes; the rest of the run is not recorded"),
            1);
}

}  // namespace
}  // namespace hf::test
