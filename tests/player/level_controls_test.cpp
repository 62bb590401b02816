// The creature in the level as players steer it: keyboard on a desktop (camera steering, the kit
// hidden until a finger touches the screen), tank steering and the on-screen joystick and buttons on
// phones, the steering switch and its stored choice, and the camera behind the creature.
#include <gtest/gtest.h>

#include <cmath>

#include "level/course_fixture.h"
#include "gameflow/show_info.h"
#include "platform/input/standard_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "player/camera_follow.h"
#include "player/creature_controls.h"
#include "player/my_character_controller.h"
#include "player/player_move.h"
#include "player/touch_controls.h"

namespace hf::test {
namespace {

class LevelControlsTest : public CourseTest {  // its input and physics
 protected:
  void play(Platform p) {
    input->setPlatform(p);
    loadLevel();
    startGame();
  }
  SceneObject& player() { return *engine.find("Player"); }
  Vec3 at() { return player().transform().position(); }
  SteeringChoice& steering() { return *player().getComponent<SteeringChoice>(); }
  bool tank() { return player().getComponent<MyCharacterController>()->enabled(); }
  bool kitShown() { return object("Canvas/Controls").getComponent<TouchControls>()->shown(); }

  using T = InputEvent::Type;
  void key(Key k, bool down) { input->pushEvent({down ? T::KeyDown : T::KeyUp, k, {}, 0.f, Vec2(0.f), 0}); }
  void tapKey(Key k) {
    key(k, true);
    frames(1);
    key(k, false);
    frames(1);
  }
  // A finger on the canvas, in its units (no screen size in tests: a unit is a pixel, y runs up).
  void finger(int id, Vec2 canvasPoint, T type) { input->pushEvent({type, Key::Unknown, {}, 0.f, {canvasPoint.x, 720.f - canvasPoint.y}, id}); }
};

TEST_F(LevelControlsTest, OnADesktopTheKeysSteerAwayFromTheCameraWhichStaysBehind) {
  play(Platform::Desktop);
  EXPECT_FALSE(tank());
  EXPECT_FALSE(GameManager::Instance->mobile) << "the keyboard's axes steer the tank and the dolly too";
  EXPECT_FALSE(kitShown());
  const Vec3 start = at();
  // The two boxes stacked straight ahead would shove the creature aside as it runs through them; this
  // is about where the keys steer.
  for (SceneObject* box : engine.findAllWithTag("Pushable"))
    if (std::fabs(box->transform().position().x - start.x) < 1.f && box->transform().position().z > start.z + 4.f)
      engine.destroyImmediate(*box);
  key(Key::W, true);
  run(2.0);
  key(Key::W, false);
  EXPECT_GT(at().z - start.z, 6.f);
  EXPECT_NEAR(at().x, start.x, 0.2f);
  const Vec3 cam = engine.find("Main Camera")->transform().position();
  EXPECT_LT(cam.z, at().z - 4.f) << "behind the creature";
  EXPECT_GT(cam.y, at().y + 2.f) << "and above it";
  EXPECT_FALSE(engine.log().contains("has no target"));
}

TEST_F(LevelControlsTest, TheDesktopKitShowsOnceAFingerTouchesAndHidesAgainOnAKey) {
  play(Platform::Desktop);
  finger(0, {150, 150}, T::PointerDown);  // the mouse is not a finger
  frames(2);
  EXPECT_FALSE(kitShown());
  finger(0, {150, 150}, T::PointerUp);
  finger(1, {640, 400}, T::PointerDown);
  frames(2);
  EXPECT_TRUE(kitShown());
  EXPECT_FLOAT_EQ(alphaOf("Canvas/Controls"), 1.f);
  finger(1, {640, 400}, T::PointerUp);
  tapKey(Key::A);
  EXPECT_FALSE(kitShown());
  EXPECT_FLOAT_EQ(alphaOf("Canvas/Controls"), 0.f);
}

TEST_F(LevelControlsTest, OnAPhoneTheKitShowsAndTheJoystickDrivesTheTank) {
  play(Platform::Android);
  EXPECT_TRUE(tank());
  EXPECT_TRUE(GameManager::Instance->mobile);
  EXPECT_TRUE(kitShown());
  for (const char* b : {"Joystick", "BiteButton", "JumpButton", "CamButton", "SteerButton"})
    EXPECT_TRUE(object(std::string("Canvas/Controls/") + b).activeInHierarchy()) << b;
  const Vec3 start = at();
  key(Key::W, true);  // a phone's steering reads the kit alone
  run(1.0);
  key(Key::W, false);
  EXPECT_LT(glm::length(at() - start), 0.3f);
  finger(1, {150, 150}, T::PointerDown);  // the joystick's centre
  finger(1, {150, 250}, T::MouseMove);    // pushed forward
  run(2.0);
  finger(1, {150, 250}, T::PointerUp);
  EXPECT_GT(at().z - start.z, 8.f) << "forward along its facing at the creature's speed";
}

TEST_F(LevelControlsTest, CameraSteeringOnAPhoneTakesTheJoystickThroughJoyAxisAndTheJumpButtonJumps) {
  engine.prefs().setInt("Steering", 0);
  play(Platform::Android);
  EXPECT_FALSE(tank());
  PlayerMove& move = *player().getComponent<PlayerMove>();
  EXPECT_TRUE(move.isMobile);
  const Vec3 start = at();
  finger(1, {150, 150}, T::PointerDown);
  finger(1, {260, 150}, T::MouseMove);  // pushed right
  frames(2);
  EXPECT_NEAR(move.joyAxis.x, 1.f, 1e-4f);
  run(2.0);
  finger(1, {260, 150}, T::PointerUp);
  frames(2);
  EXPECT_EQ(move.joyAxis, Vec2(0.f));
  EXPECT_GT(at().x - start.x, 6.f) << "to the right of the camera";
  run(1.0);
  finger(2, {1280 - 55 - 60, 286 + 60}, T::PointerDown);  // the jump button
  frames(3);
  finger(2, {1280 - 55 - 60, 286 + 60}, T::PointerUp);
  EXPECT_GT(player().getComponent<Rigidbody>()->velocity().y, 1.f);
}

TEST_F(LevelControlsTest, TheSteeringSwitchIsStoredAndABadStoredValueIsReported) {
  play(Platform::Desktop);
  tapKey(Key::T);
  EXPECT_TRUE(tank());
  EXPECT_EQ(engine.prefs().getInt("Steering", -1), 1);
  EXPECT_EQ(object("LabelInfo2").getComponent<ShowInfo>()->text(), "Tank steering");
  loadLevel();
  EXPECT_TRUE(tank()) << "the choice lasts";
  tapKey(Key::T);
  EXPECT_FALSE(tank());
  EXPECT_EQ(engine.prefs().getInt("Steering", -1), 0);
  engine.prefs().setInt("Steering", 9);
  input->setPlatform(Platform::IOS);
  loadLevel();
  EXPECT_TRUE(tank()) << "a phone's own steering";
  EXPECT_TRUE(engine.log().contains("the stored \"Steering\" 9"));
}

TEST_F(LevelControlsTest, TheCameraKeyStepsTheViewsAndEachViewTurnsAlikeUnderEitherSteeringAfterAnyCycles) {
  // A phone starts with tank steering, a desktop with the camera's; T switches between them.
  for (const Platform p : {Platform::Desktop, Platform::Android}) {
    SCOPED_TRACE(static_cast<int>(p));
    engine.prefs().setInt("Steering", p == Platform::Android ? 1 : 0);
    play(p);
    EXPECT_EQ(tank(), p == Platform::Android);
    auto* views = engine.find("Main Camera")->getComponent<CamManager>();
    auto* follow = engine.find("Main Camera")->getComponent<CameraFollow>();
    ASSERT_EQ(views->currentCam, 0);
    EXPECT_FALSE(follow->lockRotation) << "the first view does not turn with the creature";
    for (int cycle = 0; cycle < 2; ++cycle) {
      tapKey(Key::T);  // steering changes nothing of the view
      EXPECT_FALSE(follow->lockRotation) << "cycle " << cycle;
      for (int i = 1; i <= 3; ++i) {
        tapKey(Key::V);
        EXPECT_EQ(views->currentCam, i % 3);
        EXPECT_EQ(follow->targetOffset, views->camPositions[static_cast<std::size_t>(i % 3)]);
        EXPECT_EQ(follow->lockRotation, i % 3 == 1) << "cycle " << cycle << " view " << i % 3;
      }
    }
  }
}

}  // namespace
}  // namespace hf::test
