// The game binary's contract with players and scripts: exit codes, usage, version, the store dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "support/run_game.h"

namespace hf::test {
namespace {

// Runs the game through runGame and judges it by what a script can see: the exit status, the text
// on out and err, and the files in the data folder. Tests that need a store write prefs.json into
// a temporary folder by hand, hand that folder over with --data-dir and print the store with
// --prefs. The last two tests start from the same damaged store: printing must leave the folder as
// it was, while playing sets the damaged file aside and saves what could be read.
TEST(CommandLineE2E, HelpVersionAndUsageErrors) {
  GameRun help = runGame({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  GameRun version = runGame({"--version"});
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only there, so this asks whether the text starts
  // with the name.
  EXPECT_EQ(version.out.rfind("hornfield ", 0), 0u);
  // A value that is not a number is a usage error with status 2, apart from the 1 of an unknown
  // scene.
  GameRun bad = runGame({"--seconds", "lots"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("usage: hornfield"), std::string::npos);
}

TEST(CommandLineE2E, UnknownSceneIsOneClearLineAndExitOne) {
  const std::string dir = makeTempDir("hf-cli-");
  GameRun r = runGame({"--headless", "--scene", "NoSuchScene", "--data-dir", dir});
  EXPECT_EQ(r.status, 1);
  // The expected line takes its tail, after the nine characters of "(scenes: ", from the actual
  // one, so adding a scene does not break the test.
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
    // Opening truncates whatever store the run left, and the closing brace flushes the file before
    // the next run reads it.
    std::ofstream prefs(dir + "/prefs.json");
    prefs << R"({"format":1,"values":{"Player.Money":{"type":"int","value":120}}})";
  }
  GameRun dump = runGame({"--prefs", "--data-dir", dir});
  EXPECT_EQ(dump.status, 0);
  EXPECT_NE(dump.out.find("\"Player.Money\""), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("120"), std::string::npos);
}

// Every name in the folder with its bytes and its time of change, to see that nothing was touched.
std::map<std::string, std::string> folderState(const std::string& dir) {
  // Sorted by name, as the directory iterator promises no order; files inside subfolders are not
  // looked at.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The time gives away a file rewritten with the same bytes.
    out[e.path().filename().string()] =
        bytes + "@" + std::to_string(std::filesystem::last_write_time(e.path()).time_since_epoch().count());
  }
  return out;
}

// Well-formed JSON, but 1e400 is beyond the largest double, about 1.8e308, so "Bad" cannot be read
// while the money can.
const char kDamagedStore[] =
    R"({"format":1,"values":{"Player.Money":{"type":"int","value":120},"Bad":{"type":"float","value":1e400}}})";

TEST(CommandLineE2E, PrintingADamagedStoreShowsWhatReadsAndChangesNothing) {
  const std::string dir = makeTempDir("hf-cli-");
  {
    std::ofstream prefs(dir + "/prefs.json");
    prefs << kDamagedStore;
    // A save cut short; printing must neither finish nor delete it.
    std::ofstream leftover(dir + "/prefs.json.tmp");
    leftover << "half a save";
  }
  // Taken once both streams are closed, so their last writes are not counted as changes.
  const auto before = folderState(dir);
  GameRun dump = runGame({"--prefs", "--data-dir", dir});
  EXPECT_EQ(dump.status, 0);
  EXPECT_NE(dump.out.find(R"("Player.Money":{"type":"int","value":120})"), std::string::npos) << dump.out;
  EXPECT_EQ(std::count(dump.err.begin(), dump.err.end(), '\n'), 1) << dump.err;
  EXPECT_NE(dump.err.find("is damaged"), std::string::npos) << dump.err;
  EXPECT_EQ(folderState(dir), before);  // no log file, nothing kept aside, saved or removed

  // A missing folder counts as an empty store, not an error, and printing does not create it.
  GameRun none = runGame({"--prefs", "--data-dir", dir + "/not-yet"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "{}\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/not-yet"));
}

TEST(CommandLineE2E, ADamagedStoreIsOneLineAndTheGamePlaysOnWithItsMoney) {
  const std::string dir = makeTempDir("hf-cli-");
  {
    std::ofstream prefs(dir + "/prefs.json");
    prefs << kDamagedStore;
  }
  GameRun run = runGame({"--headless", "--scene", "Demo", "--seconds", "0.5", "--data-dir", dir});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("preferences file " + dir + "/prefs.json is damaged"), std::string::npos) << run.err;
  std::ifstream kept(dir + "/prefs.json.damaged-1");
  // The original is kept byte for byte, the unreadable value included.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), kDamagedStore);
  // A silent second read shows that prefs.json itself is whole again, with the money still in it.
  GameRun dump = runGame({"--prefs", "--data-dir", dir});
  EXPECT_EQ(dump.err, "");
  EXPECT_NE(dump.out.find(R"("Player.Money":{"type":"int","value":120})"), std::string::npos) << dump.out;
}

}  // namespace
}  // namespace hf::test
