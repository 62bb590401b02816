// The built game with --autoplay: in the level it scores, reaches a game over and is credited the
// money; from the loader it walks the menu into the level; and two runs with one seed are one run.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/game_records.h"
#include "support/run_game.h"

namespace hf::test {
namespace {


int scoreOf(const Json& dump) {
  const std::vector<const Json*> holders = dumpedObjectsWith(dump, "ScoreMaf");
  return holders.size() == 1 ? (*dumpedComponent(*holders[0], "ScoreMaf"))["fields"]["score"].get<int>() : -1;
}

TEST(AutoplayE2E, InTheLevelItScoresReachesAGameOverAndIsCreditedTheMoney) {
  const std::string dir = makeTempDir("hf-autoplay-");
  // The courses hold plenty to eat: the built-in player's first game lasts two to nine minutes by the
  // seed; with this one under two.
  const GameRun run = runGame({"--headless", "--scene", "BuildLevel1", "--autoplay", "--seconds", "200", "--data-dir", dir,
                               "--seed", "8", "-v"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& log = run.err;
  for (const char* line : {"Autoplay: click \"ConsentNoButton\"", "Autoplay: click \"StartButton\"", "ShOW BANNER"})
    EXPECT_NE(log.find(line), std::string::npos) << "missing log line: " << line;
  EXPECT_EQ(log.find("no button"), std::string::npos) << "it clicked only what it could click:\n" << log;

  const Json v = storedValues(dir);
  ASSERT_TRUE(v.is_object());
  ASSERT_TRUE(v.contains("score") && v.contains("Player.Money")) << "no game over was reached: " << v;
  const int best = v["score"]["value"].get<int>();
  EXPECT_GT(best, 0) << "it played a game without a point";
  // Every game over credits its score (doubled after a continue); the best is one of them.
  EXPECT_GE(v["Player.Money"]["value"].get<int>(), best);
  EXPECT_GE(v["TimesPlayedGameBefore"]["value"].get<int>(), 1);
}

TEST(AutoplayE2E, FromTheLoaderItWalksTheMenuByItsButtonsIntoTheLevelAndPlays) {
  const std::string dir = makeTempDir("hf-autoplay-");
  const GameRun run = runGame({"--headless", "--autoplay", "--seconds", "30", "--data-dir", dir, "--dump-scene",
                               dir + "/scene.json", "-v"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& log = run.err;
  std::size_t at = 0;
  for (const char* line : {"loaded scene \"Loader\"", "loaded scene \"XPMenu\"", "Autoplay: click \"MenuStartButton\"",
                           "Autoplay: click \"PlayerMenuButton\"", "Autoplay: click \"ChooseItemOKButton\"",
                           "Autoplay: click \"CourseMenuButton\"", "loaded scene \"Loader\"",
                           "loaded scene \"BuildLevel1\"", "Autoplay: click \"StartButton\""}) {
    const std::size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << log;
    at = found + 1;
  }
  const Json dump = readJsonFile(dir + "/scene.json");
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["scene"], "BuildLevel1");
  const Json* player = dumpedObject(dump, "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*player)["activeInHierarchy"], true);
  EXPECT_GT(scoreOf(dump), 0) << "it did not play";
}

TEST(AutoplayE2E, TwoRunsWithTheSameSeedLeaveTheSameScene) {
  std::string dumps[2];
  for (std::string& dump : dumps) {
    const std::string dir = makeTempDir("hf-autoplay-");
    const GameRun run = runGame({"--headless", "--scene", "BuildLevel1", "--autoplay", "--seconds", "25", "--seed", "5",
                                 "--data-dir", dir, "--dump-scene", dir + "/scene.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    dump = readTextFile(dir + "/scene.json");
  }
  ASSERT_FALSE(dumps[0].empty());
  EXPECT_GT(scoreOf(Json::parse(dumps[0])), 0) << "nothing was played";
  EXPECT_TRUE(dumps[0] == dumps[1]) << "the two runs went apart";
}

}  // namespace
}  // namespace hf::test
