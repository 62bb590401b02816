// The player's keys through the built game: a bite key kept in the store bites in the level (and the
// old key no longer does), and a stored key that names no key is one warning and the default bites.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "support/run_game.h"

namespace hf::test {
namespace {

using nlohmann::json;

void writePrefs(const std::string& dir, const std::string& biteKey) {
  std::ofstream prefs(dir + "/prefs.json");
  prefs << R"({"format":1,"values":{"AdsConsent":{"type":"int","value":1},)"
        << R"("Controls.Bite.Key":{"type":"string","value":")" << biteKey << R"("}}})";
}

// Whether the creature's own bite (the one with a button) is on in a dump.
bool biting(const std::string& file) {
  std::ifstream in(file);
  const json dump = json::parse(in, nullptr, false);
  EXPECT_FALSE(dump.is_discarded()) << file;
  int found = 0;
  bool on = false;
  for (const json& o : dump.value("objects", json::array()))
    for (const json& c : o.value("components", json::array()))
      if (c.value("type", "") == "SmackObject" && c["fields"].value("biteButton", json()).is_string()) {
        ++found;
        on = c["fields"].value("isBiting", false);
      }
  EXPECT_EQ(found, 1) << file;
  return on;
}

std::string scriptFile(const std::string& dir, const char* first, const char* second) {
  const std::string path = dir + "/keys.jsonl";
  std::ofstream s(path);
  s << R"({"t":1,"click":"StartButton"})" << "\n"
    << R"({"t":3,"keydown":")" << first << R"("})" << "\n"
    << R"({"t":3.1,"keyup":")" << first << R"("})" << "\n"
    << R"({"t":3.3,"dump":")" << dir << R"(/first.json"})" << "\n"
    << R"({"t":5.5,"keydown":")" << second << R"("})" << "\n"
    << R"({"t":5.6,"keyup":")" << second << R"("})" << "\n"
    << R"({"t":5.8,"dump":")" << dir << R"(/second.json"})" << "\n";
  return path;
}

GameRun playLevel(const std::string& dir, const std::string& script) {
  return runGame({"--headless", "--scene", "BuildLevel1", "--seconds", "6", "--seed", "3", "--data-dir", dir,
                  "--script", script});
}

TEST(ControlsE2E, AStoredBiteKeyBitesAndTheOldOneNoLonger) {
  const std::string dir = makeTempDir("hf-controls-");
  writePrefs(dir, "N");
  const GameRun run = playLevel(dir, scriptFile(dir, "N", "B"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(biting(dir + "/first.json"));
  EXPECT_FALSE(biting(dir + "/second.json"));
}

TEST(ControlsE2E, AStoredKeyThatNamesNoKeyIsOneWarningAndTheDefaultBites) {
  const std::string dir = makeTempDir("hf-controls-");
  writePrefs(dir, "Banana");
  const GameRun run = playLevel(dir, scriptFile(dir, "N", "B"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(biting(dir + "/first.json"));
  EXPECT_TRUE(biting(dir + "/second.json"));
  std::ifstream log(dir + "/hornfield.log");
  std::string all((std::istreambuf_iterator<char>(log)), {});
  const std::string line = "the stored Controls.Bite.Key \"Banana\" names no key; Bite keeps B";
  ASSERT_NE(all.find(line), std::string::npos) << all;
  EXPECT_EQ(all.find(line, all.find(line) + 1), std::string::npos);  // once
}

}  // namespace
}  // namespace hf::test
