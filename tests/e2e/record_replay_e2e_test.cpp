// --record writes a run's input as a script; played again with the same seed and options from the
// same store, it gives the same store and the same scene, byte for byte: a recorded run of the
// built-in player from the loader through a purchase (clicked by a script beside it), a whole game
// and into the next one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/game_records.h"
#include "support/run_game.h"

namespace hf::test {
namespace {


std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string freshStore(const std::string& parent, const std::string& name) {
  const std::string dir = parent + "/" + name;
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/prefs.json") << R"({"format":1,"values":{"Player.Money":{"type":"int","value":5000}}})";
  return dir;
}

TEST(RecordReplayE2E, ARecordedRunThroughAPurchaseAGameAndTheNextPlaysAgainToTheSameStoreAndScene) {
  const std::string dir = makeTempDir("hf-record-");
  const std::string recorded = freshStore(dir, "recorded"), replayed = freshStore(dir, "replayed");
  // The built-in player walks the menu; the script beside it buys a damage upgrade on the way.
  std::ofstream(dir + "/buy.script") << R"({"t":4.0,"click":"Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"})" "\n"
                                     << R"({"t":4.3,"click":"BuyConfirmButton"})" "\n";
  const std::string seconds = "280";  // with seed 12 the first game (continued once) ends at about 237 s
  const GameRun first = runGame({"--headless", "--autoplay", "--script", dir + "/buy.script", "--record",
                                 dir + "/run.script", "--seed", "12", "--seconds", seconds, "--data-dir", recorded,
                                 "--dump-scene", dir + "/recorded.json", "-v"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_NE(first.err.find("bought a damage upgrade of Poison"), std::string::npos) << first.err;
  ASSERT_GE(count(first.err, "ShOW BANNER"), 1u) << "a game over\n" << first.err;
  ASSERT_GE(count(first.err, "loaded scene \"BuildLevel1\""), 2u) << "and the next game\n" << first.err;

  const std::string script = readTextFile(dir + "/run.script");
  EXPECT_EQ(script.rfind("# recorded by hornfield", 0), 0u) << script.substr(0, 200);
  EXPECT_NE(script.find("{\"t\":0,\"clock\":"), std::string::npos);
  EXPECT_NE(script.find("\"click\":\"BuyConfirmButton\""), std::string::npos);
  EXPECT_NE(script.find("\"click\":\"StartButton\""), std::string::npos);
  EXPECT_NE(script.find("\"axis\":\"Vertical\""), std::string::npos);
  EXPECT_NE(script.find("\"press\":\"Bite\""), std::string::npos);

  const GameRun again = runGame({"--headless", "--script", dir + "/run.script", "--seed", "12", "--seconds", seconds,
                                 "--data-dir", replayed, "--dump-scene", dir + "/replayed.json"});
  ASSERT_EQ(again.status, 0) << again.err;
  const std::string storeA = readTextFile(recorded + "/prefs.json"), storeB = readTextFile(replayed + "/prefs.json");
  EXPECT_FALSE(storeA.empty());
  EXPECT_EQ(storeA, storeB);
  const std::string sceneA = readTextFile(dir + "/recorded.json"), sceneB = readTextFile(dir + "/replayed.json");
  EXPECT_NE(sceneA.find("\"scene\""), std::string::npos);
  EXPECT_TRUE(sceneA == sceneB) << "the replayed scene differs from the recorded one";
  std::filesystem::remove_all(dir);
}

TEST(RecordReplayE2E, ARecordingThatCannotBeWrittenStopsTheStartWithOneLine) {
  const GameRun run = runGame({"--headless", "--seconds", "1", "--record", "/nonexistent-folder/run.script",
                               "--data-dir", makeTempDir("hf-record-")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write the recording /nonexistent-folder/run.script"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace hf::test
