// `cmake --install` into a fresh prefix gives a game the desktop can show and start: the binary, its
// data, a painted icon, a .desktop entry and AppStream metadata; and the installed game runs on the
// installed data (a scene added only to the installed copy is found by it, not by the build's game).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "e2e/game_records.h"
#include "support/run_game.h"
#include "support/source_tree.h"

namespace hf::test {
namespace {

namespace fs = std::filesystem;


// Width and height from a PNG's header; zero when it is no PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto be = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be(16), be(20)};
}

bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Install, APrefixGetsTheGameItsDataIconDesktopEntryAndMetadataAndTheInstalledGameRunsOnIt) {
  const fs::path prefix = makeTempDir("hf-install-");
  const GameRun install = runProgram(cmakeCommand(), {"--install", buildDir(), "--prefix", prefix.string()});
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  const fs::path game = prefix / "bin/hornfield";
  const fs::path data = prefix / "share/hornfield/data";
  EXPECT_TRUE(fs::is_regular_file(game));
  EXPECT_TRUE(fs::is_regular_file(data / "scenes/scenes.json"));
  EXPECT_TRUE(fs::is_regular_file(data / "templates/CourseOne.json"));
  EXPECT_TRUE(fs::is_regular_file(data / "deployment.json"));

  const std::string id = "com.quarrelbrook.Hornfield";
  const auto icon = pngSize(readTextFile((prefix / ("share/icons/hicolor/256x256/apps/" + id + ".png")).string()));
  EXPECT_EQ(icon, (std::pair<int, int>{256, 256}));

  const fs::path desktop = prefix / ("share/applications/" + id + ".desktop");
  const std::string entry = readTextFile(desktop.string());
  EXPECT_NE(entry.find("\nExec=hornfield\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nCategories=Game;ArcadeGame;"), std::string::npos) << entry;
  const fs::path metainfo = prefix / ("share/metainfo/" + id + ".metainfo.xml");
  const std::string meta = readTextFile(metainfo.string());
  EXPECT_NE(meta.find("<id>" + id + "</id>"), std::string::npos);
  EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);
  // The desktop's own checkers, where the machine has them (scripts/install-deps.sh installs both).
  if (onPath("desktop-file-validate")) {
    const GameRun v = runProgram("/usr/bin/desktop-file-validate", {desktop.string()});
    EXPECT_EQ(v.status, 0) << v.out << v.err;
  }
  if (onPath("appstreamcli")) {
    const GameRun v = runProgram("/usr/bin/appstreamcli", {"validate", "--no-net", metainfo.string()});
    EXPECT_EQ(v.status, 0) << v.out << v.err;
  }

  // A scene only the installed data has: the installed game plays it, the build's game has never heard of it.
  {
    std::ofstream(data / "scenes/InstallProbe.json") << readTextFile((data / "scenes/Demo.json").string());
    std::string list = readTextFile((data / "scenes/scenes.json").string());
    const std::size_t at = list.find("\"Demo\"");
    ASSERT_NE(at, std::string::npos);
    list.insert(at + 6, ",\n    \"InstallProbe\"");
    std::ofstream(data / "scenes/scenes.json") << list;
  }
  ASSERT_EQ(std::getenv("HORNFIELD_DATA"), nullptr) << "the installed game must find its data by itself";
  const std::string saves = makeTempDir("hf-installed-run-");
  const GameRun installed =
      runProgram(game.string(), {"--headless", "--scene", "InstallProbe", "--seconds", "1", "--data-dir", saves});
  EXPECT_EQ(installed.status, 0) << installed.err;
  const GameRun built = runGame({"--headless", "--scene", "InstallProbe", "--seconds", "1", "--data-dir", saves});
  EXPECT_EQ(built.status, 1);
  EXPECT_NE(built.err.find("there is no scene named \"InstallProbe\""), std::string::npos) << built.err;
  fs::remove_all(prefix);
  fs::remove_all(saves);
}

}  // namespace
}  // namespace hf::test
