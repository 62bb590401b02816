// The follow camera on a real world: it settles at its offset and looks at the creature, pulls in in
// front of geometry with one of its tags (and only those) but no nearer than its creature-sized minimum,
// steps through its three views, slides its dolly while the player pushes forward, and shows the water
// filter only while it is in water.
#include <gtest/gtest.h>

#include "player/camera_follow.h"
#include "player/creature_fixture.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/widgets.h"

namespace hf::test {
namespace {

class CameraFollowTest : public CreatureTest {
 protected:
  SceneObject* target = nullptr;
  SceneObject* rig = nullptr;
  CameraFollow* follow = nullptr;

  void SetUp() override {
    CreatureTest::SetUp();
    target = &engine.createObject("Target");
  }
  // The camera rig, made inactive so its fields are set before it is created.
  CameraFollow& makeCamera(const Vec3& offset, float damping = 0.f, std::vector<std::string> tags = {"Untagged"}) {
    rig = &engine.createObject("Rig");
    rig->setActive(false);
    rig->transform().setPosition({0, 10, -20});
    follow = rig->addComponent<CameraFollow>();
    follow->target = target;
    follow->targetOffset = offset;
    follow->rotateDamping = damping;
    follow->avoidClippingTags = std::move(tags);
    return *follow;
  }
  Vec3 camPos() const { return rig->transform().position(); }
  float lookError() const {  // degrees between the camera's forward and the way to the target
    const Vec3 to = glm::normalize(target->transform().position() - camPos());
    return glm::degrees(std::acos(std::clamp(glm::dot(rig->transform().forward(), to), -1.f, 1.f)));
  }
};

TEST_F(CameraFollowTest, ItClosesOnTheOffsetWithALagAndLooksAtTheTarget) {
  struct Case {
    float damping;
    bool looksAtOnce;
  } cases[] = {{0.f, true}, {3.f, false}};
  for (const Case& c : cases) {
    makeCamera({0, 3.5f, -7}, c.damping);
    rig->setActive(true);
    frames(1);
    EXPECT_EQ(lookError() < 0.01f, c.looksAtOnce) << c.damping;
    EXPECT_GT(glm::length(camPos() - Vec3(0, 3.5f, -7)), 5.f) << "it lags behind the follow point";
    run(4.0);
    EXPECT_NEAR(glm::length(camPos() - Vec3(0, 3.5f, -7)), 0.f, 0.01f) << c.damping;
    EXPECT_LT(lookError(), 0.1f) << c.damping;
    engine.destroyImmediate(*rig);
  }
  makeCamera({0, 3.5f, -7});
  follow->mouseFreelook = true;
  follow->rotateDamping = 50.f;
  rig->setActive(true);
  EXPECT_EQ(follow->rotateDamping, 0.f) << "mouse freelook looks straight at the target";
}

// A creature put somewhere else (back at a checkpoint) is framed at once; a running one is followed
// with the lag as before.
TEST_F(CameraFollowTest, ATargetPutFarAwayIsCutToNotSweptTo) {
  makeCamera({0, 3.5f, -7}, 3.f);
  rig->setActive(true);
  run(4.0);
  target->transform().setPosition({0, 0, 0.2f});  // a step of a run: still the lag
  frames(1);
  EXPECT_GT(glm::length(camPos() - Vec3(0, 3.5f, -6.8f)), 1e-3f);
  run(4.0);
  target->transform().setPosition({40, 2, 30});
  frames(1);
  EXPECT_NEAR(glm::length(camPos() - Vec3(40, 5.5f, 23)), 0.f, 0.01f);
  EXPECT_LT(lookError(), 0.1f);
}

TEST_F(CameraFollowTest, TheCameraAxisOrbitsTheTargetAndTheOrbitStays) {
  makeCamera({0, 3.5f, -7});
  rig->setActive(true);
  run(3.0);
  axis("CamHorizontal", 1.f);
  run(0.9);  // 100 degrees a second: a quarter turn
  axis("CamHorizontal", 0.f);
  run(3.0);
  EXPECT_NEAR(glm::length(camPos() - Vec3(-7, 3.5f, 0)), 0.f, 0.1f);
  target->transform().setPosition({5, 0, 5});
  run(3.0);
  EXPECT_NEAR(glm::length(camPos() - Vec3(-2, 3.5f, 5)), 0.f, 0.1f) << "the orbit carries over as the target moves";
}

TEST_F(CameraFollowTest, GeometryWithAnAvoidedTagPullsTheCameraInFrontOfIt) {
  struct Case {
    const char* tag;
    bool trigger;
    bool pulledIn;
  } cases[] = {{"Untagged", false, true}, {"Wall", false, true}, {"Pushable", false, false}, {"Untagged", true, false}};
  for (const Case& c : cases) {
    SceneObject& wall = staticBox("Wall", {0, 1, -3}, {6, 6, 0.2f});  // its near face at z = -2.9
    wall.setTag(c.tag);
    wall.getComponent<BoxCollider>()->setTrigger(c.trigger);
    makeCamera({0, 0, -6}, 0.f, {"Untagged", "Wall"});  // level with the target
    target->transform().setPosition({0, 1, 0});
    rig->setActive(true);
    run(3.0);
    const std::string what = std::string(c.tag) + (c.trigger ? " trigger" : "");
    EXPECT_NEAR(camPos().z, c.pulledIn ? -2.6f : -6.f, 0.01f) << what;
    EXPECT_NEAR(camPos().y, 1.f, 0.01f) << what;
    engine.destroyImmediate(*rig);
    engine.destroyImmediate(wall);
  }
}

TEST_F(CameraFollowTest, ThePullInStopsAtADistanceThatGrowsWithTheCreature) {
  SceneObject& model = engine.createObject("Model");
  model.setParent(target, false);
  struct Case {
    float wallZ;  // the wall's middle; it is 0.2 thick
    float minDistance;
    float modelScale;
    float camZ;
  } cases[] = {
      {-3.f, 0.f, 1.f, -2.6f},    // all the way in front of the wall, as without a minimum
      {-1.f, 2.f, 1.f, -2.f},     // a wall right behind: the camera stays 2 m off, behind the wall
      {-1.f, 2.f, 1.5f, -3.f},    // a grown creature keeps the camera farther off
      {-4.f, 2.f, 1.5f, -3.6f},   // a wall beyond the minimum pulls the camera in front of it as ever
      {-1.f, 2.f, 4.f, -6.f},     // never farther than the view's own distance
  };
  for (const Case& c : cases) {
    SceneObject& wall = staticBox("Wall", {0, 1, c.wallZ}, {6, 6, 0.2f});
    model.transform().setLocalScale(Vec3(c.modelScale));
    makeCamera({0, 0, -6});
    follow->minDistance = c.minDistance;
    follow->sizeReference = &model;
    target->transform().setPosition({0, 1, 0});
    rig->setActive(true);
    run(3.0);
    EXPECT_NEAR(camPos().z, c.camZ, 0.01f) << c.wallZ << " " << c.minDistance << " " << c.modelScale;
    engine.destroyImmediate(*rig);
    engine.destroyImmediate(wall);
  }
}

TEST_F(CameraFollowTest, TheViewButtonStepsThroughTheThreeViewsAndOnlyTheSecondTurnsWithTheCreature) {
  makeCamera({0, 0, 0});
  auto* views = rig->addComponent<CamManager>();
  views->behind = {0, 3.5f, -7};
  views->behindFixed = {0, 3, -6};
  views->highUp = {0, 11, -5};
  rig->setActive(true);
  frames(1);
  EXPECT_EQ(views->currentCam, 0);
  EXPECT_EQ(follow->targetOffset, views->behind);
  struct Step {
    Vec3 offset;
    bool locked;
  } steps_[] = {{views->behindFixed, true}, {views->highUp, false}, {views->behind, false}, {views->behindFixed, true}};
  for (int i = 0; i < 4; ++i) {
    if (i % 2 == 0) views->UpdateCam();
    else {
      input->pushEvent({T::KeyDown, Key::V, {}, 0.f, Vec2(0.f), 0});  // the camera key
      frames(1);
      input->pushEvent({T::KeyUp, Key::V, {}, 0.f, Vec2(0.f), 0});
      frames(1);
    }
    EXPECT_EQ(views->currentCam, (i + 1) % 3) << "press " << i + 1;
    EXPECT_EQ(follow->targetOffset, steps_[i].offset) << "press " << i + 1;
    EXPECT_EQ(follow->lockRotation, steps_[i].locked) << "press " << i + 1;
  }
}

TEST_F(CameraFollowTest, TheStoredViewIsTheFirstAndABadOneIsReportedAndNotUsed) {
  struct Case {
    int stored;
    int view;
    bool warned;
  } cases[] = {{2, 2, false}, {7, 0, true}, {-1, 0, true}};
  for (const Case& c : cases) {
    engine.log().clear();
    engine.prefs().setInt("CamPosition", c.stored);
    makeCamera({0, 0, 0});
    auto* views = rig->addComponent<CamManager>();
    views->highUp = {0, 11, -5};
    rig->setActive(true);
    frames(1);
    EXPECT_EQ(views->currentCam, c.view) << c.stored;
    EXPECT_EQ(views->camPositions.size(), 3u);
    EXPECT_EQ(engine.log().contains("\"CamPosition\""), c.warned) << c.stored;
    engine.destroyImmediate(*rig);
  }
}

TEST_F(CameraFollowTest, TheDollySlidesForwardWhilePushingForwardAndBackWhenLetGo) {
  SceneObject& lens = engine.createObject("Lens");
  auto* dolly = lens.addComponent<LerpCam>();
  dolly->startPos = 0.f;
  dolly->endPos = 1.f;
  axis("Vertical", 1.f);
  run(2.0);
  EXPECT_NEAR(lens.transform().localPosition().z, 1.f, 0.01f);
  axis("Vertical", -1.f);  // pushing back slides it back as well
  run(2.0);
  EXPECT_NEAR(lens.transform().localPosition().z, 0.f, 0.01f);
  // With the game controller's mobile flag only the on-screen joystick counts.
  SceneObject& gmObject = engine.createObject("GameManager");
  gmObject.setActive(false);
  GameManager::Instance = gmObject.addComponent<GameManager>();
  GameManager::Instance->mobile = true;
  axis("Vertical", 1.f);  // a scripted axis moves the kit's joystick only when there is one
  run(1.0);
  EXPECT_NEAR(lens.transform().localPosition().z, 0.f, 0.01f);
}

TEST_F(CameraFollowTest, TheWaterFilterShowsOnlyWhileTheCameraIsInWater) {
  SceneObject& filter = engine.createObject("WaterFilter");
  auto* image = filter.addComponent<Image>();
  SceneObject& pond = staticBox("Pond", {20, 0, 0}, {6, 6, 6});
  pond.getComponent<BoxCollider>()->setTrigger(true);
  pond.setTag("Water");
  SceneObject& fog = staticBox("Fog", {-20, 0, 0}, {6, 6, 6});
  fog.getComponent<BoxCollider>()->setTrigger(true);
  makeCamera({0, 0, 0});
  follow->target = nullptr;
  follow->waterFilter = &filter;
  auto* kinematic = rig->addComponent<Rigidbody>();
  kinematic->setKinematic(true);
  rig->addComponent<SphereCollider>()->setTrigger(true);
  rig->setActive(true);
  EXPECT_FALSE(image->enabled()) << "off from the start";
  EXPECT_TRUE(engine.log().contains("'CameraFollow script' has no target assigned to it"));
  for (const Vec3& p : {Vec3(-20, 0, 0), Vec3(20, 0, 0), Vec3(0, 0, 0)}) {
    rig->transform().setPosition(p);
    steps(3);
    EXPECT_EQ(image->enabled(), p.x > 0.f) << p.x;
  }
  EXPECT_EQ(rig->transform().position(), Vec3(0, 0, 0)) << "without a target the camera stays where it is";
}

}  // namespace
}  // namespace hf::test
