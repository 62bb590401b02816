// The engine saves the preference store soon after a write, when the app pauses, and when it quits.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/prefs/memory_pref_store.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

class CountingStore : public MemoryPrefStore {
 public:
  int saves = 0;
  bool save() override {
    ++saves;
    return MemoryPrefStore::save();
  }
};

class EnginePrefsTest : public EngineTest {
 protected:
  void SetUp() override {
    auto s = std::make_unique<CountingStore>();
    store = s.get();
    engine.setPrefs(std::move(s));
  }
  CountingStore* store = nullptr;
};

TEST_F(EnginePrefsTest, AWriteIsSavedAboutASecondLaterEvenWhilePaused) {
  engine.time().setTimeScale(Time::kPausedScale);
  engine.prefs().setInt("Player.Money", 50);
  run(0.9);
  EXPECT_EQ(store->saves, 0);
  run(0.2);
  EXPECT_EQ(store->saves, 1);
  EXPECT_FALSE(store->dirty());
  run(3);
  EXPECT_EQ(store->saves, 1);  // nothing new to save
}

TEST_F(EnginePrefsTest, PauseAndQuitSaveAtOnce) {
  engine.prefs().setInt("score", 3);
  engine.setAppPaused(true);
  EXPECT_EQ(store->saves, 1);
  engine.setAppPaused(false);
  engine.prefs().setInt("score", 4);
  engine.shutdown();
  EXPECT_EQ(store->saves, 2);
}

}  // namespace
}  // namespace hf::test
