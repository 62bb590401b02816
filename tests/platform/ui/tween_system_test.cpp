// The tween system: scaled and real time, replacing, completion calls, delays, eases, lost targets.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace hf::test {
namespace {

// Checks the system that moves values over time for the UI. A test starts tweens with a target, an
// end value, a duration and a clock, lets frames pass, then reads the target and the completions.
// The rules covered are that one value has one tween at a time, that completion comes after the
// final value is written, and that tweens which are replaced, cancelled or left without their
// target end without it. Real-time tweens ignore the game's time scale; scaled ones follow it.
class TweenSystemTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas& c = makeCanvas();
    panel = child(c.object(), "Panel").addComponent<CanvasGroup>();
    panel->alpha = 0.f;
    label = &widget<Label>(panel->object(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 30});
  }
  CanvasGroup* panel = nullptr;
  Label* label = nullptr;
};

TEST_F(TweenSystemTest, RealTimeTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
  engine.time().setTimeScale(Time::kPausedScale);
  SceneObject& o = label->object();
  int fadeDone = 0, moveDone = 0;
  tweens->alpha(*panel, 1.f, 0.3f, TweenTime::Real, [&] { ++fadeDone; });
  tweens->localPosition(o, {0, 5, 0}, 0.3f, TweenTime::Scaled, [&] { ++moveDone; });
  frames(3);
  EXPECT_NEAR(panel->alpha, 1.f / 3.f, 1e-3f);  // linear, 0.1 s of 0.3 s
  // Three frames and six more make 0.3 s, exactly the duration.
  frames(6);
  EXPECT_EQ(panel->alpha, 1.f);
  EXPECT_EQ(fadeDone, 1);
  run(1.0);
  // The bound allows a tiny movement under the paused scale instead of demanding exactly 0.
  EXPECT_LT(o.transform().localPosition().y, 1e-3f);
  EXPECT_EQ(moveDone, 0);
  engine.time().setTimeScale(1.f);
  run(0.35);
  EXPECT_EQ(o.transform().localPosition(), Vec3(0, 5, 0));
  EXPECT_EQ(moveDone, 1);
}

TEST_F(TweenSystemTest, ANewTweenOfTheSameValueReplacesTheOldOneWithoutItsCompletion) {
  std::vector<std::string> done;
  tweens->alpha(*panel, 1.f, 0.3f, TweenTime::Real, [&] { done.push_back("in"); });
  run(0.1);
  tweens->alpha(*panel, 0.f, 0.3f, TweenTime::Real, [&] { done.push_back("out"); });
  // Colour and alpha of one widget are one value; position and scale of an object are two.
  tweens->color(*label, {1, 0, 0, 1}, 0.3f, TweenTime::Real, [&] { done.push_back("red"); });
  tweens->alpha(*label, 0.5f, 0.3f, TweenTime::Real, [&] { done.push_back("half"); });
  tweens->localPosition(label->object(), {1, 0, 0}, 0.3f, TweenTime::Real, [&] { done.push_back("move"); });
  tweens->localScale(label->object(), {2, 2, 2}, 0.3f, TweenTime::Real, [&] { done.push_back("grow"); });
  // Six were started, but "in" and "red" have been replaced. What remains is the panel's alpha and
  // the label's colour, position and scale.
  EXPECT_EQ(tweens->count(), 4u);
  run(0.4);
  EXPECT_EQ(panel->alpha, 0.f);
  // Red, green and blue are still 1 because the red tween was replaced before a frame could run
  // it. The alpha tween then touches alpha alone.
  EXPECT_EQ(label->color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(done, (std::vector<std::string>{"out", "half", "move", "grow"}));
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(TweenSystemTest, TheCompletionComesOnceAfterTheFinalValueIsSet) {
  float seen = -1;
  int calls = 0;
  tweens->alpha(*panel, 0.8f, 0.2f, TweenTime::Real, [&] {
    // Reading the target inside the completion shows the order: seen would fall short of 0.8 if
    // the call came before the last write.
    seen = panel->alpha;
    ++calls;
  });
  run(1.0);
  EXPECT_EQ(seen, 0.8f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenSystemTest, ACompletionMayStartTheNextTweenOfTheSameValue) {
  int outs = 0;
  tweens->alpha(*panel, 1.f, 0.2f, TweenTime::Real,
                [&] { tweens->alpha(*panel, 0.f, 0.2f, TweenTime::Real, [&] { ++outs; }); });
  run(0.25);
  // At 0.25 s the first tween is over and the second is about 0.05 s into its 0.2 s, so alpha is
  // on its way down from 1 but still above half.
  EXPECT_GT(panel->alpha, 0.5f);
  run(0.3);
  EXPECT_EQ(panel->alpha, 0.f);
  EXPECT_EQ(outs, 1);
}

TEST_F(TweenSystemTest, TweensOfADestroyedObjectEndSilently) {
  int calls = 0;
  tweens->alpha(*panel, 1.f, 0.3f, TweenTime::Real, [&] { ++calls; });
  tweens->localScale(label->object(), {2, 2, 2}, 0.3f, TweenTime::Real, [&] { ++calls; });
  float last = -1;
  // A value tween has no target of its own, so the object passed first is its owner and decides
  // how long it lives.
  tweens->value(&label->object(), 0, 1, 0.3f, TweenTime::Real, [&](float v) { last = v; }, [&] { ++calls; });
  run(0.1);
  engine.destroy(panel->object());  // takes the label with it
  run(0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens->count(), 0u);
  // The setter must stop being called too; had the tween gone on, last would have reached 1.
  EXPECT_LT(last, 0.5f);
}

TEST_F(TweenSystemTest, ADelayWaitsAndTheTweenStartsFromTheValueAtItsStart) {
  tweens->alpha(*panel, 1.f, 0.2f, TweenTime::Real, {}, 0.5f);
  run(0.4);
  EXPECT_EQ(panel->alpha, 0.f);
  panel->alpha = 0.6f;  // moved during the delay: the tween goes from here
  // This is 0.6 s in all, so 0.1 s of the 0.2 s tween has run after the delay. Halfway from 0.6 to
  // 1 is about 0.8; starting from the value at the call would give about 0.5 and fail the check.
  run(0.2);
  EXPECT_GT(panel->alpha, 0.6f);
  EXPECT_LT(panel->alpha, 1.f);
  run(0.2);
  EXPECT_EQ(panel->alpha, 1.f);
}

TEST_F(TweenSystemTest, ValueTweensEaseAndCancelledOnesStayWhereTheyAre) {
  std::vector<float> values;
  // With a null owner the tween is tied to no object, and cancelling goes through its id.
  TweenId id = tweens->value(nullptr, 10, 20, 1.f, TweenTime::Scaled, [&](float v) { values.push_back(v); }, {}, 0.f,
                             Ease::OutQuad);
  EXPECT_TRUE(tweens->running(id));
  run(0.5);
  ASSERT_FALSE(values.empty());
  // 10 + 0.75 x 10 = 17.5; the tolerance leaves room for the last frame not falling exactly on
  // half a second.
  EXPECT_NEAR(values.back(), 17.5f, 0.2f);  // out-quad is 3/4 of the way at half time
  int completions = 0;
  TweenId other = tweens->value(nullptr, 0, 1, 1.f, TweenTime::Scaled, [](float) {}, [&] { ++completions; });
  tweens->cancel(id);
  tweens->cancelAll(label->object());  // not its owner: no effect on the second
  // Counted after the cancel, so a single late call of the setter would show.
  const std::size_t before = values.size();
  run(1.1);
  EXPECT_EQ(values.size(), before);
  EXPECT_FALSE(tweens->running(id));
  // The second tween ran its full second, which shows that neither cancel call touched it.
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens->running(other));
}

TEST_F(TweenSystemTest, CancelAllEndsEveryTweenOfAnObject) {
  int calls = 0;
  tweens->localPosition(label->object(), {3, 0, 0}, 0.3f, TweenTime::Real, [&] { ++calls; });
  tweens->color(*label, {0, 0, 0, 1}, 0.3f, TweenTime::Real, [&] { ++calls; });
  tweens->alpha(*panel, 1.f, 0.3f, TweenTime::Real, [&] { ++calls; });
  tweens->cancelAll(label->object());
  run(0.5);
  // The one completion is the panel's. It is the label's parent, so cancelling by object does not
  // reach upwards.
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenSystemTest, EaseCurvesStartAtZeroEndAtOneAndBendAsNamed) {
  struct Case {
    Ease ease;
    float t, want;
  };
  // In-out-quad at 0.25 is 2 x 0.25 x 0.25 = 0.125, and at 0.75 it mirrors to 1 - 0.125. Out-back
  // passes 1 before settling, so results may leave 0 to 1, but the input is clamped: 2 reads as 1
  // and -1 as 0.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::OutQuad, 0.5f, 0.75f},    {Ease::OutBack, 0.5f, 1.0877f},   {Ease::Linear, 2.f, 1.f},
      {Ease::Linear, -1.f, 0.f},
  };
  for (const Case& k : cases) EXPECT_NEAR(applyEase(k.ease, k.t), k.want, 1e-3f) << static_cast<int>(k.ease);
  for (Ease e : {Ease::Linear, Ease::InOutQuad, Ease::OutBack, Ease::OutQuad}) {
    // A curve that missed 0 or 1 at its ends would make the value jump at the start or stop short
    // of its target.
    EXPECT_NEAR(applyEase(e, 0.f), 0.f, 1e-6f);
    EXPECT_NEAR(applyEase(e, 1.f), 1.f, 1e-6f);
  }
}

TEST_F(TweenSystemTest, ABadDurationIsReportedAndTheTweenEndsAtOnce) {
  int calls = 0;
  tweens->alpha(*panel, 1.f, std::nanf(""), TweenTime::Real, [&] { ++calls; });
  frames(1);
  // The tween goes straight to its end value and still completes, so code waiting on the
  // completion is not left hanging.
  EXPECT_EQ(panel->alpha, 1.f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(engine.log().contains("not a number"));
}

TEST_F(TweenSystemTest, LoadingASceneEndsTheTweensOfTheObjectsItRemoves) {
  SceneObject& kept = engine.createObject("Kept");
  // Marked before the load, since the load removes the objects that are not kept.
  kept.keepAcrossScenes();
  int keptDone = 0, goneDone = 0;
  tweens->localPosition(kept, {1, 0, 0}, 0.3f, TweenTime::Real, [&] { ++keptDone; });
  tweens->alpha(*panel, 1.f, 0.3f, TweenTime::Real, [&] { ++goneDone; });
  engine.scenes().addSceneText("Next", R"({"objects": []})");
  ASSERT_TRUE(engine.scenes().loadNow("Next"));
  run(0.5);
  // The kept object's tween runs on through the load and completes, while the panel's ends without
  // a call.
  EXPECT_EQ(keptDone, 1);
  EXPECT_EQ(goneDone, 0);
}

}  // namespace
}  // namespace hf::test
