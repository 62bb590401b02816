// Timed routines: every kind of wait, at normal and paused time scales, and their end with the object.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "probe.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

// Runs coroutines on a Waiter component and checks when each kind of wait resumes and what ends a
// routine early. A Waiter's routines call mark(), which notes a name together with the current
// frame number; tests start routines, step time and then read the marks. lateUpdate marks too,
// which gives a fixed point in the frame to compare resumptions with. Routines belong to the
// component that started them, so switching off or destroying its object ends them.
class Waiter : public Component {
  HF_COMPONENT(Waiter, Component)
 public:
  static void reflect(Reflector&) {}
  std::vector<std::string> marks;
  // Gives the frame of the first mark with this name, or 0 if there is none.
  std::uint64_t frameOf(const std::string& m) const {
    for (auto& [name, f] : at)
      if (name == m) return f;
    return 0;
  }
  std::vector<std::pair<std::string, std::uint64_t>> at;
  void mark(std::string m) {
    // Must come before the next line, which moves m away.
    at.emplace_back(m, time().frameCount());
    marks.push_back(std::move(m));
  }
  Routine scaled(float s) {
    co_await WaitForSeconds{s};
    mark("scaled");
  }
  Routine real(float s) {
    co_await WaitForRealSeconds{s};
    mark("real");
  }
  Routine frames() {
    mark("begin");
    co_await NextFrame{};
    mark("next");
    co_await EndOfFrame{};
    mark("end");
  }
  Routine loop() {
    while (true) {
      co_await WaitForSeconds{0.1f};
      mark("tick");
    }
  }
  // The shared pointer is taken by value, so the coroutine keeps the operation alive through the
  // wait and can still read its result afterwards.
  Routine untilDone(std::shared_ptr<const AsyncOperation> op) {
    co_await WaitUntilDone{op};
    mark(op->failed() ? "failed" : "loaded");
  }
  void lateUpdate() override { mark("late"); }
};

class RoutineTest : public EngineTest {
 protected:
  Waiter& waiter() {
    // Made on first use and then kept, so has() and the test body look at the same component.
    if (!w_) w_ = engine.createObject("W").addComponent<Waiter>();
    return *w_;
  }
  bool has(const std::string& m) {
    auto& v = waiter().marks;
    return std::find(v.begin(), v.end(), m) != v.end();
  }
  Waiter* w_ = nullptr;
};

struct WaitCase {
  float timeScale;
  bool realTime;
  bool doneAfterOneAndAHalfSeconds;
};

TEST_F(RoutineTest, TimeWaitsFollowScaledOrRealTime) {
  // At the paused scale the scaled wait must still be pending after 1.5 s, while the real-time
  // wait finishes as it does at normal scale.
  const WaitCase cases[] = {
      {1.f, false, true}, {1.f, true, true}, {Time::kPausedScale, false, false}, {Time::kPausedScale, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.realTime ? " real" : " scaled"));
    Waiter& w = *engine.createObject("W").addComponent<Waiter>();
    const std::string done = c.realTime ? "real" : "scaled";
    auto finished = [&] { return std::find(w.marks.begin(), w.marks.end(), done) != w.marks.end(); };
    engine.time().setTimeScale(c.timeScale);
    w.startRoutine(c.realTime ? w.real(1.f) : w.scaled(1.f));
    run(0.9);
    EXPECT_FALSE(finished());
    run(0.6);
    EXPECT_EQ(finished(), c.doneAfterOneAndAHalfSeconds);
    // Each case makes its own "W"; the extra frame lets the destruction happen before the next
    // case begins.
    engine.destroy(w.object());
    frames(1);
  }
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsAFrame) {
  Waiter& w = waiter();
  frames(1);
  w.startRoutine(w.scaled(0.f));
  // Not finished inside startRoutine even for 0 s: the wait gives up control at least until the
  // next frame.
  EXPECT_FALSE(has("scaled"));
  frames(1);
  EXPECT_TRUE(has("scaled"));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeAtTheirPlaces) {
  Waiter& w = waiter();
  frames(1);
  const auto start = engine.time().frameCount();
  w.startRoutine(w.frames());
  // The body runs up to its first wait inside startRoutine, so "begin" carries the current frame
  // number.
  EXPECT_EQ(w.frameOf("begin"), start);
  frames(1);
  // Resumed next frame after update, before lateUpdate; end of frame comes after lateUpdate.
  EXPECT_EQ(w.frameOf("next"), start + 1);
  EXPECT_EQ(w.frameOf("end"), start + 1);
  auto next = std::find(w.marks.begin(), w.marks.end(), "next");
  ASSERT_NE(next, w.marks.end());
  EXPECT_EQ(*(next + 1), "late");
  EXPECT_EQ(*(next + 2), "end");
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesForGood) {
  Waiter& w = waiter();
  w.startRoutine(w.loop());
  run(0.5);  // a tick about every 0.1 s (each wait starts when the last one was resumed)
  const auto ticks = std::count(w.marks.begin(), w.marks.end(), "tick");
  EXPECT_GE(ticks, 3);
  w.object().setActive(false);
  // No frame has run since the object was switched off: its routines end at once.
  EXPECT_EQ(engine.routines().liveCount(), 0u);
  w.object().setActive(true);  // reactivation does not bring them back
  run(0.5);
  EXPECT_EQ(std::count(w.marks.begin(), w.marks.end(), "tick"), ticks);
}

TEST_F(RoutineTest, StopRoutineAndDestroyEndIt) {
  Waiter& w = waiter();
  RoutineId id = w.startRoutine(w.loop());
  w.startRoutine(w.scaled(10.f));
  EXPECT_EQ(engine.routines().liveCount(), 2u);
  w.stopRoutine(id);
  EXPECT_EQ(engine.routines().liveCount(), 1u);
  engine.destroy(w.object());
  // Destruction waits for the end of the frame, and the remaining routine ends with it.
  frames(1);
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
  Waiter& w = waiter();
  w.object().setActive(false);
  EXPECT_FALSE(w.startRoutine(w.loop()));
  EXPECT_TRUE(engine.log().contains("cannot start"));
}

TEST_F(RoutineTest, WaitUntilAnAsynchronousLoadCompletes) {
  std::string big = R"({"objects": [)";
  // Writes a comma before each entry but the first, giving {"name": "O0"},{"name": "O1"} and so on
  // up to O299.
  for (int i = 0; i < 300; ++i) big += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
  big += "]}";
  engine.scenes().addSceneText("Big", big);
  Waiter& w = waiter();
  // The load replaces the scene, so without this the waiter and its routine would go with the old
  // one.
  w.object().keepAcrossScenes();
  auto op = engine.scenes().loadAsync("Big");
  w.startRoutine(w.untilDone(op));
  std::vector<float> progress;
  // The limit of 20 frames turns a load that never completes into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 20 && !op->isDone(); ++i) {
    frames(1);
    progress.push_back(op->progress());
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_GT(progress.size(), 3u);  // 300 objects take several slices
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.front(), 0.5f);
  EXPECT_EQ(op->progress(), 1.f);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Big");
  EXPECT_NE(engine.find("O299"), nullptr);
  // One more frame gives the waiting routine its turn to see that the operation is done.
  frames(1);
  EXPECT_TRUE(has("loaded"));
}

// Many owners, stopped one by one in turn with routines finishing and starting between: each stop
// ends exactly that owner's routines.
TEST_F(RoutineTest, StoppingAnOwnerEndsItsRoutinesAndNoOneElses) {
  std::vector<Waiter*> waiters;
  for (int i = 0; i < 40; ++i) {
    Waiter* w = engine.createObject("W" + std::to_string(i)).addComponent<Waiter>();
    w->startRoutine(w->loop());
    // The waits are 0, 0.05, 0.1 and 0.15 s by turns, so they finish in different frames and in
    // another order than they started.
    w->startRoutine(w->scaled(0.05f * static_cast<float>(i % 4)));  // over before the stops
    waiters.push_back(w);
  }
  frames(10);
  for (int i = 0; i < 40; i += 2) waiters[static_cast<std::size_t>(i)]->object().setActive(false);
  EXPECT_EQ(engine.routines().liveCount(), 20u);  // the loops of the odd ones; their short waits are over
  // Old ticks are dropped, so a tick found on an even waiter below could only come from a routine
  // that outlived its stop.
  for (Waiter* w : waiters) w->marks.clear();
  run(0.35);
  for (int i = 0; i < 40; ++i) {
    const auto ticks = std::count(waiters[static_cast<std::size_t>(i)]->marks.begin(),
                                  waiters[static_cast<std::size_t>(i)]->marks.end(), "tick");
    // Ticks come about 0.1 s apart, so 0.35 s gives at least 3.
    if (i % 2) EXPECT_GE(ticks, 3) << i;
    else EXPECT_EQ(ticks, 0) << i;
  }
  for (int i = 1; i < 40; i += 2) engine.destroy(waiters[static_cast<std::size_t>(i)]->object());
  frames(1);
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

}  // namespace
}  // namespace hf::test
