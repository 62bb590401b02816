// The deployment settings: read from deployment.json beside the scenes; the test build's file holds
// every id and address the game asks for; a missing file or setting reads as empty, said once.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/prefs/scratch_dir.h"
#include "settings/deployment_settings.h"
#include "support/source_tree.h"

namespace hf::test {
namespace {

TEST(DeploymentSettings, TheTestBuildsFileHoldsEverySettingTheGameReads) {
  Engine engine;
  std::string error;
  // Stops the test here if the data directory does not open, as the lookups below would then fail
  // without showing the real cause.
  ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
  for (const char* name : {"videoAds.gameIdAndroid", "videoAds.gameIdIOS", "bannerAds.androidBanner",
                           "bannerAds.androidInterstitial", "bannerAds.iosBanner", "bannerAds.iosInterstitial",
                           "share.page", "share.linkAndroid", "share.linkIOS", "store.host"})
    EXPECT_FALSE(DeploymentSettings::Get(engine, name).empty()) << name;
  EXPECT_EQ(DeploymentSettings::Get(engine, "videoAds.gameIdAndroid").size(), 7u);
  EXPECT_TRUE(DeploymentSettings::GetBool(engine, "videoAds.testMode", false));
  EXPECT_EQ(DeploymentSettings::Get(engine, "share.page").substr(0, 8), "https://");
  // Checked last because a lookup that finds nothing writes a warning: an empty log shows that
  // none of the reads above missed.
  EXPECT_TRUE(engine.log().lines().empty());
}

TEST(DeploymentSettings, AMissingFileOrSettingReadsEmptyAndIsSaidOnce) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("scenes"));
  // An empty scene list is enough for open() to succeed, which leaves the absent deployment.json
  // as the only thing wrong.
  writeBytes(dir.file("scenes/scenes.json"), R"({"scenes": []})");
  Engine engine;
  std::string error;
  ASSERT_TRUE(engine.scenes().open(dir.file(""), error)) << error;
  EXPECT_EQ(DeploymentSettings::Get(engine, "store.host"), "");
  // The same lookup again on purpose: it has to return empty without adding a second warning.
  EXPECT_EQ(DeploymentSettings::Get(engine, "store.host"), "");
  // A different setting from the same absent file gives the caller's default and must not report
  // the file again.
  EXPECT_FALSE(DeploymentSettings::GetBool(engine, "videoAds.testMode", false));
  int fileWarnings = 0, settingWarnings = 0;
  for (const auto& line : engine.log().lines()) {
    fileWarnings += line.find("deployment.json") != std::string::npos ? 1 : 0;
    // Matches the setting's name, so a warning about another setting is not counted.
    settingWarnings += line.find("no \"store.host\"") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(fileWarnings, 1);
  EXPECT_EQ(settingWarnings, 1);
}

}  // namespace
}  // namespace hf::test
