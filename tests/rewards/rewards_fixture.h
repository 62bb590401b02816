// A fresh engine on a clock that moves only when told, with the recording ads and device, for the
// reminder clock, the ad service, the video buttons, the prize panels and the share popup.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "backends/headless/recording_ads.h"
#include "backends/headless/recording_device.h"
#include "platform/core/engine.h"
#include "platform/core/wall_clock.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "rewards/timestamp.h"
#include "rewards/xp_time_nagging.h"
#include "settings/configuration_director.h"
#include "support/source_tree.h"
#include "support/engine_fixture.h"

namespace hf::test {

class RewardsTest : public EngineTest {
 protected:
  ManualClock* clock = nullptr;
  RecordingAds* ads = nullptr;
  RecordingDevice* device = nullptr;

  void SetUp() override {
    registerAllTypes();
    auto c = std::make_unique<ManualClock>();
    clock = c.get();
    engine.setClock(std::move(c));
    ads = &engine.addSystem(std::make_unique<RecordingAds>());
    device = &engine.addSystem(std::make_unique<RecordingDevice>(engine));
    engine.addSystem(std::make_unique<UiSystem>(engine));
    ConfigurationDirector::bind(&engine.prefs(), &engine.log());
    std::string error;  // the deployment settings of the test build live beside the scenes
    ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
  }

  PrefStore& prefs() { return engine.prefs(); }
  // Stores a moment `seconds` before the clock's now under `key`, as the game writes it.
  void stampSecondsAgo(const std::string& key, double seconds) {
    const auto ticks = static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond));
    prefs().setString(key, formatTimestamp(utcTicksOf(clock->now()) - ticks));
  }
  int since(const std::string& key) { return XPTimeNagging::GetTimeSinceLastAction(engine, key); }
  int money() { return ConfigurationDirector::Player::Money(); }
  int alertsSaying(const std::string& title, const std::string& message) {
    int n = 0;
    for (const auto& c : device->calls())
      if (c.what == "alert" && c.a == title && c.b == message) ++n;
    return n;
  }
  int countOf(const std::string& call) {
    return static_cast<int>(std::count(ads->calls().begin(), ads->calls().end(), call));
  }
  int alerts() {
    int n = 0;
    for (const auto& c : device->calls()) n += c.what == "alert" ? 1 : 0;
    return n;
  }
};

}  // namespace hf::test
