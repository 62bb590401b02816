// Critters: a walk of about a second, a pause of about a second, death of old age with its clip and
// removal, a bite that freezes it, walking without pauses, a walk without clips; the spawner.
#include <gtest/gtest.h>

#include "level/critters.h"
#include "level/level_objects_fixture.h"
#include "platform/anim/animation.h"

namespace hf::test {
namespace {

// Spawns critters from JSON and follows them in small steps of engine time, reading their state,
// drawn lengths, clip weights and position. A test calls spawn() before it uses behavior() or
// anim(), since both go through the critter pointer it fills. The default text gives a critter
// clips, health and behaviour, and tests that need less pass their own. The spawner test registers
// the same default text as a template and lets the spawner create the critters.
constexpr const char* kCritter = R"({"name": "Bunny", "components": [
  {"type": "Animation", "preset": "critter", "defaultClip": "idle"},
  {"type": "AudioSource", "playOnAwake": false},
  {"type": "Health", "takeImpactDmg": true, "currentHealth": 0.2, "startHealth": 0.2, "name": "Bunny", "score": 15},
  {"type": "CritterBehavior", "moveAnims": ["walk"], "idleAnims": ["idle"], "deathAnims": ["death"]}],
 "children": [{"name": "Body"}, {"name": "Head"}, {"name": "Tail"}]})";

class CritterTest : public LevelObjectsTest {
 protected:
  // Null until spawn(). It does not notice the object's removal, so a test that outlives its
  // critter must hold a Ref.
  SceneObject* critter = nullptr;
  CritterBehavior& behavior() { return *critter->getComponent<CritterBehavior>(); }
  Animation& anim() { return *critter->getComponent<Animation>(); }
  void spawn(const std::string& json = kCritter) { critter = &make("Bunny", json, {0, 0, 20}); }
  // Seconds until the state changes from what it is now (at most `limit`).
  double timeInState(double limit = 30) {
    // Steps one at a time, so the result is exact to about one step. At the limit it returns
    // without failing, so callers check the state they expect next.
    const int was = behavior().state();
    const double from = engine.time().time();
    while (behavior().state() == was && engine.time().time() - from < limit) steps(1);
    return engine.time().time() - from;
  }
};

TEST_F(CritterTest, WithTheDefaultsItWalksAboutASecondPausesAboutASecondAndDiesAtTen) {
  spawn();
  steps(1);
  ASSERT_EQ(behavior().state(), CritterBehavior::Walking);
  EXPECT_GE(behavior().walkLength(), 0.8f);
  EXPECT_LE(behavior().walkLength(), 1.2f);
  ASSERT_NE(anim().state("walk"), nullptr);
  EXPECT_EQ(anim().state("walk")->targetWeight, 1.f) << "its walk clip";
  const Vec3 from = critter->transform().position();
  const double walk = timeInState();
  // The length is drawn between 0.8 and 1.2 s; the extra 0.05 on each side allows for the step
  // already taken and for measuring in whole steps.
  EXPECT_GE(walk, 0.75);
  EXPECT_LE(walk, 1.25);
  EXPECT_GT(glm::length(critter->transform().position() - from), 0.6f) << "it walked on at 1 a second";
  ASSERT_EQ(behavior().state(), CritterBehavior::Pausing);
  EXPECT_GE(behavior().pauseLength(), 0.8f);
  EXPECT_LE(behavior().pauseLength(), 1.2f);
  const double pause = timeInState();
  EXPECT_NEAR(pause, behavior().pauseLength(), 0.05);
  EXPECT_EQ(behavior().state(), CritterBehavior::Walking);

  // Ten seconds after it came: the death clip, and a second later it is gone.
  run(10.0 - engine.time().time() + 0.1);
  // The run above ends at 10.1 s on the clock whatever the walk and pause took: with 2.0 s gone it
  // lasts 8.1 s.
  EXPECT_EQ(behavior().state(), CritterBehavior::Dying);
  EXPECT_EQ(anim().state("death")->targetWeight, 1.f);
  const Vec3 dying = critter->transform().position();
  // The Ref turns false once the object is destroyed, which the plain pointer cannot show. The
  // checks fall about 0.6 and 1.2 s into dying, either side of the removal.
  Ref<SceneObject> ref(critter);
  run(0.5);
  EXPECT_EQ(critter->transform().position(), dying) << "it walks no more";
  run(0.6);
  EXPECT_FALSE(ref) << "removed a second after it began to die";
}

TEST_F(CritterTest, ABittenCritterStopsWalkingTurningAndAgeingAtOnce) {
  spawn();
  run(1.2);  // past its first second, when bites count
  Health& h = *critter->getComponent<Health>();
  const float life = behavior().lifeTime;
  h.TakeHitFromCharController(false);  // 0.4 x 1.2 takes its 0.2
  ASSERT_TRUE(h.dead);
  const Vec3 at = critter->transform().position();
  const Quat facing = critter->transform().rotation();
  const int state = behavior().state();
  // Longer than the ten-second life, so a critter still ageing would have begun to die and been
  // removed by now.
  run(12);
  EXPECT_EQ(critter->transform().position(), at);
  EXPECT_EQ(critter->transform().rotation(), facing);
  EXPECT_FLOAT_EQ(behavior().lifeTime, life);
  EXPECT_EQ(behavior().state(), state);
}

TEST_F(CritterTest, WithoutPausesItWalksOnChoosingNewTurnsEveryOneAndAHalfToTwoAndAHalfSeconds) {
  // The behaviour alone, without animation or health. A life of 60 keeps old age from ending the
  // walk during the 1,000 steps.
  spawn(R"({"name": "Bunny", "components": [{"type": "CritterBehavior", "idles": false, "lifeTime": 60}]})");
  std::vector<float> intervals;
  float last = -1.f;
  for (int i = 0; i < 50 * 20; ++i) {
    steps(1);
    ASSERT_EQ(behavior().state(), CritterBehavior::Walking);
    // Records an interval whenever the value differs from the last one seen; starting from -1
    // makes the first count as well.
    if (behavior().turnInterval() != last) intervals.push_back(last = behavior().turnInterval());
  }
  ASSERT_GE(intervals.size(), 5u);
  for (float t : intervals) {
    EXPECT_GE(t, 1.5f);
    EXPECT_LE(t, 2.5f);
  }
  EXPECT_LE(std::abs(behavior().turnAim()), 30.f);
}

TEST_F(CritterTest, AWalkWithoutClipsLastsOneSecondAndPlaysNone) {
  spawn(R"({"name": "Bunny", "components": [{"type": "Animation", "preset": "critter", "defaultClip": "idle"},
                                            {"type": "CritterBehavior", "moveTimeRnd": 0.5}]})");
  steps(1);
  // moveTimeRnd would spread the length, but with no walk clips listed it stays exactly 1.
  EXPECT_FLOAT_EQ(behavior().walkLength(), 1.f);
  // The clip may have no state at all, which counts as a weight of 0.
  EXPECT_EQ(anim().state("walk") ? anim().state("walk")->targetWeight : 0.f, 0.f);
  const double walk = timeInState();
  EXPECT_NEAR(walk, 1.0, 0.05);
}

TEST_F(CritterTest, TheSpawnerReleasesCrittersOfItsKindsUpToItsCount) {
  std::string error;
  const Template* bunny = engine.scenes().addTemplateText("Bunny", kCritter, error);
  ASSERT_TRUE(bunny) << error;
  SceneObject& nest = engine.createObject("Nest");
  nest.transform().setPosition({10, 0, 10});
  // Kept inactive while its fields are set, so that it starts with these values and its release
  // clock begins on activation.
  nest.setActive(false);
  CritterSpawner& spawner = *nest.addComponent<CritterSpawner>();
  spawner.critters = {bunny};
  spawner.firstRelease = 0.5f;
  spawner.releaseEvery = 1.f;
  spawner.maxAlive = 3;
  spawner.radius = 2.f;
  nest.setActive(true);
  run(0.45);
  EXPECT_EQ(spawner.alive(), 0);
  run(0.1);
  EXPECT_EQ(spawner.alive(), 1);
  // Releases at 0.5, 1.5 and 2.5 s fill the count of 3, and the rest of the run shows that it
  // holds.
  run(5);
  EXPECT_EQ(spawner.alive(), 3) << "no more than its count";
  for (SceneObject* o : engine.findAllWithTag("Untagged")) {
    if (o->name() != "Bunny") continue;
    // Released within 2 of the nest, and at 1 a second the oldest has walked about 5 by now, under
    // the 6 allowed.
    EXPECT_LE(glm::length(o->transform().position() - Vec3(10, 0, 10)), 2.f + 6.f) << "released near, walked a little";
  }
  // They die of age (10 s) and are replaced.
  run(12);
  // At about 17.5 s the first three, out since 2.5 s or earlier, are past their ten seconds, so
  // these are replacements.
  EXPECT_EQ(spawner.alive(), 3);
}

}  // namespace
}  // namespace hf::test
