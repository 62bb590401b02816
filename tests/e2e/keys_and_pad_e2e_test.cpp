// A fresh install played by the keyboard alone and by the pad alone, through the built game with the
// simulated adverts filling: the privacy question, the share popup and its thank-you alert, the shop
// and a purchase confirmed with a double press 90 ms apart (bought once, no "Not enough money!"), the
// course, a game to its end, the game-over screen and back to the menu; then a later start of the same
// install, whose menu opens with an interstitial and the free prize, each closed by the same keys.
// And two clicks on YES one frame apart buy once.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/run_game.h"

namespace hf::test {
namespace {

enum class Device { Keys, Pad };

// What the player presses; each device has its own names for it.
enum class Press { Ok, Back, Up, Down, Left, Right, Bite };

std::string nameOf(Press p, Device d) {
  const bool pad = d == Device::Pad;
  switch (p) {
    case Press::Ok: return pad ? "pad A" : "Return";
    case Press::Back: return pad ? "pad B" : "Escape";
    case Press::Up: return pad ? "pad Up" : "Up";
    case Press::Down: return pad ? "pad Down" : "Down";
    case Press::Left: return pad ? "pad Left" : "Left";
    case Press::Right: return pad ? "pad Right" : "Right";
    case Press::Bite: return pad ? "pad X" : "B";
  }
  return "";
}

struct Step {
  double t;
  Press press;
};

// Script lines for the steps: a key is pressed and let go; a pad button is let go 40 ms later.
std::string scriptOf(const std::vector<Step>& steps, Device d) {
  std::ostringstream s;
  for (const Step& step : steps) {
    const std::string name = nameOf(step.press, d);
    if (d == Device::Keys) {
      s << R"({"t":)" << step.t << R"(,"key":")" << name << "\"}\n";
    } else {
      s << R"({"t":)" << step.t << R"(,"press":")" << name << "\"}\n";
      s << R"({"t":)" << step.t + 0.04 << R"(,"release":")" << name << "\"}\n";
    }
  }
  return s.str();
}

// The first start of an install, every screen by the frame: where it goes is the menu's layout.
const std::vector<Step> kFirstStart = {
    // The privacy question: the first press shows the frame on YES, the second says yes.
    {0.8, Press::Ok}, {1.1, Press::Ok},
    // Home: the frame on PLAY, down to SOCIAL, open it; down from its X to the share offer, the
    // popup, SHARE. The reward comes 5 s later with an alert: closed, then the panel.
    {3.0, Press::Ok}, {3.2, Press::Down}, {3.4, Press::Ok},
    {4.0, Press::Down}, {4.2, Press::Ok}, {4.6, Press::Ok},
    {10.2, Press::Back}, {10.6, Press::Back},
    // PLAY, the creature's OK; in the shop right and down to the damage row's BUY, and YES twice,
    // 90 ms apart, with money for one upgrade and a bit.
    {11.4, Press::Ok}, {12.0, Press::Ok},
    {12.8, Press::Right}, {13.0, Press::Down}, {13.2, Press::Down}, {13.4, Press::Ok}, {13.9, Press::Ok}, {13.99, Press::Ok},
    // Back to the top BUY, down to NEXT; the course's OK; the level's START.
    {14.6, Press::Right}, {14.8, Press::Down}, {15.0, Press::Down}, {15.2, Press::Down}, {15.4, Press::Ok},
    {16.2, Press::Ok},
    {19.5, Press::Ok}, {19.8, Press::Ok},
    // A few bites on the way forward; the creature starves, the game-over screen comes; the way
    // back from it is the menu.
    {20.8, Press::Bite}, {22.0, Press::Bite}, {23.2, Press::Bite}, {24.4, Press::Bite},
    {80.0, Press::Back},
};

// A later start, 1,000 s after the first: the menu opens with an interstitial (closed as soon as its
// close button works) over the free prize, collected; its alert and the rating request are closed.
const std::vector<Step> kLaterStart = {
    {4.5, Press::Back}, {5.0, Press::Ok}, {5.3, Press::Ok}, {5.8, Press::Back}, {6.2, Press::Back},
};

struct Played {
  GameRun game;
  nlohmann::json values;
  bool logged(const std::string& line) const { return game.err.find(line) != std::string::npos; }
  std::size_t times(const std::string& line) const {
    std::size_t n = 0;
    for (std::size_t at = game.err.find(line); at != std::string::npos; at = game.err.find(line, at + 1)) ++n;
    return n;
  }
  int intValue(const char* key) const { return values.contains(key) ? values[key]["value"].get<int>() : -1; }
};

Played play(const std::string& dir, const std::string& script, double seconds, const std::vector<std::string>& more = {}) {
  const std::string file = dir + "/walk.script";
  std::ofstream(file) << script;
  std::vector<std::string> args = {"--headless", "--script", file, "--data-dir", dir, "--seconds", std::to_string(seconds),
                                   "--ads", "fill", "--seed", "7", "-v"};
  args.insert(args.end(), more.begin(), more.end());
  Played r;
  r.game = runGame(args);
  EXPECT_EQ(r.game.status, 0) << r.game.err;
  const GameRun dump = runGame({"--prefs", "--data-dir", dir});
  const nlohmann::json all = nlohmann::json::parse(dump.out, nullptr, false);
  if (all.is_object()) r.values = all.contains("values") ? all["values"] : all;
  return r;
}

nlohmann::json readJson(const std::string& path) {
  std::ifstream f(path);
  return nlohmann::json::parse(f, nullptr, false);
}

const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

bool anyNamed(const nlohmann::json& dump, const std::string& name) {
  for (const auto& o : dump["objects"])
    if (o["name"] == name) return true;
  return false;
}

class KeysAndPadE2E : public testing::TestWithParam<Device> {};

TEST_P(KeysAndPadE2E, AFreshInstallFromTheFirstStartToAGameAndBackAndALaterStartsAdvert) {
  const Device device = GetParam();
  const std::string dir = makeTempDir("hf-keys-");
  const std::string shop = dir + "/shop.json";
  const std::string script = scriptOf(kFirstStart, device) + R"({"t":14.3,"dump":")" + shop + "\"}\n";
  const Played first = play(dir, script, 86);
  if (first.values.is_null()) return;

  // Every step was taken, in its order.
  std::size_t at = 0;
  for (const char* line : {"loaded scene \"XPMenu\"", "Device: opened", "bought a damage upgrade of Poison for 300",
                           "loaded scene \"BuildLevel1\"", "can play0", "loaded scene \"XPMenu\""}) {
    const std::size_t found = first.game.err.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << first.game.err;
    at = found + 1;
  }
  EXPECT_EQ(first.intValue("AdsConsent"), 1);
  EXPECT_EQ(first.intValue("Facebook"), 1);
  // The double press bought once, and the shop never said it could not be paid.
  EXPECT_EQ(first.times("bought a damage upgrade"), 1u);
  EXPECT_NEAR(first.values["item_Poison_damage"]["value"].get<double>(), 0.075, 1e-6);
  const nlohmann::json shopDump = readJson(shop);
  ASSERT_TRUE(shopDump.is_object());
  const nlohmann::json* noCash = objectAt(shopDump, "Canvas/ItemsMenu/NoCashPopup");
  ASSERT_NE(noCash, nullptr);
  EXPECT_EQ((*noCash)["activeInHierarchy"], false);
  EXPECT_EQ(first.intValue("TimesPlayedGameBefore"), 1);
  const int score = first.intValue("score");
  EXPECT_EQ(first.intValue("Player.Money"), 500 - 300 + score);

  // A later start: the interstitial as the menu opens and the free prize, all by the same device.
  const std::string end = dir + "/later.json";
  const Played later = play(dir, scriptOf(kLaterStart, device), 7, {"--clock-offset", "1000", "--dump-scene", end});
  if (later.values.is_null()) return;
  EXPECT_TRUE(later.logged("Ads: interstitial shown")) << later.game.err;
  EXPECT_TRUE(later.logged("Ads: interstitial closed"));
  EXPECT_FALSE(later.logged("closes by itself")) << "closed by the player, not by the advert's own time";
  EXPECT_EQ(later.intValue("Player.Money"), 500 - 300 + score + 100);  // the prize cycle's first
  const nlohmann::json menu = readJson(end);
  ASSERT_TRUE(menu.is_object());
  EXPECT_EQ(menu["scene"], "XPMenu");
  EXPECT_FALSE(anyNamed(menu, "AlertDialog"));
  EXPECT_FALSE(anyNamed(menu, "AdInterstitial"));
  EXPECT_EQ((*objectAt(menu, "Canvas/PrizePopup"))["activeInHierarchy"], false);
}

INSTANTIATE_TEST_SUITE_P(ByEachDevice, KeysAndPadE2E, testing::Values(Device::Keys, Device::Pad),
                         [](const testing::TestParamInfo<Device>& i) { return i.param == Device::Keys ? "Keys" : "Pad"; });

TEST(ConfirmOnceE2E, TwoClicksOnYesOneFrameApartBuyOnce) {
  const std::string dir = makeTempDir("hf-twice-");
  std::ofstream(dir + "/prefs.json") << R"({"format":1,"values":{"Player.Money":{"type":"int","value":450},)"
                                     << R"("AdsConsent":{"type":"int","value":1}}})";
  std::ostringstream s;
  s << R"({"t":3.0,"click":"MenuStartButton"})" << "\n"
    << R"({"t":3.6,"click":"PlayerMenuButton"})" << "\n"
    << R"({"t":4.3,"click":"Item_Poison"})" << "\n"
    << R"({"t":4.5,"click":"Canvas/ItemsMenu/ItemStats/DamageRow/BuyButton"})" << "\n"
    << R"({"t":5.0,"click":"BuyConfirmButton"})" << "\n"
    << R"({"t":5.034,"click":"BuyConfirmButton"})" << "\n"  // the next frame
    << R"({"t":5.1,"dump":")" << dir << R"(/shop.json"})" << "\n";
  const Played r = play(dir, s.str(), 6);
  if (r.values.is_null()) return;
  EXPECT_EQ(r.times("bought a damage upgrade"), 1u);
  EXPECT_TRUE(r.logged("click: the button \"BuyConfirmButton\" is not interactable")) << r.game.err;
  EXPECT_EQ(r.intValue("Player.Money"), 150);
  const nlohmann::json shop = readJson(dir + "/shop.json");
  ASSERT_TRUE(shop.is_object());
  EXPECT_EQ((*objectAt(shop, "Canvas/ItemsMenu/NoCashPopup"))["activeInHierarchy"], false);
}

}  // namespace
}  // namespace hf::test
