// The game's log as a player finds it in the data folder: it opens with the version, the platform, the
// backends and the data folder, the last runs are kept beside it, and a start that fails (no display
// to open a window on) leaves its reason there as well as on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/run_game.h"

namespace hf::test {
namespace {

std::vector<std::string> logLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::regex firstLineFor(const std::string& display, const std::string& audio, const std::string& dir) {
  return std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} hornfield \d+\.\d+\.\d+ \((debug|release) build\) on Linux \(SDL [0-9.]+\).*; backends: display )" +
                    display + ", audio " + audio + R"(, device \w+, physics bullet; seed 7; data folder )" + dir);
}

TEST(LogE2E, TheLogOpensWithWhatRanAndKeepsTheLastRunsBesideIt) {
  const std::string dir = makeTempDir("hf-log-");
  for (int run = 0; run < 3; ++run) {
    GameRun r = runGame({"--headless", "--scene", "Demo", "--seconds", "0.2", "--seed", "7", "--data-dir", dir});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const auto lines = logLines(dir + "/hornfield.log");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], firstLineFor("none", "null", dir))) << lines[0];
  const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} .+)");
  for (const auto& l : lines) EXPECT_TRUE(std::regex_match(l, stamped)) << l;
  EXPECT_NE(lines.back().find("frames: 6, "), std::string::npos) << lines.back();
  for (const char* kept : {"/hornfield.log.1", "/hornfield.log.2"}) {
    const auto earlier = logLines(dir + kept);
    ASSERT_FALSE(earlier.empty()) << kept;
    EXPECT_TRUE(std::regex_match(earlier[0], firstLineFor("none", "null", dir))) << earlier[0];
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/hornfield.log.3"));
}

// The windowed game where no window can open: it says so on standard error and ends with status 1,
// and the log holds the same line after its first one.
TEST(LogE2E, AStartWithoutADisplayIsInTheLog) {
  struct Case {
    const char* what;
    EnvChanges env;
    const char* error;
  };
  const Case cases[] = {
      {"no display named", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, "no display found"},
      {"a display that is not there", {{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", std::nullopt}}, "cannot open the game window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = makeTempDir("hf-log-");
    GameRun r = runGame({"--seconds", "1", "--seed", "7", "--data-dir", dir}, c.env);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(std::string("hornfield: ") + c.error), std::string::npos) << r.err;
    const auto lines = logLines(dir + "/hornfield.log");
    ASSERT_EQ(lines.size(), 2u) << "the first line and the error";
    EXPECT_TRUE(std::regex_match(lines[0], firstLineFor("window", "sdl", dir))) << lines[0];
    EXPECT_NE(lines[1].find(std::string("error: ") + c.error), std::string::npos) << lines[1];
  }
}

TEST(LogE2E, HelpNamesTheDataFolderOnThisMachine) {
  GameRun help = runGame({"--help"}, {{"XDG_DATA_HOME", "/tmp/hf-help-data"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("The data folder on this machine"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("/tmp/hf-help-data/Quarrelbrook/Hornfield"), std::string::npos) << help.out;
  std::filesystem::remove_all("/tmp/hf-help-data");
}

}  // namespace
}  // namespace hf::test
