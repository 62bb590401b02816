// A window's frames are paced to the frame rate, except the first and the first of a scene that has
// just come in, which are due at once: the loader's and the menu's first frames are not held back a
// frame's length after the frame that brought them in. In a real window (under xvfb-run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app.h"
#include "platform/core/engine.h"
#include "support/temp_dir.h"

namespace hf {
namespace {

TEST(FramePacing, AWindowsFramesWaitTheirTurnButANewScenesFirstFrameIsDueAtOnce) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run)";
  const std::string dir = test::makeTempDir("hf-pacing-");
  int status = -1;
  std::unique_ptr<AppRun> run = AppRun::start({"--data-dir", dir, "--seconds", "10", "--screensize", "320x180"}, status);
  ASSERT_NE(run, nullptr) << status;
  Engine& engine = run->engine();
  EXPECT_TRUE(std::isinf(run->nextFrameDue()) && run->nextFrameDue() < 0) << "the first frame is due at once";
  int arrivals = 0, paced = 0;
  double now = 0;
  for (int frame = 0; frame < 400 && engine.scenes().activeSceneName() != "XPMenu"; ++frame) {
    const std::string before = engine.scenes().activeSceneName();
    run->frame(now);
    const double due = run->nextFrameDue();
    if (engine.scenes().activeSceneName() != before) {
      ++arrivals;
      EXPECT_TRUE(std::isinf(due) && due < 0) << "the menu's first frame is due at once";
    } else {
      ++paced;
      EXPECT_GT(due, now) << "frame " << frame << " waits its turn";
      EXPECT_LE(due, now + 1.0 / 20) << "frame " << frame;
    }
    now = std::isinf(due) ? now + 0.001 : due;  // the driver's clock, run straight to each frame's turn
  }
  EXPECT_EQ(engine.scenes().activeSceneName(), "XPMenu") << "the loader hands over after its 2 s";
  EXPECT_EQ(arrivals, 1);
  EXPECT_GT(paced, 30);
  run->frame(now);
  EXPECT_GT(run->nextFrameDue(), now) << "the menu's second frame waits its turn again";
  EXPECT_EQ(run->finish(), 0);
}

}  // namespace
}  // namespace hf
