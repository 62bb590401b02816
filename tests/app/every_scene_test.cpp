// Every scene of the build list loads into a run put together as the game's headless run is, and its
// first frames pass without one warning or error in the log.
#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "app/statics.h"
#include "platform/core/engine.h"
#include "support/source_tree.h"

namespace hf::test {
namespace {

TEST(EverySceneTest, EachSceneOfTheBuildListLoadsAndRunsWithoutAWarning) {
  registerAllTypes();
  std::vector<std::string> names;
  {
    Engine probe;
    std::string error;
    ASSERT_TRUE(probe.scenes().open(dataDir(), error)) << error;
    names = probe.scenes().buildList();
  }
  ASSERT_FALSE(names.empty());
  CommandLine headless;
  headless.headless = true;
  for (const std::string& name : names) {
    resetGameStatics();
    Engine engine;
    std::string error;
    ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
    const SetupResult setup = addSystems(engine, headless);
    ASSERT_TRUE(setup.ok) << setup.error;
    ASSERT_TRUE(engine.scenes().loadNow(name, &error)) << name << ": " << error;
    for (int i = 0; i < 10; ++i) engine.step(1.0 / 30.0);
    EXPECT_EQ(engine.log().problems(), std::vector<std::string>{}) << "in the scene " << name;
    engine.shutdown();
  }
}

}  // namespace
}  // namespace hf::test
