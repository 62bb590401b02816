// Repeated log lines are counted, not written again: the first of a kind is written, the ones like
// it (the same but for digits) within a few lines are counted, and the count is told when something
// new comes, at most a minute after it began, and when the log closes.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/log.h"
#include "platform/core/log_repeats.h"
#include "platform/prefs/scratch_dir.h"

namespace hf {
namespace {

// What the repeat counter writes for these lines, `step` seconds apart, and at the end.
std::vector<std::string> written(const std::vector<std::pair<LogLevel, std::string>>& lines, double step = 0) {
  LogRepeats repeats;
  std::vector<LogRepeats::Out> out;
  double now = 0;
  for (const auto& [level, text] : lines) {
    repeats.take(level, text, now, out);
    now += step;
  }
  repeats.flush(out);
  std::vector<std::string> texts;
  for (const auto& o : out) texts.push_back((o.counted ? "" : logPrefix(o.level)) + o.text);
  return texts;
}

std::vector<std::pair<LogLevel, std::string>> times(int n, const std::vector<std::pair<LogLevel, std::string>>& cycle) {
  std::vector<std::pair<LogLevel, std::string>> out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), cycle.begin(), cycle.end());
  return out;
}

constexpr LogLevel I = LogLevel::Info;
constexpr LogLevel W = LogLevel::Warning;

TEST(LogRepeats, RunsOfLinesAlikeAreCounted) {
  struct Case {
    const char* what;
    std::vector<std::pair<LogLevel, std::string>> lines;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"different lines are all written", {{I, "a"}, {I, "b"}, {W, "c"}}, {"a", "b", "warning: c"}},
      {"a line again at once", {{I, "a"}, {I, "a"}, {I, "a"}, {I, "b"}}, {"a", "... 2 more like this: a", "b"}},
      {"one counted reads as itself", {{I, "a"}, {I, "a"}, {I, "b"}}, {"a", "a", "b"}},
      {"lines alike but for their digits, the last one told",
       {{W, "Script s:1: no button"}, {W, "Script s:2: no button"}, {W, "Script s:30: no button"}},
       {"warning: Script s:1: no button", "... 2 more like this: warning: Script s:30: no button"}},
      {"the same words at another level are another kind", {{I, "a"}, {W, "a"}}, {"a", "warning: a"}},
      {"a pair over and over",
       times(1000, {{W, "click: no object named \"X\""}, {W, "Script s:7: no button \"X\""}}),
       {"warning: click: no object named \"X\"", "warning: Script s:7: no button \"X\"",
        "... 999 more like this: warning: click: no object named \"X\"",
        "... 999 more like this: warning: Script s:7: no button \"X\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(written(c.lines), c.expected);
  }
}

TEST(LogRepeats, ALineSeenLongAgoIsWrittenAgain) {
  std::vector<std::pair<LogLevel, std::string>> lines{{I, "loaded scene"}};
  for (std::size_t i = 0; i <= LogRepeats::kWindow; ++i) lines.push_back({I, "other " + std::string(i + 1, 'x')});
  lines.push_back({I, "loaded scene"});
  const auto out = written(lines);
  EXPECT_EQ(out.size(), lines.size());
  EXPECT_EQ(out.back(), "loaded scene");
}

TEST(LogRepeats, ACountThatGoesOnIsToldEveryMinute) {
  // A line every second for five minutes and a half: told once a minute, and the rest at the end.
  const auto out = written(times(331, {{W, "stuck"}}), 1);
  std::vector<std::string> expected{"warning: stuck"};
  for (int minute = 0; minute < 5; ++minute) expected.push_back("... 61 more like this: warning: stuck");
  expected.push_back("... 25 more like this: warning: stuck");
  EXPECT_EQ(out, expected);
  // A clock put back an hour tells the count at once rather than an hour later.
  LogRepeats repeats;
  std::vector<LogRepeats::Out> o;
  repeats.take(I, "x", 5000, o);
  repeats.take(I, "x", 5001, o);
  repeats.take(I, "x", 1400, o);
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[1].text, "... 2 more like this: x");
}

TEST(LogRepeats, BigCountsAreGroupedInThousands) {
  EXPECT_EQ(LogRepeats::grouped(0), "0");
  EXPECT_EQ(LogRepeats::grouped(999), "999");
  EXPECT_EQ(LogRepeats::grouped(1000), "1,000");
  EXPECT_EQ(LogRepeats::grouped(999998), "999,998");
  EXPECT_EQ(LogRepeats::grouped(1234567890), "1,234,567,890");
}

// A script clicking a missing button a million times: two lines in the file, and two counts, not two
// million lines; the lines kept in memory for tests are all there.
TEST(LogRepeats, AMillionRepeatsInTheFileAreTwoLinesAndTheirCounts) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  constexpr int kTimes = 1'000'000;
  {
    Log log;
    log.setKeepLines(false);
    log.setClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(500'000)); });
    ASSERT_TRUE(log.openFile(path));
    for (int i = 1; i <= kTimes; ++i) {
      log.warning("click: there is no active object named \"Missing\"");
      log.warning("Script s.txt:" + std::to_string(i) + ": no button \"Missing\" to click");
    }
    log.info("frames: 30");
  }
  std::vector<std::string> bodies;
  std::istringstream in(test::readBytes(path));
  for (std::string l; std::getline(in, l);) bodies.push_back(l.substr(24));
  EXPECT_EQ(bodies, (std::vector<std::string>{
                        "warning: click: there is no active object named \"Missing\"",
                        "warning: Script s.txt:1: no button \"Missing\" to click",
                        "... 999,999 more like this: warning: click: there is no active object named \"Missing\"",
                        "... 999,999 more like this: warning: Script s.txt:1000000: no button \"Missing\" to click",
                        "frames: 30"}));
}

TEST(LogRepeats, TheLinesKeptForTestsAreNotFolded) {
  Log log;
  for (int i = 0; i < 5; ++i) log.info("same");
  EXPECT_EQ(log.count("same"), 5);
}

}  // namespace
}  // namespace hf
