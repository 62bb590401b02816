// A run put together and stepped frame by frame in this process, as the browser's frame callback
// drives it: the runs that end at once, the headless frames, the end of the run and its log line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "support/temp_dir.h"

namespace hf {
namespace {

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// in the caller.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(AppRunTest, RunsThatEndBeforeTheirFirstFrameGiveTheirStatus) {
  const std::string dir = test::makeTempDir("hf-app-run-");
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"--prefs", "--data-dir", dir}, 0},
      {{"--no-such-flag"}, 2},
      {{"--headless", "--data-dir", dir, "--scene", "NoSuchScene"}, 1},
  };
  for (const auto& c : cases) {
    // Only the case with an unknown scene has a fifth argument, so the size check keeps the index
    // in range and that scene's name joins the trace.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 4 ? c.args[4] : ""));
    // No case expects -1, so a start that returns without setting the status fails the comparison.
    int status = -1;
    EXPECT_EQ(AppRun::start(c.args, status), nullptr);
    EXPECT_EQ(status, c.status);
  }
}

TEST(AppRunTest, AHeadlessRunStepsFixedFramesUntilItsSecondsAreOver) {
  const std::string dir = test::makeTempDir("hf-app-run-");
  int status = -1;
  std::unique_ptr<AppRun> run =
      AppRun::start({"--headless", "--scene", "BuildLevel1", "--seconds", "2", "--data-dir", dir}, status);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(run->engine().scenes().activeSceneName(), "BuildLevel1");
  int frames = 0;
  // The cap of 1000 turns a run that never ends into a wrong frame count instead of a hang.
  for (double now = 0; run->running() && frames < 1000; now += 5) {  // the driver's clock does not count
    EXPECT_TRUE(std::isinf(run->nextFrameDue()) && run->nextFrameDue() < 0) << "headless frames are due at once";
    run->frame(now);
    ++frames;
  }
  // Two seconds in 60 frames makes each step 1/30 s of engine time, however far apart the calls
  // are.
  EXPECT_EQ(frames, 60);
  EXPECT_NEAR(run->engine().time().unscaledTime(), 2.0, 1e-6);
  EXPECT_EQ(run->frameTimes().frames, 60);
  EXPECT_GT(run->frameTimes().stepSeconds, 0);
  EXPECT_LE(run->frameTimes().longestStep, run->frameTimes().stepSeconds);
  EXPECT_EQ(run->finish(), 0);
  EXPECT_EQ(run->finish(), 0) << "a second finish does nothing";
  // Only the start of the line is searched for, since the measured step times differ from run to
  // run.
  const std::string log = slurp(dir + "/hornfield.log");
  EXPECT_NE(log.find("frames: 60, step "), std::string::npos) << log;
}

TEST(AppRunTest, TheFrameTimesLineSaysHowLongAndHowOften) {
  AppRun::FrameTimes t;
  t.frames = 31;
  t.stepSeconds = 0.062;
  t.longestStep = 0.0098;
  t.firstToLast = 1.0;
  // The average is 0.062 s / 31 = 2.00 ms. The rate counts the gaps between frames, not the
  // frames: 30 gaps in 1.0 s give 30.0 a second.
  EXPECT_EQ(t.summary(), "frames: 31, step 2.00 ms on average, 9.80 ms at most, 30.0 a second");
  // With no frames, both the average and the rate would divide by zero, so they must come out as
  // 0.
  EXPECT_EQ(AppRun::FrameTimes{}.summary(), "frames: 0, step 0.00 ms on average, 0.00 ms at most, 0.0 a second");
}

// --until-scene: the loader's 2 s, then the menu's first drawn frame ends the run (the frame that
// brings the menu in still draws the loader); each scene's arrival and first drawn frame are in the
// log with their wall clock, in that order.
TEST(AppRunTest, ARunUntilASceneEndsAfterThatScenesFirstDrawnFrame) {
  const std::string dir = test::makeTempDir("hf-app-run-");
  int status = -1;
  std::unique_ptr<AppRun> run = AppRun::start({"--headless", "--until-scene", "XPMenu", "--seconds", "20", "--data-dir", dir}, status);
  ASSERT_NE(run, nullptr);
  int frames = 0, menuFrames = 0;
  for (double now = 0; run->running() && frames < 1000; now += 1.0 / 30) {
    if (run->engine().scenes().activeSceneName() == "XPMenu") ++menuFrames;
    run->frame(now);
    ++frames;
  }
  EXPECT_EQ(run->engine().scenes().activeSceneName(), "XPMenu");
  EXPECT_GT(frames, 60) << "the loader waits 2 s first";
  EXPECT_LT(frames, 200) << "and the run ends at the menu, long before its 20 s";
  EXPECT_EQ(menuFrames, 1) << "the run ends after the one frame that drew the menu";
  EXPECT_EQ(run->finish(), 0);
  const std::string log = slurp(dir + "/hornfield.log");
  const auto loader = log.find("first frame of scene \"Loader\" done at ");
  const auto arrived = log.find("scene \"XPMenu\" loaded at ");
  const auto menu = log.find("first frame of scene \"XPMenu\" done at ");
  ASSERT_NE(loader, std::string::npos) << log;
  ASSERT_NE(arrived, std::string::npos) << log;
  ASSERT_NE(menu, std::string::npos) << log;
  EXPECT_LT(loader, arrived);
  EXPECT_LT(arrived, menu);
}

}  // namespace
}  // namespace hf
