// A whole game in the level, run by the built binary from a script: start, pause, resume, let the
// creature's health run out, reach the game-over screen; then the store holds the best score, the
// count of games and the wallet, and bad stored values from before were read, not lost.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace hf::test {
namespace {

struct LevelRun {
  GameRun game;
  nlohmann::json prefs;
};

// 0.5 s start, 3 s pause (1 s long), then 20 s of drain, 3 s of ending and the screen's 2.1 s credit.
LevelRun playOneGame(const std::string& dir) {
  const std::string script = dir + "/level.script";
  {
    std::ofstream s(script);
    s << "# start, pause and resume by the buttons' names\n"
      << R"({"t":0.5,"click":"StartButton"})" << "\n"
      << R"({"t":3,"click":"PauseButton"})" << "\n"
      << R"({"t":4,"click":"ResumeButton"})" << "\n";
  }
  LevelRun r;
  r.game = runGame({"--headless", "--scene", "BuildLevel1", "--script", script, "--data-dir", dir, "--seconds",
                    "33", "-v"});
  GameRun dump = runGame({"--prefs", "--data-dir", dir});
  EXPECT_EQ(dump.status, 0) << dump.err;
  r.prefs = nlohmann::json::parse(dump.out, nullptr, false);
  return r;
}

TEST(LevelFlowE2E, AScriptedGameReachesTheGameOverScreenAndStoresItsResults) {
  const std::string dir = makeTempDir("hf-level-");
  {
    // What an earlier install left: money, a best score, and a count written as text by an old build.
    std::ofstream prefs(dir + "/prefs.json");
    prefs << R"({"format":1,"values":{"Player.Money":{"type":"int","value":250},)"
          << R"("score":{"type":"int","value":5},"TimesPlayedGameBefore":{"type":"string","value":"1"}}})";
  }
  LevelRun r = playOneGame(dir);
  if (IsSkipped()) return;
  ASSERT_EQ(r.game.status, 0) << r.game.err;
  const std::string& log = r.game.err;
  for (const char* line : {"show and hide banner in 30 secs", "Game Paused", "ShOW BANNER", "can play1"})
    EXPECT_NE(log.find(line), std::string::npos) << "missing log line: " << line;
  EXPECT_LT(log.find("Game Paused"), log.find("ShOW BANNER"));

  ASSERT_TRUE(r.prefs.is_object()) << r.prefs;
  const auto& v = r.prefs.contains("values") ? r.prefs["values"] : r.prefs;
  ASSERT_TRUE(v.contains("score") && v.contains("Player.Money") && v.contains("TimesPlayedGameBefore")) << r.prefs;
  EXPECT_EQ(v["score"]["type"], "int");
  EXPECT_EQ(v["score"]["value"], 5);  // this game scored nothing: the best stays
  EXPECT_EQ(v["Player.Money"]["type"], "int");
  EXPECT_EQ(v["Player.Money"]["value"], 250);  // credited 0 x 1, and nothing lost
  EXPECT_EQ(v["TimesPlayedGameBefore"]["type"], "int");
  EXPECT_EQ(v["TimesPlayedGameBefore"]["value"], 2);

  // A second game on the same install counts on.
  LevelRun again = playOneGame(dir);
  ASSERT_EQ(again.game.status, 0) << again.game.err;
  const auto& w = again.prefs.contains("values") ? again.prefs["values"] : again.prefs;
  EXPECT_EQ(w["TimesPlayedGameBefore"]["value"], 3);
  EXPECT_EQ(w["Player.Money"]["value"], 250);
}

TEST(LevelFlowE2E, AFreshInstallStoresTheBestScoreAndTheWalletAtTheFirstGameOver) {
  const std::string dir = makeTempDir("hf-level-");
  LevelRun r = playOneGame(dir);
  if (IsSkipped()) return;
  ASSERT_EQ(r.game.status, 0) << r.game.err;
  const auto& v = r.prefs.contains("values") ? r.prefs["values"] : r.prefs;
  ASSERT_TRUE(v.contains("score")) << r.prefs;
  EXPECT_EQ(v["score"]["value"], 0);  // stored even at 0: there was no best before
  ASSERT_TRUE(v.contains("Player.Money")) << r.prefs;
  EXPECT_EQ(v["Player.Money"]["value"], 0);
  EXPECT_EQ(v["TimesPlayedGameBefore"]["value"], 1);
}

}  // namespace
}  // namespace hf::test
