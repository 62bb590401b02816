// The test runner: the game's controls, sounds and clip sets are registered once, as the game does at
// start-up, and every test starts from the statics' first values (see support/statics_reset.h).
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "support/statics_reset.h"

namespace {
class ResetStatics : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { hf::test::resetAllStatics(); }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  hf::registerGameContent();
  testing::UnitTest::GetInstance()->listeners().Append(new ResetStatics);
  return RUN_ALL_TESTS();
}
