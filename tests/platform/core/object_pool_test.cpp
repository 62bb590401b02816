// Object pools: hand-outs and returns fire enable and disable, copies are reused, limits hold.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/object_pool.h"
#include "probe.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

// Builds a SpawnPool from scene text, hands out and takes back copies of the "Spark" template, and
// counts the hooks that their Probes log. SetUp registers the types and adds the template before
// loading the scene that names them. Loading already makes the two preloaded copies, so the
// journal is cleared last and each test counts from zero.
class ObjectPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    journal().clear();
    TypeRegistry::global().add<Probe>();
    TypeRegistry::global().add<SpawnPool>();
    std::string error;
    ASSERT_TRUE(engine.scenes().addTemplateText("Spark", R"({"name": "Spark", "components": [{"type": "Probe", "tagName": "spark"}]})", error));
    engine.scenes().addSceneText("S", R"({"objects": [{"name": "Pools", "components": [
      {"type": "SpawnPool", "poolName": "Shapes", "templates": ["Spark"], "preload": 2, "limit": 3}]}]})");
    ASSERT_TRUE(engine.scenes().loadNow("S"));
    pool = SpawnPool::find(engine, "Shapes");
    ASSERT_NE(pool, nullptr);
    journal().clear();
  }
  // Counts without emptying the journal, so totals grow through a test: the second hand-out brings
  // "spark.enable" to 2.
  int count(const std::string& what) { return static_cast<int>(std::count(journal().begin(), journal().end(), what)); }
  SpawnPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, HandOutAndReturnFireEnableAndDisableAndReuseCopies) {
  EXPECT_EQ(pool->idleCount(), 2);
  SceneObject* a = pool->spawn("Spark", {1, 2, 3}, Quat(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(count("spark.enable"), 1);
  EXPECT_EQ(count("spark.awake"), 0);  // preloaded copies awoke when they were made, not now
  EXPECT_TRUE(pool->despawn(*a));
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_EQ(count("spark.disable"), 1);
  SceneObject* b = pool->spawn("", {0, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_EQ(b, a);  // the idle copy comes back first
  EXPECT_EQ(count("spark.enable"), 2);
}

TEST_F(ObjectPoolTest, LimitsUnknownTemplatesAndForeignObjectsAreRefused) {
  // The first two come from the preload and the third is made on demand; the fourth request meets
  // the limit of 3 and gets null.
  for (int i = 0; i < 3; ++i) EXPECT_NE(pool->spawn("Spark", {}, Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(pool->spawn("Spark", {}, Quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(pool->spawnedCount(), 3);
  EXPECT_EQ(pool->spawn("Boulder", {}, Quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(engine.log().contains("has no template \"Boulder\""));
  SceneObject& stranger = engine.createObject("Stranger");
  EXPECT_FALSE(pool->despawn(stranger));
}

TEST_F(ObjectPoolTest, DelayedReturnWaitsScaledTime) {
  SceneObject* a = pool->spawn("Spark", {}, Quat(1, 0, 0, 0));
  pool->despawn(*a, 1.f);
  // 0.9 s is short of the 1 s delay; with 0.2 s more, 1.1 s have passed and the copy is back and
  // inactive.
  run(0.9);
  EXPECT_TRUE(pool->isSpawned(*a));
  run(0.2);
  EXPECT_FALSE(pool->isSpawned(*a));
  EXPECT_FALSE(a->activeInHierarchy());
}

}  // namespace
}  // namespace hf::test
