// The two courses as the level builds them: places with ground, water, villages, enemies of two kinds
// and more on patrol, critters, rafts, coins, checkpoints, signs and the goal, hundreds of props switched
// by distance; each with its sky, fog and lights, and its enemy multiplier.
#include <gtest/gtest.h>

#include <set>

#include "gameflow/level_setup.h"
#include "gameflow/sign_text.h"
#include "level/course_fixture.h"
#include "level/critters.h"
#include "level/decorations.h"
#include "level/enemy_ai.h"
#include "level/item_activator.h"
#include "level/move_to_points.h"
#include "level/pickups.h"
#include "level/terrain.h"
#include "level/trigger_parent.h"
#include "level/villagers.h"
#include "platform/physics/collider.h"
#include "platform/render/render_components.h"

namespace hf::test {
namespace {

struct Course {
  const char* chosen;  // "CourseSelected"
  const char* root;
  const char* sky;
  bool fog;
  float multiplier;
};
const Course kCourses[] = {{"Level1", "CourseOne", "SkyDay", false, 1.f}, {"Level2", "CourseTwo", "SkyDusk", true, 1.4f}};

class CoursesTest : public CourseTest, public testing::WithParamInterface<Course> {};

TEST_P(CoursesTest, EachCourseIsAPlaceWithEverythingItsPlayNeeds) {
  const Course& c = GetParam();
  loadCourse(c.chosen);
  ASSERT_NE(engine.find(c.root), nullptr);
  EXPECT_EQ(engine.scenes().renderSettings().skyMaterial, c.sky);
  EXPECT_EQ(engine.scenes().renderSettings().fog, c.fog);
  EXPECT_FLOAT_EQ(LoadLevelStuff::enemyMultiplier, c.multiplier);
  EXPECT_EQ(engine.log().problems(), std::vector<std::string>{}) << "a course builds without a complaint";

  // Ground: the height field, drawn in chunks.
  const std::vector<Terrain*> ground = all<Terrain>();
  ASSERT_EQ(ground.size(), 1u);
  EXPECT_GE(ground[0]->chunkCount(), 20);
  // Water the camera knows by its tag, deep enough to drown in.
  int water = 0;
  for (SceneObject* w : engine.findAllWithTag("Water")) {
    const Collider* volume = w->getComponent<Collider>();
    ASSERT_NE(volume, nullptr) << w->path();
    EXPECT_TRUE(volume->isTrigger()) << w->path();
    ++water;
  }
  EXPECT_GE(water, 1);
  EXPECT_GE(all<DeathZone>().size(), 1u);

  // Enemies of two kinds at least, each able to see, reach and walk its path.
  std::set<std::string> kinds;
  for (EnemyAI* e : all<EnemyAI>()) {
    kinds.insert(e->object().getComponent<Health>()->name);
    ASSERT_TRUE(e->sightBounds && e->attackBounds) << e->object().path();
    EXPECT_NE(e->sightBounds->getComponent<TriggerParent>(), nullptr);
    EXPECT_EQ(e->attackBounds->getComponent<TriggerParent>()->tagsToCheck, std::vector<std::string>{"Player"});
    ASSERT_NE(e->moveToPointsScript.get(), nullptr) << e->object().path();
    EXPECT_GE(e->moveToPointsScript->path().size(), 2u) << e->object().path();
    EXPECT_EQ(e->object().tag(), "Enemy");
  }
  EXPECT_GE(all<EnemyAI>().size(), 5u);
  EXPECT_GE(kinds.size(), 2u);

  // Villagers on their rounds, critters' spawners, rafts on waypoints.
  EXPECT_GE(all<Villager>().size(), 3u);
  for (CritterSpawner* s : all<CritterSpawner>()) EXPECT_FALSE(s->critters.empty()) << s->object().path();
  EXPECT_GE(all<CritterSpawner>().size(), 2u);
  int rafts = 0;
  for (SceneObject* r : engine.findAllWithTag("MovingPlatform")) {
    const MoveToPoints* path = r->getComponent<MoveToPoints>();
    ASSERT_NE(path, nullptr) << r->path();
    EXPECT_EQ(path->path().size(), 2u);
    ++rafts;
  }
  EXPECT_GE(rafts, 1);

  // Coins, checkpoints along the way, signs, and the goal at the end sending the player on.
  EXPECT_GE(engine.findAllWithTag("Coin").size(), 12u);
  EXPECT_GE(engine.findAllWithTag("Respawn").size(), 3u);
  const std::vector<Goal*> goals = all<Goal>();
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_GT(goals[0]->transform().position().z, 150.f) << "at the far end";
  EXPECT_GT(goals[0]->nextLevelIndex, 0);
  EXPECT_LT(goals[0]->nextLevelIndex, static_cast<int>(engine.scenes().buildList().size()));
  int signs = 0;
  for (DemoTextFade* s : all<DemoTextFade>()) {
    bool words = false;
    for (const auto& child : s->object().children()) words = words || child->getComponent<TextMesh>();
    EXPECT_TRUE(words) << s->object().path();
    ++signs;
  }
  EXPECT_GE(signs, 5);
  EXPECT_EQ(all<ItemActivator>().size(), 1u);
  EXPECT_EQ(all<GUIManager>().size(), 1u);
}

TEST_P(CoursesTest, HundredsOfPropsAreSwitchedOffFarFromTheCreatureAndOnNearIt) {
  loadCourse(GetParam().chosen);
  SceneObject* holder = engine.find("ItemActivatorObject");
  ASSERT_NE(holder, nullptr);
  ItemActivator& activator = *holder->getComponent<ItemActivator>();
  const std::size_t registered = activator.m_activatorItem.size();
  EXPECT_GE(registered, 300u);
  EXPECT_EQ(all<DisableIfFarAway>().size(), registered);
  startGame(false);
  playerHealth().healthSlider = nullptr;
  run(1);  // a cycle or two
  auto count = [&](bool near) {
    int on = 0, all = 0;
    for (const ActivatorItem& item : activator.m_activatorItem) {
      const bool isNear = glm::distance(at(), item.m_itemPos) < activator.distanceFromPlayer();
      if (isNear != near) continue;
      ++all;
      on += item.m_item->activeSelf();
    }
    return std::make_pair(on, all);
  };
  const auto [farOn, far] = count(false);
  EXPECT_EQ(farOn, 0) << "of " << far << " far props";
  // The creature is taken among the props of a meadow: those round it come on.
  const Vec3 meadow = activator.m_activatorItem[registered / 2].m_itemPos;
  placePlayer(meadow + Vec3(0, 1, 0));
  run(1);
  const auto [nearOn, near] = count(true);
  EXPECT_GT(near, 3);
  EXPECT_EQ(nearOn, near);
  EXPECT_EQ(count(false).first, 0);
}

TEST_P(CoursesTest, ItsEnemiesHitAsHardAsTheCourseSays) {
  const Course& c = GetParam();
  playCourse(c.chosen);
  EnemyAI* enemy = all<EnemyAI>().front();
  enemy->moveToPointsScript = nullptr;
  enemy->chase = false;
  enemy->getComponent<Rigidbody>()->setConstraints(kFreezeAll);
  run(0.5);
  // Into its reach, hanging there.
  placePlayer(enemy->attackBounds->transform().position());
  playerBody().setConstraints(kFreezeAll);
  playerHealth().currentHealth = 1.f;
  run(0.3);
  EXPECT_NEAR(playerHealth().currentHealth, 1.f - enemy->attackDmg * c.multiplier, 1e-4f) << enemy->object().path();
}

TEST_P(CoursesTest, TheGoalsWordsStandInOnePlaneOneAboveTheOtherSoTheyNeverOverlap) {
  loadCourse(GetParam().chosen);
  const std::vector<Goal*> goals = all<Goal>();
  ASSERT_FALSE(goals.empty());
  for (const Goal* g : goals) {
    const SceneObject* gate = g->object().parent();
    ASSERT_NE(gate, nullptr);
    const std::vector<TextMesh*> words = gate->getComponentsInChildren<TextMesh>(true);
    ASSERT_EQ(words.size(), 2u) << "\"GOAL!\" and the cheer";
    // In the gate's own frame: the same depth, and the lines' heights (4 x the character size) apart.
    const Mat4 toGate = glm::inverse(gate->transform().localToWorld());
    const Vec3 a = Vec3(toGate * Vec4(words[0]->transform().position(), 1.f));
    const Vec3 b = Vec3(toGate * Vec4(words[1]->transform().position(), 1.f));
    EXPECT_NEAR(a.z, b.z, 1e-3f) << "one plane";
    const float halves = 2.f * (words[0]->characterSize + words[1]->characterSize);
    EXPECT_GT(std::fabs(a.y - b.y), halves) << "\"" << words[0]->text << "\" and \"" << words[1]->text << "\" overlap";
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, CoursesTest, testing::ValuesIn(kCourses), [](const auto& p) { return std::string(p.param.root); });

TEST_F(CourseTest, CourseTwoHasLanternsThatFlickerAndCourseOneAWindmillThatTurns) {
  loadCourse("");
  int flickering = 0;
  for (LightFlicker* f : all<LightFlicker>()) flickering += f->getComponent<Light>() != nullptr;
  EXPECT_GE(flickering, 8);
  loadCourse("Level1");
  EXPECT_GE(all<Rotate>().size(), 1u);
  EXPECT_GE(all<csRotate>().size(), 1u);
  EXPECT_GE(all<INF_ContinuousRotation>().size(), 1u);
}

}  // namespace
}  // namespace hf::test
