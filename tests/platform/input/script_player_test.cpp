// Scripted runs: the file's lines become timed input, and a bad line refuses the whole script.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "input_test_support.h"
#include "platform/input/script_player.h"

namespace hf::test {
namespace {

using Kind = ScriptAction::Kind;

// The actions come back sorted by "t", not in file order: the last line, at 1, must be actions[0],
// ahead of the click at 2.5 that opens the text.
TEST(ScriptParseTest, ReadsEveryKindOfActionInTimeOrder) {
  std::string error;
  auto s = parseScript(R"({"t":2.5,"click":"StartButton"}

# a comment
{"t":3,"press":"Bite"}
{"t":3.2,"release":"Bite"}
{"t":4,"axis":"Vertical","value":-0.5}
{"t":5,"key":"P"}
{"t":6,"keydown":"Space"}
{"t":1,"keyup":"leftctrl"})",
                       "run.txt", error);
  ASSERT_TRUE(s) << error;
  // Nine lines give seven actions, as the blank line and the # comment add none.
  ASSERT_EQ(s->actions.size(), 7u);
  const ScriptAction& first = s->actions[0];
  EXPECT_EQ(first.kind, Kind::KeyUp);
  EXPECT_EQ(first.key, Key::LeftControl);
  // Line numbers start at 1, count blank and comment lines, and stay with an action through the
  // sort, so a message about it points into the file as written.
  EXPECT_EQ(first.line, 9);
  EXPECT_EQ(s->actions[1].kind, Kind::Click);
  EXPECT_EQ(s->actions[1].name, "StartButton");
  EXPECT_DOUBLE_EQ(s->actions[1].t, 2.5);
  EXPECT_EQ(s->actions[2].kind, Kind::Press);
  EXPECT_EQ(s->actions[3].kind, Kind::Release);
  EXPECT_EQ(s->actions[4].kind, Kind::Axis);
  EXPECT_FLOAT_EQ(s->actions[4].value, -0.5f);
  EXPECT_EQ(s->actions[5].kind, Kind::Key);
  EXPECT_EQ(s->actions[5].key, Key::P);
  EXPECT_EQ(s->actions[6].key, Key::Space);
}

// One row of the table below: a faulty script line, and a fragment the error must contain.
struct BadLine {
  const char* line;
  const char* says;
};

class ScriptBadLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLineTest, OneBadLineRefusesTheScriptNamingFileAndLine) {
  // The bad line sits second between two good ones, so a parser that skipped it and kept the rest
  // would fail here.
  const std::string text = std::string("{\"t\":1,\"press\":\"Bite\"}\n") + GetParam().line + "\n{\"t\":9,\"key\":\"P\"}\n";
  std::string error;
  EXPECT_FALSE(parseScript(text, "moves.jsonl", error));
  // With a start position of 0, rfind can match only at index 0, so this checks that the error
  // begins with the file and line.
  EXPECT_EQ(error.rfind("moves.jsonl:2: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// A row should break one rule only, or another check may answer first. The clock rows about its
// value, "utcOffset" and "value" therefore use "t" 0, and only the row about the time uses 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLineTest,
    testing::Values(BadLine{"{\"t\":1,\"press\":", "not a JSON object"}, BadLine{"[1, 2]", "expected a JSON object"},
                    BadLine{"{\"press\":\"Bite\"}", "needs \"t\""}, BadLine{"{\"t\":-1,\"press\":\"Bite\"}", "0 seconds or more"},
                    BadLine{"{\"t\":\"soon\",\"press\":\"Bite\"}", "needs \"t\""},
                    BadLine{"{\"t\":1}", "needs one action"},
                    BadLine{"{\"t\":1,\"press\":\"Bite\",\"release\":\"Bite\"}", "has both"},
                    BadLine{"{\"t\":1,\"key\":\"Spacebar\"}", "unknown key \"Spacebar\""},
                    BadLine{"{\"t\":1,\"keydown\":\"F13\"}", "unknown key"},
                    BadLine{"{\"t\":1,\"axis\":\"Vertical\"}", "needs a \"value\""},
                    BadLine{"{\"t\":1,\"axis\":\"Vertical\",\"value\":2}", "from -1 to 1"},
                    BadLine{"{\"t\":1,\"press\":\"\"}", "needs a name"},
                    BadLine{"{\"t\":1,\"press\":3}", "needs a name"},
                    BadLine{"{\"t\":1,\"click\":\"Go\",\"value\":1}", "unexpected \"value\""},
                    BadLine{"{\"t\":1,\"clock\":1767225600}", "belongs at \"t\": 0"},
                    BadLine{"{\"t\":0,\"clock\":\"noon\"}", "whole seconds since 1970"},
                    BadLine{"{\"t\":0,\"clock\":1.5}", "whole seconds since 1970"},
                    BadLine{"{\"t\":0,\"clock\":1767225600,\"utcOffset\":99999}", "\"utcOffset\" needs"},
                    BadLine{"{\"t\":0,\"clock\":1767225600,\"value\":1}", "unexpected \"value\""}));

TEST(ScriptParseTest, AMissingFileIsOneClearError) {
  std::string error;
  EXPECT_FALSE(loadScript("/nonexistent/dir/run.jsonl", error));
  // No line has been read, so the message carries the path without a line number.
  EXPECT_EQ(error, "/nonexistent/dir/run.jsonl: cannot read the script file");
}

TEST(ScriptParseTest, LoadsAFileFromDisk) {
  const std::string path = testing::TempDir() + "hf_script_test.jsonl";
  {
    // The inner scope closes the stream, which writes its buffer out before loadScript opens the
    // same path.
    std::ofstream f(path);
    // The \r\n endings must not upset the parser, and the later action comes first, so the sort is
    // checked through a file too.
    f << "{\"t\":0.5,\"key\":\"P\"}\r\n{\"t\":0.1,\"press\":\"Jump\"}\r\n";
  }
  std::string error;
  auto s = loadScript(path, error);
  // Removed before the assertions, since a failing ASSERT returns at once and would leave the file
  // behind.
  std::remove(path.c_str());
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->actions.size(), 2u);
  EXPECT_EQ(s->actions[0].name, "Jump");
  EXPECT_EQ(s->file, path);
}

class ScriptPlayerTest : public EngineTest {
 protected:
  std::vector<std::string> clicked;
  // Set by play() and owned by the engine; null until play() has run.
  StandardInput* input = nullptr;

  // The player goes in before the input system, as the app adds them.
  ScriptPlayer& play(const char* text, std::vector<std::string> buttons = {}) {
    std::string error;
    auto script = parseScript(text, "test.jsonl", error);
    EXPECT_TRUE(script) << error;
    // The player needs a reference to the input system but must be added ahead of it, so the input
    // is built first and handed over last. Moving the unique_ptr leaves the object where it is,
    // and both the reference and `input` stay good.
    auto in = std::make_unique<StandardInput>(engine);
    input = in.get();
    ScriptPlayer& p = engine.addSystem(std::make_unique<ScriptPlayer>(
        engine, *input, std::move(*script), [this, buttons](const std::string& name) {
          // Names are noted before the lookup, so clicks that find no button are listed too.
          // `buttons` is captured by copy because the callback runs after play() has returned.
          clicked.push_back(name);
          return std::find(buttons.begin(), buttons.end(), name) != buttons.end();
        }));
    engine.addSystem(std::move(in));
    return p;
  }
};

TEST_F(ScriptPlayerTest, AKeyIsPressedOnTheFrameItIsDueAndReleasedOnTheNext) {
  ScriptPlayer& p = play(R"({"t":0.5,"key":"P"})");
  run(0.45);
  EXPECT_FALSE(input->getKey(Key::P));
  run(1.0 / 30);  // t crosses 0.5 in this frame
  // Steps of 1/30 have no exact binary form, so their sum may land a hair under 0.5; the key must
  // go down on this frame even then.
  EXPECT_GE(engine.time().unscaledTime(), 0.5 - 1e-9);
  EXPECT_TRUE(input->getKeyDown(Key::P));
  frames(1);
  // One "key" line gives two events a frame apart: getKeyUp holds on the frame of the release,
  // when getKey is already false.
  EXPECT_TRUE(input->getKeyUp(Key::P));
  EXPECT_FALSE(input->getKey(Key::P));
  EXPECT_TRUE(p.finished());
}

TEST_F(ScriptPlayerTest, PressesAxesAndHeldKeysLastUntilTheirCounterpart) {
  play(R"({"t":0.1,"press":"Bite"}
{"t":0.2,"axis":"Vertical","value":1}
{"t":0.3,"keydown":"Space"}
{"t":0.4,"release":"Bite"}
{"t":0.5,"keyup":"Space"}
{"t":0.5,"axis":"Vertical","value":0})");
  run(0.1);
  // getButtonDown holds only on the frame the press arrives, so the run must end on the frame
  // where 0.1 falls due. The later checks use getButton, which lasts while held.
  EXPECT_TRUE(input->getButtonDown("Bite"));
  run(0.1);
  EXPECT_TRUE(input->getButton("Bite"));
  EXPECT_FLOAT_EQ(input->getAxisRaw("Vertical"), 1.f);
  run(0.1);
  // No line presses "Jump": the input system gives it from the held Space key.
  EXPECT_TRUE(input->getButton("Jump"));
  run(0.1);
  EXPECT_FALSE(input->getButton("Bite"));
  EXPECT_TRUE(input->getKey(Key::Space));
  run(0.1);
  EXPECT_FALSE(input->getKey(Key::Space));
  // The key release and the axis reset share the time 0.5, and both must take effect in the same
  // frame.
  EXPECT_FLOAT_EQ(input->getAxisRaw("Vertical"), 0.f);
}

TEST_F(ScriptPlayerTest, ClicksGoThroughTheCallbackAndAMissingButtonWarnsOnce) {
  play(R"({"t":0,"click":"MenuStartButton"}
{"t":0.2,"click":"Nowhere"})",
       {"MenuStartButton"});
  run(0.5);
  EXPECT_EQ(clicked, (std::vector<std::string>{"MenuStartButton", "Nowhere"}));
  EXPECT_EQ(engine.log().count("Script test.jsonl:2: no button \"Nowhere\" to click"), 1);
  // The click that found its button logs nothing, and the missed one is not tried again in the
  // frames left after 0.2.
  EXPECT_EQ(engine.log().lines().size(), 1u);
}

TEST_F(ScriptPlayerTest, DumpsGoThroughTheirCallbackWhenDueAndAFailedOneWarns) {
  std::string error;
  auto script = parseScript(R"({"t":0.2,"dump":"menu.json"}
{"t":0.4,"dump":"/nowhere/level.json"})",
                            "test.jsonl", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->actions[0].kind, ScriptAction::Kind::Dump);
  std::vector<std::pair<std::string, double>> dumps;
  auto in = std::make_unique<StandardInput>(engine);
  // Built by hand because play() passes no dump callback; the click callback may be null here, as
  // the script has no clicks.
  engine.addSystem(std::make_unique<ScriptPlayer>(
      engine, *in, std::move(*script), nullptr, [&](const std::string& file) {
        dumps.emplace_back(file, engine.time().unscaledTime());
        return file == "menu.json";
      }));
  engine.addSystem(std::move(in));
  run(0.15);
  EXPECT_TRUE(dumps.empty());
  run(0.4);
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0].first, "menu.json");
  // A dump runs on the first frame at or past its time, so it may be up to one frame late.
  EXPECT_NEAR(dumps[0].second, 0.2, 1.0 / 30);
  EXPECT_EQ(engine.log().count("Script test.jsonl:2: no dump written to \"/nowhere/level.json\""), 1);
}

}  // namespace
}  // namespace hf::test
