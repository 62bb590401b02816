// An item upgrade bought before a run changes the run: the built game plays the level from a script
// (two small boxes wait in the creature's jaws, each worth a whole level), reaches level 3, spits
// poison and runs the cloud for the poison item's stored duration; a fresh install uses the item's
// starting values. The level reads the items and writes none of their keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "shop/item_table.h"
#include "support/source_tree.h"
#include "support/run_game.h"

namespace hf::test {
namespace {

namespace fs = std::filesystem;

// The game's content with the level's props replaced by two boxes in reach of the creature's jaws.
std::string contentWithBoxesInReach(const std::string& dir) {
  const std::string root = dir + "/content";
  fs::copy(dataDir(), root, fs::copy_options::recursive);
  const std::string level = root + "/scenes/BuildLevel1.json";
  nlohmann::json scene;
  {
    std::ifstream in(level);
    scene = nlohmann::json::parse(in);
  }
  bool found = false;
  for (auto& o : scene["objects"]) {
    if (o.value("name", "") != "Props") continue;
    found = true;
    o["children"] = nlohmann::json::array();
    for (float x : {-0.35f, 0.35f})
      o["children"].push_back({{"template", "WoodenBox"},
                               {"name", "Wooden Box"},
                               {"position", {x, 0.2f, 1.4f}},
                               {"scale", {0.4f, 0.4f, 0.4f}},
                               {"components", {{{"type", "Health"}, {"levelUpPoints", 1}}}}});
  }
  EXPECT_TRUE(found) << "the level has no \"Props\"";
  std::ofstream(level) << scene.dump(1);
  return root;
}

struct Played {
  GameRun game;
  nlohmann::json values;  // the store after the run
};

// Start, three bites (the boxes break at the third: level 3), then the poison key at 7 s.
Played play(const std::string& content, const std::string& dataDir) {
  const std::string script = dataDir + "/poison.script";
  {
    std::ofstream s(script);
    s << R"({"t":0.5,"click":"StartButton"})" << "\n";
    for (double t : {2.0, 3.7, 5.4})
      s << R"({"t":)" << t << R"(,"press":"Bite"})" << "\n" << R"({"t":)" << t + 0.1 << R"(,"release":"Bite"})" << "\n";
    s << R"({"t":7,"press":"Spit"})" << "\n" << R"({"t":7.1,"release":"Spit"})" << "\n";
  }
  setenv("HORNFIELD_DATA", content.c_str(), 1);
  Played p;
  p.game = runGame({"--headless", "--scene", "BuildLevel1", "--script", script, "--data-dir", dataDir, "--seconds", "14", "-v"});
  unsetenv("HORNFIELD_DATA");
  const GameRun dump = runGame({"--prefs", "--data-dir", dataDir});
  EXPECT_EQ(dump.status, 0) << dump.err;
  const nlohmann::json prefs = nlohmann::json::parse(dump.out, nullptr, false);
  p.values = prefs.is_object() && prefs.contains("values") ? prefs["values"] : prefs;
  return p;
}

bool logged(const GameRun& r, const std::string& line) { return r.err.find(line) != std::string::npos; }

TEST(ItemUpgradeE2E, AStoredLongerPoisonDurationKeepsTheCloudOutLongerInTheRun) {
  const std::string dir = makeTempDir("hf-items-e2e-");
  ASSERT_FALSE(dir.empty());
  const std::string content = contentWithBoxesInReach(dir);
  const ItemValues& poison = *findGameItem("Poison");

  // A fresh install: the poison item's starting values; the cloud is over before the run ends.
  const std::string fresh = dir + "/fresh";
  fs::create_directories(fresh);
  const Played first = play(content, fresh);
  ASSERT_EQ(first.game.status, 0) << first.game.err;
  ASSERT_TRUE(logged(first.game, "Unlocking poison")) << first.game.err;
  EXPECT_TRUE(logged(first.game, "Poison duration 4"));
  EXPECT_EQ(poison.startDuration, 4.f);
  EXPECT_TRUE(logged(first.game, "Poison cooldown 12"));
  for (const auto& [key, value] : first.values.items()) EXPECT_FALSE(key.starts_with("item_")) << key;

  // Bought before the run: 9 s of cloud. The run ends while the cloud is still out.
  const std::string upgraded = dir + "/upgraded";
  fs::create_directories(upgraded);
  std::ofstream(upgraded + "/prefs.json")
      << R"({"format":1,"values":{"item_Poison_duration":{"type":"float","value":9}}})";
  const Played second = play(content, upgraded);
  ASSERT_EQ(second.game.status, 0) << second.game.err;
  ASSERT_TRUE(logged(second.game, "Unlocking poison")) << second.game.err;
  EXPECT_TRUE(logged(second.game, "Poison duration 9"));
  EXPECT_FALSE(logged(second.game, "Poison cooldown"));
  ASSERT_TRUE(second.values.contains("item_Poison_duration")) << second.values;
  EXPECT_EQ(second.values["item_Poison_duration"]["value"], 9);  // read, kept, not reset
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hf::test
