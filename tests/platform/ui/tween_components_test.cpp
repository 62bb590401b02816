// The ready-made tween components: forward and backward play, finishing events, calls by name.
#include <gtest/gtest.h>

#include "platform/ui/tween_components.h"
#include "ui_fixture.h"

namespace hf::test {
namespace {

// Checks the tween components as a scene or menu uses them: set the ends, call a play method, let
// frames pass and read the target. Play methods act on one position between from and to, so
// turning round continues from the current place. A frame here is 1/30 s, and onFinished counts
// completed runs in either direction. The fade acts on the group beside it, or on the widget's
// colour where its object has no group.
class TweenComponentsTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas& c = makeCanvas();
    panel = &child(c.object(), "Panel");
    group = panel->addComponent<CanvasGroup>();
    fade = panel->addComponent<TweenAlpha>();
    fade->ease = Ease::Linear;
    fade->onFinished.addListener([this](const Value&) { ++finished; });
  }
  SceneObject* panel = nullptr;
  CanvasGroup* group = nullptr;
  TweenAlpha* fade = nullptr;
  int finished = 0;
};

TEST_F(TweenComponentsTest, PlaysForwardAndBackOverAPausedGameOnRealTime) {
  engine.time().setTimeScale(Time::kPausedScale);
  fade->PlayFromStart();
  // The start value is written by the call itself, before a frame runs, so the panel does not
  // flash at its old alpha.
  EXPECT_EQ(group->alpha, 0.f);
  frames(3);
  // The duration is left at its default; 1/3 after three frames, or 0.1 s, holds that default to
  // 0.3 s.
  EXPECT_NEAR(group->alpha, 1.f / 3.f, 1e-3f);
  frames(7);  // one spare frame against rounding
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fade->isPlaying());
  fade->PlayReverse();
  frames(3);
  EXPECT_NEAR(group->alpha, 2.f / 3.f, 1e-3f);
  frames(7);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_EQ(finished, 2);
}

TEST_F(TweenComponentsTest, ReversingHalfWayGoesBackFromWhereItStands) {
  fade->PlayFromStart();
  frames(6);  // 2/3 of the way
  fade->PlayReverse();
  frames(3);
  EXPECT_NEAR(fade->factor(), 1.f / 3.f, 1e-3f);
  // Turning round is not an end, so the event waits until the fade is back at 0.
  EXPECT_EQ(finished, 0);
  // Three frames cover the remaining third and the fourth is spare.
  frames(4);
  EXPECT_EQ(fade->factor(), 0.f);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenComponentsTest, ScaledTimeTweensWaitWhileTheGameIsPaused) {
  auto* slide = panel->addComponent<TweenPosition>();
  slide->from = {0, -100, 0};
  slide->to = {0, 0, 0};
  slide->realTime = false;
  engine.time().setTimeScale(Time::kPausedScale);
  slide->PlayFromStart();
  // Two seconds is many times the tween's length, so it would have arrived if it ran on real time.
  run(2.0);
  EXPECT_NEAR(panel->transform().localPosition().y, -100.f, 1e-2f);
  engine.time().setTimeScale(1.f);
  run(0.35);
  EXPECT_EQ(panel->transform().localPosition(), Vec3(0.f));
}

TEST_F(TweenComponentsTest, MenusDriveThemByNameWithADelay) {
  auto* pop = panel->addComponent<TweenScale>();
  pop->from = {0, 0, 0};
  pop->to = {1, 1, 1};
  pop->delay = 0.2f;
  ASSERT_TRUE(pop->call("ResetToBeginning"));
  EXPECT_EQ(panel->transform().localScale(), Vec3(0.f));
  ASSERT_TRUE(pop->call("PlayForward"));
  // Six frames are 0.2 s, all of it delay, so the scale is still at its start.
  frames(6);  // the delay
  EXPECT_LT(panel->transform().localScale().x, 0.01f);
  frames(10);
  EXPECT_EQ(panel->transform().localScale(), Vec3(1.f));
  ASSERT_TRUE(pop->call("PlayReverse"));
  // Sixteen frames are about 0.53 s, enough for the 0.2 s delay and a 0.3 s run together.
  frames(16);
  EXPECT_EQ(panel->transform().localScale(), Vec3(0.f));
}

TEST_F(TweenComponentsTest, WithoutAGroupTheWidgetsColoursFade) {
  // The parent panel has a group, but the text's own object has none, and it is the label's colour
  // that must fade.
  SceneObject& text = child(*panel, "Text");
  Label* label = text.addComponent<Label>();
  auto* fadeText = text.addComponent<TweenAlpha>();
  fadeText->from = 1.f;
  fadeText->to = 0.f;
  fadeText->PlayFromStart();
  run(0.4);
  EXPECT_EQ(label->color.a, 0.f);
}

TEST_F(TweenComponentsTest, PlayOnEnableStartsFromTheBeginningEachTime) {
  fade->playOnEnable = true;
  // The component was already enabled when the flag was set, so the panel is switched off and on
  // to trigger it.
  panel->setActive(false);
  panel->setActive(true);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_TRUE(fade->playingForward());
  run(0.4);
  EXPECT_EQ(group->alpha, 1.f);
  panel->setActive(false);
  panel->setActive(true);
  // The fade had finished at 1, so 0 shows that enabling starts it over instead of leaving it at
  // its end.
  EXPECT_EQ(group->alpha, 0.f);
}

}  // namespace
}  // namespace hf::test
