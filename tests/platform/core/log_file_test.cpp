// The log file: appended to only when it is a plain file, refused (and never followed or moved) when
// it is not; each line stamped; moved down to .1 and .2 at every start and whenever it passes its
// bound, every file opening with the run's first line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <regex>
#include <sstream>

#include "platform/core/log.h"
#include "platform/prefs/scratch_dir.h"

namespace hf {
namespace {

using test::fileExists;
using test::readBytes;
using test::writeBytes;

// A newline at the very end gives no extra empty line, and empty text gives an empty list, so
// sizes can be compared directly.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The text after the time stamp of each line.
std::vector<std::string> bodiesOf(const std::string& text) {
  std::vector<std::string> out;
  // The stamp is 24 characters: 10 of date, a space, 12 of time with milliseconds, and a space. A
  // line no longer than that is marked instead of cut, so a missing stamp shows in the failed
  // comparison.
  for (const std::string& l : linesOf(text)) out.push_back(l.size() > 24 ? l.substr(24) : "(no stamp) " + l);
  return out;
}

// Words of letters only, so that no two are alike to the repeat counter.
std::string wordFor(int n) {
  std::string w;
  // Writes n in base 26, lowest digit first: 0 is "a", 26 is "ab", 999 is "lmb". The test for an
  // empty word lets 0 give a letter.
  for (; n > 0 || w.empty(); n /= 26) w += static_cast<char>('a' + n % 26);
  return w;
}

TEST(LogFile, AppendsToAPlainFileWhenAskedTo) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  writeBytes(path, "earlier run\n");
  {
    // The inner block closes the log before the file is read back.
    Log log;
    // By default a start moves the existing file down; with this option off, the earlier line
    // stays on top, unstamped as it was.
    ASSERT_TRUE(log.openFile(path, nullptr, {.newFileEachRun = false}));
    log.info("started");
    log.warning("odd");
  }
  const auto lines = linesOf(readBytes(path));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "earlier run");
  EXPECT_EQ(bodiesOf(readBytes(path))[1], "started");
  EXPECT_EQ(bodiesOf(readBytes(path))[2], "warning: odd");
}

TEST(LogFile, EveryLineStartsWithItsLocalTime) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  {
    Log log;
    // The fixed clock ends in 123 milliseconds, which is the same in every time zone. Date and
    // hour depend on the local zone, so the pattern below checks only their shape.
    log.setClock([] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(1'790'000'000'123)); });
    ASSERT_TRUE(log.openFile(path));
    log.setFirstLine("hornfield 1.0");
    log.error("broken");
  }
  const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.123 (hornfield 1\.0|error: broken))");
  const auto lines = linesOf(readBytes(path));
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) EXPECT_TRUE(std::regex_match(l, stamped)) << l;
}

TEST(LogFile, EachStartMovesTheLastTwoRunsDownAndDropsTheOneBefore) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  // Each pass is one run, its log closed before the next opens. The fourth start moves run 3 to .1
  // and run 2 to .2, and run 1 is dropped.
  for (int run = 1; run <= 4; ++run) {
    Log log;
    ASSERT_TRUE(log.openFile(path));
    log.setFirstLine("run " + std::to_string(run));
  }
  EXPECT_EQ(bodiesOf(readBytes(path)), std::vector<std::string>{"run 4"});
  EXPECT_EQ(bodiesOf(readBytes(path + ".1")), std::vector<std::string>{"run 3"});
  EXPECT_EQ(bodiesOf(readBytes(path + ".2")), std::vector<std::string>{"run 2"});
  EXPECT_FALSE(fileExists(path + ".3"));
}

TEST(LogFile, AFilePastItsBoundMovesDownAndTheNewOneOpensWithTheFirstLine) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  const std::size_t bound = 2000;
  const int lines = 1000;  // about 20 times the bound
  {
    Log log;
    ASSERT_TRUE(log.openFile(path, nullptr, {.maxFileBytes = bound}));
    log.setFirstLine("hornfield 1.0 on a test");
    // Each line needs its own word: lines differing only in digits would be counted as repeats,
    // and the file would hardly grow.
    for (int i = 0; i < lines; ++i) log.info("line " + wordFor(i));
  }
  std::size_t total = 0;
  for (const std::string& name : {path, path + ".1", path + ".2"}) {
    SCOPED_TRACE(name);
    const std::string text = readBytes(name);
    EXPECT_LE(text.size(), bound);
    // More than half full shows that a file is moved down because it is near its bound, not after
    // a few lines.
    EXPECT_GT(text.size(), bound / 2);
    const auto bodies = bodiesOf(text);
    // Front is read next, so an empty file must stop the test here; the second line shows that
    // more than the heading was written.
    ASSERT_GE(bodies.size(), 2u);
    EXPECT_EQ(bodies.front(), "hornfield 1.0 on a test");
    total += text.size();
  }
  EXPECT_FALSE(fileExists(path + ".3"));
  EXPECT_EQ(bodiesOf(readBytes(path)).back(), "line " + wordFor(lines - 1)) << "the newest lines are in the log itself";
  // Only three files are kept, so however much is logged the disk holds at most 6,000 bytes here.
  EXPECT_LE(total, 3 * bound);
}

TEST(LogFile, ALineFromDataIsCutToItsBound) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  {
    Log log;
    ASSERT_TRUE(log.openFile(path));
    log.warning("name: " + std::string(100'000, 'x'));
  }
  const auto bodies = bodiesOf(readBytes(path));
  ASSERT_EQ(bodies.size(), 1u);
  // The extra 100 bytes leave room for the level prefix and the note about the cut.
  EXPECT_LT(bodies[0].size(), Log::kMaxLineBytes + 100);
  // The text is 100,006 bytes long, and the note must tell a cut of 95 thousand and some, grouped
  // with a comma.
  EXPECT_NE(bodies[0].find("[cut: 95,"), std::string::npos) << bodies[0].substr(bodies[0].size() - 60);
}

TEST(LogFile, ALinkOrAFifoAtItsNameIsRefusedAndLeftWhereItIs) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  const std::string victim = dir.file("victim");
  writeBytes(victim, "not yours");
  // Each case pairs the exact reason expected with the step that makes the obstacle. An ASSERT
  // that fails inside a lambda leaves only that lambda.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"it is a symbolic link", [&] { ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0); }},
      // Opening a FIFO for writing waits for a reader: the start would hang here.
      {"it is not a regular file", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const auto& [reason, make] : cases) {
    SCOPED_TRACE(reason);
    ::unlink(path.c_str());
    // The name was just cleared, because both symlink and mkfifo fail when something already has
    // it.
    make();
    Log log;
    std::string why;
    EXPECT_FALSE(log.openFile(path, &why));
    EXPECT_EQ(why, reason);
    // After a refusal the log has no file, and writing to it must still be harmless: following the
    // link would change the victim.
    log.setFirstLine("hornfield");
    log.info("a line that must go nowhere");
    EXPECT_EQ(readBytes(victim), "not yours");
    struct stat st {};
    // lstat looks at the entry itself and not at what a link points to, so it tells whether the
    // link or FIFO is still in place.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << "it is not moved to .1 either";
    EXPECT_FALSE(fileExists(path + ".1"));
  }
}

}  // namespace
}  // namespace hf
