// The creature in the built game, played from a script: it bites the box in its jaws to death and
// scores, then walks; the scene dump shows the creature moved, the box dead and the score, and the
// store after the game over holds the best score and the money. The level is the real one, with a box
// of the test's own put in the creature's jaws (whatever stood there before is moved out of the way).
// Under either steering, each camera view turns with the creature the same way after any number of
// cycles of the view key.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "e2e/game_records.h"
#include "support/run_game.h"
#include "support/source_tree.h"

namespace hf::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBoxName = "Test Box";

float number(const Json& j, std::size_t i) { return j.is_array() && j.size() > i ? j[i].get<float>() : 0.f; }

// The game's content, with the test's box 2.2 m ahead of the creature (where its jaws reach) and
// anything else that stood within 1.2 m of that spot taken out of the level.
std::string contentWithABoxInTheJaws(const std::string& dir) {
  const std::string root = dir + "/content";
  fs::copy(dataDir(), root, fs::copy_options::recursive);
  const std::string level = root + "/scenes/BuildLevel1.json";
  Json scene = readJsonFile(level);
  EXPECT_TRUE(scene.is_object()) << level;
  float px = 0, pz = 0, py = 0.6f, yaw = 0;
  for (const Json& o : scene["objects"])
    if (o.value("name", "") == "Player") {
      px = number(o.value("position", Json()), 0);
      py = number(o.value("position", Json()), 1);
      pz = number(o.value("position", Json()), 2);
      yaw = number(o.value("rotation", Json()), 1);
    }
  const float sx = px + 2.2f * std::sin(yaw * 3.14159265f / 180.f), sz = pz + 2.2f * std::cos(yaw * 3.14159265f / 180.f);
  const auto nearTheSpot = [&](const Json& o, float ox, float oz) {
    const Json p = o.value("position", Json());
    return std::hypot(ox + number(p, 0) - sx, oz + number(p, 2) - sz) < 1.2f;
  };
  Json kept = Json::array();
  for (Json& o : scene["objects"]) {
    if (o.value("name", "") != "Player") {
      if (nearTheSpot(o, 0, 0)) continue;
      if (o.contains("children")) {
        const Json p = o.value("position", Json());
        Json children = Json::array();
        for (Json& c : o["children"])
          if (!nearTheSpot(c, number(p, 0), number(p, 2))) children.push_back(c);
        o["children"] = children;
      }
    }
    kept.push_back(o);
  }
  kept.push_back({{"template", "WoodenBox"}, {"name", kBoxName}, {"position", {sx, py - 0.1f, sz}}, {"rotation", {0, yaw, 0}}});
  scene["objects"] = kept;
  std::ofstream(level) << scene.dump(1);
  return root;
}

TEST(CreatureE2E, AScriptedGameBitesTheBoxInItsJawsToDeathScoresWalksAndCreditsTheScore) {
  const std::string dir = makeTempDir("hf-creature-e2e-");
  ASSERT_FALSE(dir.empty());
  const std::string content = contentWithABoxInTheJaws(dir);
  {
    std::ofstream s(dir + "/bite.script");
    s << R"({"t":0.5,"click":"StartButton"})" << "\n";
    for (double t : {1.5, 3.2, 4.9, 6.6})
      s << R"({"t":)" << t << R"(,"press":"Bite"})" << "\n" << R"({"t":)" << t + 0.1 << R"(,"release":"Bite"})" << "\n";
    s << R"({"t":0.4,"dump":")" << dir << R"(/start.json"})" << "\n"
      << R"({"t":8.2,"axis":"Vertical","value":1})" << "\n"
      << R"({"t":8.8,"axis":"Vertical","value":0})" << "\n"
      << R"({"t":10,"dump":")" << dir << R"(/played.json"})" << "\n";
  }
  setenv("HORNFIELD_DATA", content.c_str(), 1);
  // Long enough for the creature to starve and the game-over screen to credit the score.
  const GameRun run = runGame({"--headless", "--scene", "BuildLevel1", "--script", dir + "/bite.script", "--data-dir",
                               dir, "--seconds", "50", "-v"});
  unsetenv("HORNFIELD_DATA");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("no button"), std::string::npos) << run.err;

  const Json start = readJsonFile(dir + "/start.json"), played = readJsonFile(dir + "/played.json");
  ASSERT_TRUE(start.is_object() && played.is_object());
  const Json* before = dumpedObject(start, "Player");
  const Json* after = dumpedObject(played, "Player");
  ASSERT_TRUE(before && after);
  const Json &a = (*before)["position"], &b = (*after)["position"];
  EXPECT_GT(std::hypot(number(b, 0) - number(a, 0), number(b, 2) - number(a, 2)), 0.5f) << "the creature stood still";

  // The box: dead (or hidden, its model switched off), and its points are in the score.
  const Json* box = dumpedObject(played, kBoxName);
  ASSERT_NE(box, nullptr);
  const Json* health = dumpedComponent(*box, "Health");
  ASSERT_NE(health, nullptr);
  const Json* model = dumpedComponent(*box, "MeshRenderer");
  const bool hidden = !(*box)["activeInHierarchy"].get<bool>() || (model && !(*model)["enabled"].get<bool>());
  EXPECT_TRUE((*health)["fields"]["dead"].get<bool>() || hidden) << *health;
  const int boxPoints = (*health)["fields"]["score"].get<int>();
  const std::vector<const Json*> holders = dumpedObjectsWith(played, "ScoreMaf");
  ASSERT_EQ(holders.size(), 1u);
  const int score = (*dumpedComponent(*holders[0], "ScoreMaf"))["fields"]["score"].get<int>();
  EXPECT_GE(score, boxPoints);
  EXPECT_GT(boxPoints, 0);

  // The store after the game over: this game's score is the best, and it was credited.
  const Json v = storedValues(dir);
  ASSERT_TRUE(v.is_object()) << v;
  ASSERT_TRUE(v.contains("score") && v.contains("Player.Money")) << v;
  EXPECT_GE(v["score"]["value"].get<int>(), score);
  EXPECT_EQ(v["Player.Money"]["value"], v["score"]["value"]) << "one game credited once, at multiplier 1";
  EXPECT_EQ(v["TimesPlayedGameBefore"]["value"], 1);
  fs::remove_all(dir);
}

TEST(CreatureE2E, EachCameraViewTurnsWithTheCreatureTheSameUnderEitherSteeringAfterAnyCycles) {
  for (const int steering : {0, 1}) {  // camera steering, tank steering
    SCOPED_TRACE(steering);
    const std::string dir = makeTempDir("hf-views-");
    std::ofstream(dir + "/prefs.json") << R"({"format":1,"values":{"Steering":{"type":"int","value":)" << steering << "}}}";
    std::ofstream script(dir + "/views.script");
    script << R"({"t":0.5,"click":"StartButton"})" << "\n";
    // Two whole cycles of the three views, with the scene dumped at every view.
    double t = 1.0;
    for (int press = 0; press <= 6; ++press) {
      script << R"({"t":)" << t << R"(,"dump":")" << dir << "/view" << press << R"(.json"})" << "\n";
      if (press < 6) script << R"({"t":)" << t + 0.1 << R"(,"key":"V"})" << "\n";
      t += 0.4;
    }
    script.close();
    const GameRun run = runGame({"--headless", "--scene", "BuildLevel1", "--script", dir + "/views.script", "--data-dir", dir,
                                 "--seconds", std::to_string(t + 0.5)});
    ASSERT_EQ(run.status, 0) << run.err;
    for (int press = 0; press <= 6; ++press) {
      const Json dump = readJsonFile(dir + "/view" + std::to_string(press) + ".json");
      const Json* camera = dumpedObject(dump, "Main Camera");
      ASSERT_TRUE(camera) << press;
      const Json* views = dumpedComponent(*camera, "CamManager");
      const Json* follow = dumpedComponent(*camera, "CameraFollow");
      ASSERT_TRUE(views && follow) << press;
      EXPECT_EQ((*views)["fields"]["currentCam"], press % 3) << press;
      EXPECT_EQ((*follow)["fields"]["lockRotation"], press % 3 == 1) << "view " << press % 3 << " after " << press << " presses";
    }
  }
}

}  // namespace
}  // namespace hf::test
