// Floating widgets over world points: placement through the active camera, hiding behind it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/render_components.h"
#include "platform/ui/floating_text.h"
#include "ui_fixture.h"

namespace hf::test {
namespace {

class FloatingTextTest : public UiTest {
 protected:
  void SetUp() override {
    camera = engine.createObject("Camera").addComponent<Camera>();
    camera->fieldOfView = 60.f;
    canvas = &makeCanvas();  // 1280 x 720, the screen when none is known
    root = child(canvas->object(), "Floating").addComponent<FloatingTextRoot>();
    target = &engine.createObject("Enemy");
  }
  Slider& makeBar(SceneObject& parent) {
    Slider& bar = widget<Slider>(parent, "HealthBar", {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 8});
    auto* follow = bar.object().addComponent<FollowTarget>();
    follow->target = target;
    return bar;
  }
  void expectAt(const Slider& bar, Vec2 want) {
    EXPECT_NEAR(bar.pivotPoint().x, want.x, 0.05f);
    EXPECT_NEAR(bar.pivotPoint().y, want.y, 0.05f);
  }
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  FloatingTextRoot* root = nullptr;
  SceneObject* target = nullptr;
};

TEST_F(FloatingTextTest, ABarSitsOverItsTargetWhereTheCameraSeesIt) {
  Slider& bar = makeBar(root->object());
  const float halfHeight = 10.f * std::tan(glm::radians(30.f));  // at 10 units ahead
  const float halfWidth = halfHeight * 1280.f / 720.f;
  struct Case {
    Vec3 world;
    Vec2 canvas;
  };
  const Case cases[] = {
      {{0, 0, 10}, {640, 360}},
      {{halfWidth, 0, 10}, {1280, 360}},
      {{0, halfHeight, 10}, {640, 720}},
      {{-halfWidth / 2, -halfHeight / 2, 10}, {320, 180}},
  };
  for (const Case& k : cases) {
    target->transform().setPosition(k.world);
    frames(1);
    expectAt(bar, k.canvas);
  }
  // The offset lifts the point in the world before it is seen.
  bar.getComponent<FollowTarget>()->worldOffset = {0, halfHeight, 0};
  target->transform().setPosition({0, 0, 10});
  frames(1);
  expectAt(bar, {640, 720});
}

TEST_F(FloatingTextTest, PlacementHoldsUnderMovedAndScaledParents) {
  Image& frame = widget<Image>(root->object(), "Frame", {0, 0}, {0, 0}, {100, 100}, {50, 70});
  frame.object().transform().setLocalScale({2, 2, 1});
  Slider& bar = makeBar(frame.object());
  target->transform().setPosition({0, 0, 10});
  frames(1);
  expectAt(bar, {640, 360});
}

TEST_F(FloatingTextTest, ABarIsHiddenWhileItsPointIsBehindTheCamera) {
  Slider& bar = makeBar(root->object());
  FollowTarget* follow = bar.getComponent<FollowTarget>();
  target->transform().setPosition({0, 0, -5});
  frames(1);
  EXPECT_FALSE(follow->onScreen());
  EXPECT_EQ(bar.effectiveAlpha(), 0.f);
  target->transform().setPosition({0, 0, 5});
  frames(1);
  EXPECT_TRUE(follow->onScreen());
  EXPECT_EQ(bar.effectiveAlpha(), 1.f);
}

TEST_F(FloatingTextTest, TheEnabledCameraOfHighestDepthIsTheOneThatCounts) {
  Camera* back = engine.createObject("BackCamera").addComponent<Camera>();
  back->depth = 1;
  back->transform().setRotation(quatFromEulerDegrees({0, 180, 0}));  // looks along -Z
  EXPECT_EQ(findActiveCamera(engine), back);
  Slider& bar = makeBar(root->object());
  target->transform().setPosition({0, 0, 10});
  frames(1);
  EXPECT_FALSE(bar.getComponent<FollowTarget>()->onScreen());
  back->setEnabled(false);
  EXPECT_EQ(findActiveCamera(engine), camera);
  frames(1);
  EXPECT_TRUE(bar.getComponent<FollowTarget>()->onScreen());
}

TEST_F(FloatingTextTest, TheLevelsRootIsFoundOnlyWhenThere) {
  EXPECT_EQ(FloatingTextRoot::find(engine), root);
  root->object().setActive(false);
  EXPECT_EQ(FloatingTextRoot::find(engine), nullptr);
}

// A bar keeps what it found above itself only while nothing moves in the hierarchy: moved under another
// canvas it places itself on that one, and with its canvas gone it shows nothing.
TEST_F(FloatingTextTest, ABarFollowsTheCanvasItHangsUnder) {
  Slider& bar = makeBar(root->object());
  target->transform().setPosition({0, 0, 10});
  frames(1);
  expectAt(bar, {640, 360});
  Canvas& small = makeCanvas("Small");
  small.referenceSize = {640, 360};  // half the units on the same screen
  bar.object().setParent(&small.object(), false);
  frames(1);
  expectAt(bar, {320, 180});
  EXPECT_TRUE(bar.getComponent<FollowTarget>()->onScreen());
  engine.destroy(small);
  frames(2);
  EXPECT_FALSE(bar.getComponent<FollowTarget>()->onScreen());
}

}  // namespace
}  // namespace hf::test
