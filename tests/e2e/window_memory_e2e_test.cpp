// The remembered window through the built game in a real window (under xvfb-run): a size given once
// comes back at the next start, the command line wins for its run, and a stored size larger than the
// display is brought back onto it. The window's size is read from the screenshot of its last frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>

#include "support/run_game.h"

namespace hf::test {
namespace {

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Width and height from a PNG's header, or {0, 0}.
std::pair<int, int> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

// A visible window's run: no sound card, and no leak check in the child (the X input libraries of a
// visible window keep a few allocations and are unloaded before the check, past any suppression).
class VisibleRunEnvironment {
 public:
  VisibleRunEnvironment() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    saved_ = asan ? asan : "";
    had_ = asan != nullptr;
    setenv("ASAN_OPTIONS", (saved_ + (saved_.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~VisibleRunEnvironment() {
    if (had_) setenv("ASAN_OPTIONS", saved_.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
    unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

std::pair<int, int> windowOfRun(const std::string& dir, std::vector<std::string> extra) {
  VisibleRunEnvironment env;
  const std::string shot = dir + "/shot.png";
  std::remove(shot.c_str());
  std::vector<std::string> args = {"--scene", "Demo", "--seconds", "0.5", "--data-dir", dir, "--screenshot", shot};
  args.insert(args.end(), extra.begin(), extra.end());
  GameRun run = runGame(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return pngSize(shot);
}

TEST(WindowMemoryE2E, ASizeGivenOnceComesBackAtTheNextStart) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set); run the suite under xvfb-run";
  const std::string dir = makeTempDir("hf-window-");
  EXPECT_EQ(windowOfRun(dir, {"--screensize", "900x600"}), std::make_pair(900, 600));
  EXPECT_EQ(windowOfRun(dir, {}), std::make_pair(900, 600));
  EXPECT_EQ(windowOfRun(dir, {"--screensize", "640x360"}), std::make_pair(640, 360));
  EXPECT_EQ(windowOfRun(dir, {}), std::make_pair(640, 360));
}

TEST(WindowMemoryE2E, AStoredSizeLargerThanTheDisplayIsBroughtOntoIt) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (DISPLAY is not set); run the suite under xvfb-run";
  const std::string dir = makeTempDir("hf-window-");
  {
    std::ofstream prefs(dir + "/prefs.json");
    prefs << R"({"format":1,"values":{"Window.Width":{"type":"int","value":9000},)"
          << R"("Window.Height":{"type":"int","value":7000},"Window.X":{"type":"int","value":-50000},)"
          << R"("Window.Y":{"type":"int","value":40000}}})";
  }
  const auto [w, h] = windowOfRun(dir, {});
  EXPECT_GE(w, 160);
  EXPECT_GE(h, 120);
  EXPECT_LE(w, 4096);  // the display's size at most (xvfb-run's screen is 1280x720 in the suite)
  EXPECT_LE(h, 4096);
  EXPECT_LT(w, 9000);
}

}  // namespace
}  // namespace hf::test
