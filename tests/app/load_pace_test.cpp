// A run's loads build by a time budget only where its frames follow the wall clock: a window that
// neither records nor replays. Headless runs, recordings and replays keep the fixed share a frame.
#include <gtest/gtest.h>

#include <fstream>

#include "app/engine_setup.h"
#include "app/statics.h"
#include "platform/core/engine.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"

namespace hf::test {
namespace {

struct PaceCase {
  const char* what;
  bool headless, record, replay;
  bool timed;
};

class LoadPaceTest : public testing::TestWithParam<PaceCase> {};

TEST_P(LoadPaceTest, OnlyAWindowThatNeitherRecordsNorReplaysBuildsByTheClock) {
  const PaceCase& c = GetParam();
  const std::string dir = makeTempDir("hf-load-pace-");
  resetGameStatics();
  Engine engine;
  std::string error;
  ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
  CommandLine o;
  o.headless = c.headless;
  if (c.record) o.record = dir + "/run.script";
  if (c.replay) {
    o.script = dir + "/replay.script";
    std::ofstream(o.script) << R"({"t":0,"clock":1700000000,"utcOffset":0})" "\n";
  }
  BackendNames names;  // what a window's run has, with nothing drawn and no sound card
  names.display = "frames";
  names.audio = "null";
  names.device = "recording";
  const SetupResult setup = addSystems(engine, o, names);
  ASSERT_TRUE(setup.ok) << setup.error;
  EXPECT_EQ(engine.scenes().asyncBuildTimed(), c.timed) << c.what;
  engine.shutdown();
}

INSTANTIATE_TEST_SUITE_P(Runs, LoadPaceTest,
                         testing::Values(PaceCase{"a window", false, false, false, true},
                                         PaceCase{"headless", true, false, false, false},
                                         PaceCase{"a window that records", false, true, false, false},
                                         PaceCase{"a window that replays", false, false, true, false},
                                         PaceCase{"a headless replay", true, false, true, false}));

}  // namespace
}  // namespace hf::test
