// Activation by distance: props within 10 of the creature are on and the rest off, judged by where
// they stood when they registered; a slow cycle of two waits; a destroyed prop is dropped.
#include <gtest/gtest.h>

#include "level/item_activator.h"
#include "level/level_objects_fixture.h"

namespace hf::test {
namespace {

class ActivationTest : public LevelObjectsTest {
 protected:
  ItemActivator* activator = nullptr;
  void SetUp() override {
    LevelObjectsTest::SetUp();
    placePlayer({0, 0.6f, 0});
    playerBody().setConstraints(kFreezeAll);
    SceneObject& o = engine.createObject("ItemActivatorObject");
    activator = o.addComponent<ItemActivator>();
    activator->timer = 0.5f;
  }
  SceneObject& prop(const std::string& name, const Vec3& at) {
    return make(name, R"({"name": ")" + name + R"(", "components": [{"type": "MeshRenderer"}, {"type": "DisableIfFarAway"}]})", at);
  }
};

TEST_F(ActivationTest, PropsWithinTenOfTheCreatureAreOnAndTheOthersOff) {
  struct Case {
    const char* name;
    Vec3 at;
    bool on;
  } cases[] = {{"near", {0, 0.6f, 5}, true},
               {"just within", {0, 0.6f, 9.99f}, true},
               {"exactly ten", {0, 0.6f, 10}, false},
               {"far", {30, 0.6f, 0}, false}};
  std::vector<SceneObject*> props;
  for (const Case& c : cases) props.push_back(&prop(c.name, c.at));
  steps(2);
  EXPECT_EQ(activator->m_activatorItem.size(), 4u);
  EXPECT_EQ(activator->m_player.get(), player);
  for (std::size_t i = 0; i < props.size(); ++i) EXPECT_EQ(props[i]->activeSelf(), cases[i].on) << cases[i].name;

  // The creature walks over to the far one: it is switched on within a cycle (two waits of 0.5 s)
  // and the near ones off.
  placePlayer({28, 0.6f, 0});
  steps(1);
  EXPECT_FALSE(props[3]->activeSelf()) << "not before the cycle comes round";
  run(1.05);
  EXPECT_TRUE(props[3]->activeSelf());
  EXPECT_FALSE(props[0]->activeSelf());
}

TEST_F(ActivationTest, APushedPropIsJudgedByWhereItRegistered) {
  SceneObject& box = prop("Box", {0, 0.6f, 8});
  steps(2);
  ASSERT_TRUE(box.activeSelf());
  box.transform().setPosition({0, 0.6f, 40});  // pushed far away
  run(1.1);
  EXPECT_TRUE(box.activeSelf());
  placePlayer({0, 0.6f, 38});
  run(1.1);
  EXPECT_FALSE(box.activeSelf()) << "it stood at 8 when it registered";
}

TEST_F(ActivationTest, ADestroyedPropIsDroppedOneTimerAfterThePassThatFoundItGone) {
  SceneObject& a = prop("A", {0, 0.6f, 3});
  prop("B", {0, 0.6f, 4});
  steps(2);  // the first pass has run
  ASSERT_EQ(activator->m_activatorItem.size(), 2u);
  engine.destroy(a);
  run(1.0);  // the next pass (a second after the first) finds it gone
  EXPECT_EQ(activator->m_activatorItem.size(), 2u);
  run(0.45);
  EXPECT_EQ(activator->m_activatorItem.size(), 2u);
  run(0.1);  // half a second after that pass
  EXPECT_EQ(activator->m_activatorItem.size(), 1u);
}

TEST_F(ActivationTest, WithNoWaitANewPassRunsEveryCoupleOfFrames) {
  activator->timer = 0.f;
  SceneObject& p = prop("P", {0, 0.6f, 5});
  steps(2);
  ASSERT_TRUE(p.activeSelf());
  placePlayer({0, 0.6f, 30});
  steps(4);
  EXPECT_FALSE(p.activeSelf());
  placePlayer({0, 0.6f, 0});
  steps(4);
  EXPECT_TRUE(p.activeSelf());
}

}  // namespace
}  // namespace hf::test
