// A fresh engine with null backends for each test, stepped by hand at 30 frames a second.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/prefs/memory_pref_store.h"

namespace hf::test {

class EngineTest : public testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30.0;
  Engine engine;

  void frames(int n, double seconds = kFrame) {
    for (int i = 0; i < n; ++i) engine.step(seconds);
  }
  // Steps whole frames until `seconds` of real time have passed.
  void run(double seconds, double frame = kFrame) {
    const double end = engine.time().unscaledTime() + seconds - 1e-9;
    while (engine.time().unscaledTime() < end) engine.step(frame);
  }
};

}  // namespace hf::test
