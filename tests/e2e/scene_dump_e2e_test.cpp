// The scene dump of the built game: a scripted run of the level writes, when it ends, the scene's
// objects with their state and fields, and a dump or a screenshot that cannot be written fails the run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace hf::test {
namespace {

using nlohmann::json;

struct DumpedRun {
  GameRun game;
  json dump;
};

DumpedRun runLevel(const std::string& dir, const std::string& script, double seconds, int seed = 1) {
  const std::string scriptPath = dir + "/level.script";
  std::ofstream(scriptPath) << script;
  DumpedRun r;
  r.game = runGame({"--headless", "--scene", "BuildLevel1", "--script", scriptPath, "--data-dir", dir, "--seconds",
                    std::to_string(seconds), "--seed", std::to_string(seed), "--dump-scene", dir + "/scene.json"});
  std::ifstream in(dir + "/scene.json");
  r.dump = json::parse(in, nullptr, false);
  return r;
}

const json* objectAt(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

const json* componentOf(const json& dump, const std::string& path, const std::string& type) {
  const json* o = objectAt(dump, path);
  if (!o) return nullptr;
  for (const json& c : (*o)["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST(SceneDumpE2E, AScriptedRunDumpsTheLevelAsItStandsWhenTheRunEnds) {
  const std::string dir = makeTempDir("hf-dump-");
  DumpedRun r = runLevel(dir, R"({"t":0.5,"click":"StartButton"})"
                              "\n",
                         6);
  ASSERT_EQ(r.game.status, 0) << r.game.err;
  ASSERT_TRUE(r.dump.is_object()) << "the dump is not JSON";
  EXPECT_EQ(r.dump["scene"], "BuildLevel1");

  const json* player = objectAt(r.dump, "Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*player)["name"], "Player");
  EXPECT_EQ((*player)["tag"], "Player");
  EXPECT_EQ((*player)["active"], true);
  ASSERT_TRUE((*player)["position"].is_array() && (*player)["position"].size() == 3u) << *player;
  EXPECT_NEAR((*player)["position"][1].get<double>(), 0.6, 0.2);  // standing on the ground

  // 5.5 s of play at a drain of 0.05 a second.
  const json* health = componentOf(r.dump, "Player", "Health");
  ASSERT_NE(health, nullptr);
  EXPECT_EQ((*health)["enabled"], true);
  EXPECT_NEAR((*health)["fields"]["currentHealth"].get<double>(), 1.0 - 5.5 * 0.05, 0.05);
  EXPECT_EQ((*health)["fields"]["healthSlider"], "Canvas/HUD/HealthSlider");  // references as paths

  // The game runs: the start panel has faded, the HUD is in, and the world child positions are world.
  EXPECT_EQ((*componentOf(r.dump, "Canvas/StartPanel", "CanvasGroup"))["fields"]["alpha"], 0.0);
  EXPECT_EQ((*componentOf(r.dump, "Canvas/HUD", "CanvasGroup"))["fields"]["alpha"], 1.0);
  const json* mouthPoint = objectAt(r.dump, "Player/PrefabPos");
  ASSERT_NE(mouthPoint, nullptr);
  EXPECT_NEAR((*mouthPoint)["position"][1].get<double>() - (*player)["position"][1].get<double>(), 0.4, 1e-3);

  // Inactive objects are listed too.
  const json* buttons = objectAt(r.dump, "Canvas/GameOverPanel/GameOverButtons");
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ((*buttons)["active"], false);
}

// The buttons the player can press on the game-over screen as the dump shows it.
std::vector<std::string> gameOverButtonsShown(const json& dump) {
  std::vector<std::string> shown;
  for (const json& o : dump["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("Canvas/GameOverPanel/", 0) != 0 || !o["activeInHierarchy"].get<bool>()) continue;
    for (const json& c : o["components"])
      if (c["type"] == "Button" && c["enabled"].get<bool>()) shown.push_back(path);
  }
  return shown;
}

TEST(SceneDumpE2E, EveryGameOverScreenLeadsOnToAButton) {
  // Whatever the draws (about half of them offer the ready video), the screen ends with buttons.
  for (int seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string dir = makeTempDir("hf-dump-");
    DumpedRun r = runLevel(dir, R"({"t":0.5,"click":"StartButton"})"
                                "\n",
                           33, seed);
    ASSERT_EQ(r.game.status, 0) << r.game.err;
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_EQ((*objectAt(r.dump, "Player"))["active"], false);  // the game ended
    EXPECT_EQ((*componentOf(r.dump, "Canvas/GameOverPanel", "CanvasGroup"))["fields"]["alpha"], 1.0);
    const std::vector<std::string> buttons = gameOverButtonsShown(r.dump);
    EXPECT_FALSE(buttons.empty()) << "a game-over screen with nothing to press";
    // Without a video to offer a button for, the way on is the game-over buttons.
    if ((*objectAt(r.dump, "Canvas/GameOverPanel/ButsVid"))["active"] == false) {
      EXPECT_EQ((*objectAt(r.dump, "Canvas/GameOverPanel/GameOverButtons"))["activeInHierarchy"], true);
    }
  }
}

TEST(SceneDumpE2E, ADumpThatCannotBeWrittenFailsTheRunWithOneLine) {
  const std::string dir = makeTempDir("hf-dump-");
  GameRun r = runGame({"--headless", "--scene", "BuildLevel1", "--seconds", "0.2", "--data-dir", dir, "--dump-scene",
                       dir + "/no/such/folder/scene.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("hornfield: cannot write the scene dump to " + dir + "/no/such/folder/scene.json", 0), 0u)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

TEST(SceneDumpE2E, AScreenshotThatCannotBeWrittenFailsTheRunWithItsMessage) {
  const std::string dir = makeTempDir("hf-shot-");
  const std::string path = dir + "/no/such/folder/shot.png";
  GameRun r = runGame({"--headless", "--scene", "BuildLevel1", "--seconds", "0.2", "--data-dir", dir, "--screenshot", path});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("hornfield: no screenshot written to " + path), std::string::npos) << r.err;
}

}  // namespace
}  // namespace hf::test
