// The whole loop, run by the built game from a script: the loader, the main menu, the second creature
// and the second course bought and chosen, a poison upgrade bought, a game in the level with what was
// chosen, its end and its money, and back through the loader to the menu, whose wallet shows the new
// balance. The scene is dumped in the level and at the end; the store is read back.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace hf::test {
namespace {

nlohmann::json readJson(const std::string& path) {
  std::ifstream f(path);
  return nlohmann::json::parse(f, nullptr, false);
}

const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

const nlohmann::json* componentOf(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST(MenuLoopE2E, FromTheLoaderThroughTheMenuAndTheShopIntoAGameAndBackToTheWallet) {
  const std::string dir = makeTempDir("hf-loop-");
  {
    std::ofstream prefs(dir + "/prefs.json");
    prefs << R"({"format":1,"values":{"Player.Money":{"type":"int","value":6000}}})";
    std::ofstream s(dir + "/loop.script");
    s << "# the loader waits 2 s; then the menu, step by step, by the buttons' names\n"
      << R"({"t":3.0,"click":"MenuStartButton"})" << "\n"
      << R"({"t":3.6,"click":"PlayerNextButton"})" << "\n"
      << R"({"t":4.2,"click":"BuyPlayerButton"})" << "\n"
      << R"({"t":4.5,"click":"BuyPlayerConfirmButton"})" << "\n"
      << R"({"t":4.9,"click":"PlayerMenuButton"})" << "\n"
      << R"({"t":5.3,"click":"Item_Poison"})" << "\n"
      << R"({"t":5.5,"click":"Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"})" << "\n"
      << R"({"t":6.0,"click":"BuyConfirmButton"})" << "\n"
      << R"({"t":6.6,"click":"ChooseItemOKButton"})" << "\n"
      << R"({"t":7.2,"click":"CourseNextButton"})" << "\n"
      << R"({"t":7.6,"click":"BuyCourseButton"})" << "\n"
      << R"({"t":7.9,"click":"BuyCourseConfirmButton"})" << "\n"
      << R"({"t":8.3,"click":"CourseMenuButton"})" << "\n"
      << "# the loader again, then the level: look at it, play until the creature starves\n"
      << R"({"t":11.0,"dump":")" << dir << R"(/level.json"})" << "\n"
      << R"({"t":11.5,"click":"StartButton"})" << "\n"
      << "# run at the boxes ahead and bite: kills score, and give health back\n"
      << R"({"t":12.0,"axis":"Vertical","value":1})" << "\n"
      << R"({"t":12.9,"axis":"Vertical","value":0})" << "\n";
    for (const double t : {12.8, 14.0, 15.2, 16.4})
      s << R"({"t":)" << t << R"(,"press":"Bite"})" << "\n" << R"({"t":)" << t + 0.2 << R"(,"release":"Bite"})" << "\n";
    s << "# the creature starves at about 45 s and the game-over screen has its buttons by 55 s (a kill or two\n"
      << "# more gives it longer): back to the menu well after\n"
      << R"({"t":70.0,"click":"BackToMenuButton"})" << "\n";
  }
  GameRun run = runGame({"--headless", "--script", dir + "/loop.script", "--data-dir", dir, "--seconds", "75", "--ads",
                         "nofill", "--dump-scene", dir + "/menu.json", "-v"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& log = run.err;
  for (const char* line : {"loaded scene \"Loader\"", "bought \"Rex\" for 2000", "bought a damage upgrade of Poison for 300",
                           "bought \"Level2\" for 3000", "loaded scene \"BuildLevel1\"", "ShOW BANNER"})
    EXPECT_NE(log.find(line), std::string::npos) << "missing log line: " << line;
  EXPECT_EQ(log.find("no button"), std::string::npos) << "every click found its button:\n" << log;
  const std::size_t backToMenu = log.rfind("loaded scene \"XPMenu\"");
  ASSERT_NE(backToMenu, std::string::npos);
  EXPECT_GT(backToMenu, log.find("loaded scene \"BuildLevel1\""));
  EXPECT_GT(backToMenu, log.rfind("loaded scene \"Loader\""));  // back through the loader

  // In the level: the creature and the course chosen, the upgrade in force.
  const nlohmann::json level = readJson(dir + "/level.json");
  ASSERT_TRUE(level.is_object());
  EXPECT_EQ(level["scene"], "BuildLevel1");
  const auto* rex = objectAt(level, "Player/Models/Rex");
  const auto* uvx = objectAt(level, "Player/Models/UVX");
  ASSERT_TRUE(rex && uvx);
  EXPECT_EQ((*rex)["activeInHierarchy"], true);
  EXPECT_EQ((*uvx)["activeInHierarchy"], false);
  EXPECT_NE(objectAt(level, "CourseTwo/QuarryFloor"), nullptr);
  const auto* player = objectAt(level, "Player");
  ASSERT_TRUE(player);
  const auto* poison = componentOf(*player, "XPLoadData");
  ASSERT_TRUE(poison);
  EXPECT_NEAR((*poison)["fields"]["damage"].get<double>(), 0.075, 1e-6);

  // The store: what was bought, the game counted, and its money credited.
  GameRun dump = runGame({"--prefs", "--data-dir", dir});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const nlohmann::json prefs = nlohmann::json::parse(dump.out, nullptr, false);
  const auto& v = prefs.contains("values") ? prefs["values"] : prefs;
  EXPECT_EQ(v["Rex"]["value"], 1);
  EXPECT_EQ(v["Level2"]["value"], 1);
  EXPECT_EQ(v["PlayerSelected"]["value"], "Rex");
  EXPECT_EQ(v["CourseSelected"]["value"], "Level2");
  EXPECT_EQ(v["TimesPlayedGameBefore"]["value"], 1);
  // On a fresh install the game's score is its best; it was credited once, at multiplier 1.
  const int credited = v["score"]["value"].get<int>();
  EXPECT_GT(credited, 0) << "the bites scored";
  const int balance = 6000 - 2000 - 300 - 3000 + credited;
  EXPECT_EQ(v["Player.Money"]["value"], balance);

  // Back in the menu, the wallet shows it.
  const nlohmann::json menu = readJson(dir + "/menu.json");
  ASSERT_TRUE(menu.is_object());
  EXPECT_EQ(menu["scene"], "XPMenu");
  const auto* wallet = objectAt(menu, "Canvas/Wallet/MoneyLabel");
  ASSERT_TRUE(wallet);
  std::string shown = std::to_string(balance);  // with thousands separators, as the wallet writes it
  for (int i = static_cast<int>(shown.size()) - 3; i > (balance < 0 ? 1 : 0); i -= 3) shown.insert(static_cast<std::size_t>(i), ",");
  EXPECT_EQ((*componentOf(*wallet, "Label"))["fields"]["text"], shown);
}

}  // namespace
}  // namespace hf::test
