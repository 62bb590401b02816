// The game binary's contract with players and scripts: exit codes, usage, version, the store dump.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_game.h"

namespace hf::test {
namespace {

TEST(CommandLineE2E, HelpVersionAndUsageErrors) {
  GameRun help = runGame({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  GameRun version = runGame({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("hornfield ", 0), 0u);
  GameRun bad = runGame({"--seconds", "lots"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("usage: hornfield"), std::string::npos);
}

TEST(CommandLineE2E, UnknownSceneIsOneClearLineAndExitOne) {
  const std::string dir = makeTempDir("hf-cli-");
  GameRun r = runGame({"--headless", "--scene", "NoSuchScene", "--data-dir", dir});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "hornfield: there is no scene named \"NoSuchScene\" (scenes: " +
                       r.err.substr(r.err.find("(scenes: ") + 9));
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

TEST(CommandLineE2E, HeadlessRunEndsAfterItsSecondsAndTheStoreCanBePrinted) {
  const std::string dir = makeTempDir("hf-cli-");
  GameRun run = runGame({"--headless", "--scene", "Demo", "--seconds", "2.1", "--data-dir", dir});
  EXPECT_EQ(run.status, 0) << run.err;
  std::ifstream log(dir + "/hornfield.log");
  std::string all((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(all.find("demo ticks 1"), std::string::npos);  // the log file is in the data folder
  {
    std::ofstream prefs(dir + "/prefs.json");
    prefs << R"({"format":1,"values":{"Player.Money":{"type":"int","value":120}}})";
  }
  GameRun dump = runGame({"--prefs", "--data-dir", dir});
  EXPECT_EQ(dump.status, 0);
  EXPECT_NE(dump.out.find("\"Player.Money\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("120"), std::string::npos);
}

}  // namespace
}  // namespace hf::test
