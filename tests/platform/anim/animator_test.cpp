// Animator parameters and its small state machine driving the clips of the same object.
#include <gtest/gtest.h>

#include "platform/anim/anim_types.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

// Checks Animator in two stages: first as a plain store of named parameters, then as a state
// machine loaded from scene text. In the second stage a test sets parameters and runs frames. The
// animator answers by changing state, and the Animation on the same object shows the result in its
// playing clips, speeds and weights. A parameter has no visible effect until a frame has run, so
// each change is followed by frames() before its result is checked.
TEST(AnimatorParamsTest, ParametersOfEachKindReadBackWhatWasSet) {
  Engine engine;
  Animator* a = engine.createObject("Enemy").addComponent<Animator>();
  a->setBool("Moving", true);
  a->setFloat("DistanceToTarget", 2.5f);
  a->setInteger("Stage", 3);
  a->setFloat("YVelocity", -1.25f);
  EXPECT_TRUE(a->getBool("Moving"));
  EXPECT_FLOAT_EQ(a->getFloat("DistanceToTarget"), 2.5f);
  EXPECT_EQ(a->getInteger("Stage"), 3);
  EXPECT_FLOAT_EQ(a->getFloat("YVelocity"), -1.25f);
  a->setBool("Moving", false);
  EXPECT_FALSE(a->getBool("Moving"));
  EXPECT_EQ(a->parameterType("Moving"), AnimatorParamType::Bool);
  EXPECT_EQ(a->parameterType("Stage"), AnimatorParamType::Int);
  // Unknown names read as their zero, without being made.
  EXPECT_FALSE(a->getBool("Grounded"));
  EXPECT_FLOAT_EQ(a->getFloat("Nothing"), 0.f);
  EXPECT_FALSE(a->hasParameter("Grounded"));
  // A trigger is read through getBool. With no state machine to use it up, it stays set until
  // resetTrigger.
  a->setTrigger("Attack");
  EXPECT_TRUE(a->getBool("Attack"));
  a->resetTrigger("Attack");
  EXPECT_FALSE(a->getBool("Attack"));
  // A NaN is not kept: it reads back as 0, so later comparisons on the parameter see an ordinary
  // number.
  a->setFloat("Bad", std::nanf(""));
  EXPECT_FLOAT_EQ(a->getFloat("Bad"), 0.f);
}

class AnimatorMachineTest : public EngineTest {
 protected:
  Animation* anim = nullptr;
  Animator* animator = nullptr;
  void SetUp() override {
    // The scene text names its components by type, so the types have to be registered before the
    // level loads.
    registerAnimTypes();
    engine.scenes().addSceneText("Level", R"({"objects": [{"name": "Enemy", "components": [
        {"type": "Animation", "preset": "person"},
        {"type": "Animator", "entryState": "Idle",
         "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk", "speed": 1.5},
                    {"name": "Attack", "clip": "attack"}],
         "transitions": [
           {"from": "Idle", "to": "Walk", "fade": 0.2, "conditions": [{"parameter": "Moving"}]},
           {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Moving", "is": "false"}]},
           {"from": "Any", "to": "Attack", "fade": 0, "conditions": [{"parameter": "Hit"}]},
           {"from": "Attack", "to": "Idle", "conditions": [{"parameter": "Distance", "is": ">", "value": 3}]}]}]}]})");
    std::string error;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with the two
    // pointers still null.
    ASSERT_TRUE(engine.scenes().loadNow("Level", &error)) << error;
    anim = engine.find("Enemy")->getComponent<Animation>();
    animator = engine.find("Enemy")->getComponent<Animator>();
    frames(1);
  }
};

TEST_F(AnimatorMachineTest, StartsInItsEntryStateAndFollowsTheParameters) {
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_TRUE(anim->isPlaying("idle"));
  animator->setBool("Moving", true);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Walk");
  EXPECT_TRUE(anim->isPlaying("walk"));
  EXPECT_FLOAT_EQ(anim->speed("walk"), 1.5f);
  // The 0.2 s fade has begun but one frame does not finish it. The ten frames that follow do, and
  // only then has "idle" stopped.
  EXPECT_LT(anim->weight("walk"), 1.f) << "cross-fading in";
  frames(10);
  EXPECT_FLOAT_EQ(anim->weight("walk"), 1.f);
  EXPECT_FALSE(anim->isPlaying("idle"));
  animator->setBool("Moving", false);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorMachineTest, ATriggerFiresOneTransitionAndIsUsedUp) {
  animator->setTrigger("Hit");
  frames(1);
  EXPECT_EQ(animator->currentState(), "Attack");
  // Taking the transition clears the trigger. Left set, it would still meet the condition of the
  // "Any" transition.
  EXPECT_FALSE(animator->getBool("Hit"));
  EXPECT_FLOAT_EQ(anim->weight("attack"), 1.f) << "no fade";
  // The way out of Attack needs Distance > 3: 2 holds the state over two frames, 4 releases it in
  // one.
  animator->setFloat("Distance", 2.f);
  frames(2);
  EXPECT_EQ(animator->currentState(), "Attack");
  animator->setFloat("Distance", 4.f);
  frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
}

}  // namespace
}  // namespace hf::test
