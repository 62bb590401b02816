// The built game against hostile data: a store whose item price is below zero or at the integer
// limits, a critter spawner that would copy itself without end, and a height field past its bound.
// Each is met with one clear line and the game goes on; nothing grows without bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "e2e/game_records.h"
#include "support/run_game.h"
#include "support/source_tree.h"

namespace hf::test {
namespace {

bool logged(const GameRun& r, const std::string& line) { return r.err.find(line) != std::string::npos; }

// The game's content in `dir`, with one file of it changed by `edit` (a path under data/).
std::string contentWith(const std::string& dir, const std::string& file, const std::function<void(Json&)>& edit) {
  const std::string root = dir + "/content";
  std::filesystem::copy(dataDir(), root, std::filesystem::copy_options::recursive);
  Json j = readJsonFile(root + "/" + file);
  edit(j);
  std::ofstream(root + "/" + file) << j.dump(1);
  return root;
}

// Every JSON object under `j` (itself included), depth first.
void eachObject(Json& j, const std::function<void(Json&)>& f) {
  if (j.is_object()) f(j);
  if (j.is_object() || j.is_array())
    for (auto& v : j) eachObject(v, f);
}

// A level run of the built game on course one from the content folder given, started at once.
GameRun playLevel(const std::string& content, const std::string& dir, double seconds) {
  std::ofstream(dir + "/start.script") << R"({"t":0.5,"click":"StartButton"})" << "\n";
  std::ofstream(dir + "/prefs.json") << R"({"format":1,"values":{"CourseSelected":{"type":"string","value":"Level1"}}})";
  setenv("HORNFIELD_DATA", content.c_str(), 1);
  GameRun run = runGame({"--headless", "--scene", "BuildLevel1", "--script", dir + "/start.script", "--data-dir", dir,
                         "--seconds", std::to_string(seconds), "--dump-scene", dir + "/scene.json", "-v"});
  unsetenv("HORNFIELD_DATA");
  return run;
}

// ---- the shop and a hand-edited store ------------------------------------------------------

TEST(HostileDataE2E, AStoredItemPriceBelowZeroOrAtTheLimitsNeverCreditsTheWallet) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max(), kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int64_t money, cost;
  };
  for (const Case c : {Case{1000, -100000}, Case{kMax, kMin}, Case{kMin, kMax}}) {
    SCOPED_TRACE(std::to_string(c.money) + " " + std::to_string(c.cost));
    const std::string dir = makeTempDir("hf-hostile-shop-");
    std::ofstream(dir + "/prefs.json") << R"({"format":1,"values":{"Player.Money":{"type":"int","value":)" << c.money
                                       << R"(},"item_Poison_cost":{"type":"int","value":)" << c.cost << "}}}";
    std::ofstream(dir + "/shop.script") << R"({"t":3.0,"click":"MenuStartButton"})" << "\n"
                                        << R"({"t":3.6,"click":"PlayerMenuButton"})" << "\n"
                                        << R"({"t":4.3,"click":"Item_Poison"})" << "\n"
                                        << R"({"t":4.5,"click":"Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"})" << "\n"
                                        << R"({"t":5.0,"click":"BuyConfirmButton"})" << "\n";
    const GameRun run = runGame({"--headless", "--script", dir + "/shop.script", "--data-dir", dir, "--seconds", "6",
                                 "--ads", "nofill", "-v"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(logged(run, "bought a damage upgrade")) << run.err;
    EXPECT_FALSE(logged(run, "runtime error")) << run.err;
    if (c.cost < 0) {
      EXPECT_TRUE(logged(run, "item_Poison_cost holds " + std::to_string(c.cost) + ", a price below zero")) << run.err;
    }
    const Json values = storedValues(dir);
    EXPECT_EQ(values["Player.Money"]["value"], c.money);
    EXPECT_EQ(values["item_Poison_cost"]["value"], c.cost) << "the stored price is kept as it was";
  }
}

// ---- critters that would copy themselves ---------------------------------------------------

TEST(HostileDataE2E, ACourseWhoseSpawnerReleasesTheWholeCourseIsRefusedAndTheGamePlaysOn) {
  const std::string dir = makeTempDir("hf-hostile-spawner-");
  int spawners = 0;
  const std::string content = contentWith(dir, "templates/CourseOne.json", [&](Json& course) {
    eachObject(course, [&](Json& o) {
      if (o.value("type", "") == "CritterSpawner" && spawners++ == 0) {
        o["critters"].push_back("CourseOne");
        o["firstRelease"] = 0.5;
        o["releaseEvery"] = 0.5;
      }
    });
  });
  ASSERT_GT(spawners, 0) << "course one has no critter spawner";
  const GameRun run = playLevel(content, dir, 20);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(logged(run, "releases nothing: its critters hold a spawner that releases them again, without end")) << run.err;
  EXPECT_TRUE(logged(run, "\"CourseOne\" > \"CourseOne\"")) << run.err;
  // One course in the level, and its other spawners still release their critters.
  const Json dump = readJsonFile(dir + "/scene.json");
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dumpedObjectsWith(dump, "Terrain").size(), 1u);
  EXPECT_LT(dump["objects"].size(), 20000u);
  EXPECT_EQ(dumpedObjectsWith(dump, "CritterSpawner").size(), static_cast<std::size_t>(spawners));
}

// ---- a ground past its bound ----------------------------------------------------------------

TEST(HostileDataE2E, ACourseGroundPastItsBoundOnCellsIsRefusedWithItsFileAndLineAndTheGameGoesOn) {
  const std::string dir = makeTempDir("hf-hostile-ground-");
  const std::string content = contentWith(dir, "templates/CourseOne.json", [](Json& course) {
    eachObject(course, [](Json& o) {
      if (o.value("type", "") != "HeightFieldCollider") return;
      o["heights"] = Json::array();
      for (int r = 0; r < 700; ++r) o["heights"].push_back(Json(std::vector<int>(700, 1)));
    });
  });
  const GameRun run = playLevel(content, dir, 3);
  EXPECT_EQ(run.status, 0) << run.err.substr(0, 2000);
  const std::string file = content + "/templates/CourseOne.json:";
  const std::size_t at = run.err.find(file);
  ASSERT_NE(at, std::string::npos) << run.err.substr(0, 2000);
  const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
  EXPECT_GT(std::atoi(line.c_str() + file.size()), 0) << line;
  EXPECT_NE(line.find("heights: the grid has 700 rows of 700 heights, 488601 cells: more than the 262144"), std::string::npos)
      << line;
}

}  // namespace
}  // namespace hf::test
