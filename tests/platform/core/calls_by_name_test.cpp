// Delayed and repeating calls by method name, their cancel, and messages to every component.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "probe.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

// Asks a probe component for calls by method name, moves the engine's clock on with run() and
// counts what arrived. The timing tests share one object, P, which probe() makes on first use; the
// message test builds its own object O instead. The first test stops on either side of the due
// moment, so a 0.5 s delay is checked at 0.4 s and again at 0.6 s.
class CallsTest : public EngineTest {
 protected:
  void SetUp() override { journal().clear(); }
  Probe& probe() {
    // The pointer is kept and is not reset when P is destroyed, so a test must not call probe()
    // after that.
    if (!p_) p_ = engine.createObject("P").addComponent<Probe>();
    return *p_;
  }
  Probe* p_ = nullptr;
};

TEST_F(CallsTest, DelayedCallRunsOnceAfterItsScaledDelay) {
  probe().invoke("Ping", 0.5f);
  EXPECT_TRUE(probe().isInvoking("Ping"));
  run(0.4);
  EXPECT_EQ(probe().pings, 0);
  run(0.2);
  EXPECT_EQ(probe().pings, 1);
  run(1);
  EXPECT_EQ(probe().pings, 1);
  EXPECT_FALSE(probe().isInvoking("Ping"));
}

TEST_F(CallsTest, RepeatingCallKeepsItsRateUntilCancelled) {
  probe().invokeRepeating("Ping", 1.f, 0.3f);
  run(1.0 + 0.3 * 3 + 0.01);  // first at 1 s, then 1.3, 1.6, 1.9
  EXPECT_EQ(probe().pings, 4);
  probe().cancelInvoke("Ping");
  run(1);
  EXPECT_EQ(probe().pings, 4);
}

TEST_F(CallsTest, PausedTimeHoldsDelayedCalls) {
  probe().invoke("Ping", 0.5f);
  engine.time().setTimeScale(Time::kPausedScale);
  run(5);
  EXPECT_EQ(probe().pings, 0);
}

TEST_F(CallsTest, UnknownMethodIsAWarningNotACall) {
  probe().invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(engine.log().contains("has no method named \"NoSuchMethod\""));
  EXPECT_FALSE(probe().isInvoking("NoSuchMethod"));
}

TEST_F(CallsTest, DestroyedTargetNeverGetsItsCall) {
  probe().invoke("Ping", 0.2f);
  engine.destroy(probe().object());
  run(1);  // would crash under the sanitizer if the call reached freed memory
  EXPECT_FALSE(engine.find("P"));
}

TEST_F(CallsTest, MessagesReachEveryComponentThatHasTheMethod) {
  SceneObject& o = engine.createObject("O");
  Probe* a = o.addComponent<Probe>();
  Probe* b = o.addComponent<Probe>();
  o.addComponent<Quiet>();
  EXPECT_EQ(o.sendMessage("Add", 3), 2);
  EXPECT_EQ(a->added, 3);
  EXPECT_EQ(b->added, 3);
  EXPECT_EQ(o.sendMessage("Nothing"), 0);
  // Both probes still have Add, but an inactive object passes nothing on, so the count falls from
  // 2 to 0.
  o.setActive(false);
  EXPECT_EQ(o.sendMessage("Add", 1), 0);
}

}  // namespace
}  // namespace hf::test
