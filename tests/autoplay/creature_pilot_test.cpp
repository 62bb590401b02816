// The built-in player in a running level: the axes it sends push the creature the way it wants under
// either steering, it hunts down the bodies it can hurt and bites them to death on every platform,
// jumps what blocks it, keeps off the edge of the world, and uses the poison and invisibility when
// they are ready.
#include <gtest/gtest.h>

#include "autoplay/autoplay_fixture.h"
#include "combat/flame.h"
#include "combat/go_invisible.h"
#include "gameflow/game_manager.h"
#include "player/player_move.h"

namespace hf::test {
namespace {

TEST(CreaturePilotAxesTest, CameraAxesUndoTheCamerasTurnSoThePushGoesTheWayWanted) {
  const Vec3 ways[] = {{0, 0, 1}, {1, 0, 0}, {-0.6f, 0, -0.8f}, {0.28f, 0, -0.96f}};
  for (float yaw : {0.f, 90.f, 180.f, 37.f, 301.f})
    for (const Vec3& want : ways) {
      SCOPED_TRACE("yaw " + std::to_string(yaw) + ", want " + std::to_string(want.x) + " " + std::to_string(want.z));
      const Vec2 a = CreaturePilot::cameraAxes(want, yaw);
      // What the creature's movement makes of the axes (the camera's heading turns them).
      const Quat space = glm::angleAxis(glm::radians(yaw), axis::up);
      const Vec3 pushed = space * axis::forward * a.y + space * axis::right * a.x;
      EXPECT_NEAR(pushed.x, want.x, 1e-4f);
      EXPECT_NEAR(pushed.z, want.z, 1e-4f);
      EXPECT_LE(std::max(std::fabs(a.x), std::fabs(a.y)), 1.f + 1e-5f);
    }
}

TEST(CreaturePilotAxesTest, TankAxesTurnTowardTheWayAndDriveOnlyWhenFacingIt) {
  struct Case {
    const char* what;
    Vec3 facing, want;
    float h, v;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 1}, {0, 0, 1}, 0.f, 1.f},
      {"a little to the right", {0, 0, 1}, {0.17365f, 0, 0.98481f}, 0.4f, 1.f},  // 10 degrees
      {"half left", {0, 0, 1}, {-0.5f, 0, 0.86603f}, -1.f, 1.f},                 // 30 degrees
      {"half right at half speed", {0, 0, 1}, {0.70711f * 0.5f, 0, 0.70711f * 0.5f}, 1.f, 0.5f},
      {"well right at half speed", {0, 0, 1}, {0.5f * 0.5f, 0, -0.86603f * 0.5f}, 1.f, 0.f},  // 150 degrees
      {"two thirds right at half speed", {0, 0, 1}, {0.5f, 0, 0.f}, 1.f, 0.15f},
      {"square to the right: on the spot", {0, 0, 1}, {1, 0, 0}, 1.f, 0.3f},
      {"behind: on the spot", {0, 0, 1}, {0.05f, 0, -1}, 1.f, 0.f},
      {"facing west, going north", {-1, 0, 0}, {0, 0, 1}, 1.f, 0.3f},
      {"nowhere to go", {0, 0, 1}, {0, 0, 0}, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 a = CreaturePilot::tankAxes(c.want, c.facing);
    EXPECT_NEAR(a.x, c.h, 1e-3f);
    EXPECT_NEAR(a.y, c.v, 1e-3f);
  }
}

struct Steering {
  const char* what;
  const char* platform;
  int stored;  // the stored "Steering" choice: 0 camera, 1 tank, -1 the platform's own
};
void PrintTo(const Steering& s, std::ostream* os) { *os << s.what; }

class PilotSteeringTest : public AutoPlayTest, public testing::WithParamInterface<Steering> {
 protected:
  void SetUp() override { setUp(GetParam().platform); }
};

TEST_P(PilotSteeringTest, ItHuntsDownABodyBehindItAndBitesItToDeath) {
  if (GetParam().stored >= 0) engine.prefs().setInt("Steering", GetParam().stored);
  load("BuildLevel1");
  frames(1);
  clearTheLevel();
  const Vec3 start = creatureAt();
  Health& box = boxAt({-5.f, 0.f, -6.f});  // behind and to the left: the creature has to turn
  Ref<Health> keep = &box;
  ASSERT_TRUE(runUntil(40, [&] { return !keep || keep->dead; }));
  ASSERT_TRUE(keep && keep->dead) << "the box is still whole, or gone some other way";
  EXPECT_TRUE(clicked("StartButton"));
  EXPECT_GT(glm::length(creatureAt() - start), 4.f);
  EXPECT_GE(GameManager::Instance->score->score, box.score);
  frames(1);
  EXPECT_NE(player->pilot().target(), keep.get()) << "a dead body is chased no more";
  EXPECT_EQ(engine.log().problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Steerings, PilotSteeringTest,
                         testing::Values(Steering{"camera", "desktop", -1}, Steering{"tank", "desktop", 1},
                                         Steering{"phone", "android", -1}, Steering{"phoneCamera", "ios", 0}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(AutoPlayTest, ItJumpsWhatBlocksItsWayAndGetsToTheBodyBeyond) {
  load("BuildLevel1");
  frames(1);
  clearTheLevel();
  const Vec3 at = creatureAt();
  block({at.x, 0.3f, at.z + 3.f}, {12.f, 0.6f, 0.4f});  // a low wall across the way
  Ref<Health> box = &boxAt({0.f, 0.f, 7.f});
  ASSERT_TRUE(runUntil(40, [&] { return !box || box->dead; }));
  ASSERT_TRUE(box && box->dead) << "the box beyond the wall is still whole, or gone some other way";
  EXPECT_GT(player->pilot().jumps(), 0);
  EXPECT_GT(creatureAt().z, at.z + 3.f) << "over or round the wall";
}

TEST_F(AutoPlayTest, ItKeepsOffTheEdgeOfTheWorldRatherThanChaseABodyAcrossAGap) {
  load("BuildLevel1");
  frames(1);
  clearTheLevel();
  // An island beyond the ground's edge (the ground ends 20 m out), with a box on it.
  block({27.f, -0.5f, 0.f}, {4.f, 1.f, 4.f});
  SceneObject* box = engine.instantiate(*engine.scenes().findTemplate("WoodenBox"), Vec3(27.f, 0.5f, 0.f));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(runUntil(20, [&] { return creatureAt().y < 0.f; })) << "it fell off the world";
  EXPECT_TRUE(engine.log().contains("Autoplay: no ground toward \"Wooden Box\""));
  EXPECT_GT(creatureAt().x, 12.f) << "it went as far as the ground goes";
  EXPECT_TRUE(playing());
}

TEST_F(AutoPlayTest, ThePoisonWaitsForItsUnlockThenIsSpatAtANearBody) {
  load("BuildLevel1");
  frames(1);
  clearTheLevel();
  Ref<Health> box = &boxAt({0.f, 0.f, 3.5f});
  Flame& flame = *creature().getComponent<Flame>();
  ASSERT_TRUE(runUntil(5, [&] { return playing(); }));
  EXPECT_FALSE(runUntil(3, [&] { return flame.isFlaming; })) << "spat before the poison was unlocked";
  flame.SetButtonActive();  // what level 3 does
  EXPECT_TRUE(runUntil(2, [&] { return flame.isFlaming; }));
}

struct Enemy {
  const char* what;
  float distance;  // < 0: no enemy in the level
  bool hides;
};
void PrintTo(const Enemy& e, std::ostream* os) { *os << e.what; }

class PilotInvisibilityTest : public AutoPlayTest, public testing::WithParamInterface<Enemy> {};

TEST_P(PilotInvisibilityTest, ItTurnsInvisibleWhenThePowerIsReadyAndWorthIt) {
  load("BuildLevel1");
  frames(1);
  clearTheLevel();
  if (GetParam().distance >= 0.f) {
    SceneObject& enemy = engine.createObject("Enemy");
    enemy.setTag("Enemy");
    enemy.transform().setPosition(creatureAt() + Vec3(GetParam().distance, 0.f, 0.f));
  }
  ASSERT_TRUE(runUntil(5, [&] { return playing(); }));
  EXPECT_EQ(runUntil(3, [] { return GoInvisible::isInvisible; }), GetParam().hides);
}

INSTANTIATE_TEST_SUITE_P(Enemies, PilotInvisibilityTest,
                         testing::Values(Enemy{"none", -1.f, true}, Enemy{"near", 8.f, true}, Enemy{"far", 40.f, false}),
                         [](const auto& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace hf::test
