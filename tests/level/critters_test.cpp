// Critters: a walk of about a second, a pause of about a second, death of old age with its clip and
// removal, a bite that freezes it, walking without pauses, a walk without clips; the spawner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/critters.h"
#include "level/level_objects_fixture.h"
#include "platform/anim/animation.h"

namespace hf::test {
namespace {

// The one critter that several tests share. Its 0.2 of health falls to a single bite. It sets no
// `lifeTime`, so the default of ten seconds applies. `moveAnims`, `idleAnims` and `deathAnims`
// name clips of the "critter" preset, which the tests look up by the same names.
constexpr const char* kCritter = R"({"name": "Bunny", "components": [
  {"type": "Animation", "preset": "critter", "defaultClip": "idle"},
  {"type": "AudioSource", "playOnAwake": false},
  {"type": "Health", "takeImpactDmg": true, "currentHealth": 0.2, "startHealth": 0.2, "name": "Bunny", "score": 15},
  {"type": "CritterBehavior", "moveAnims": ["walk"], "idleAnims": ["idle"], "deathAnims": ["death"]}],
 "children": [{"name": "Body"}, {"name": "Head"}, {"name": "Tail"}]})";

// `critter` is null until `spawn()` runs, and `behavior()` and `anim()` dereference it unchecked,
// so a test spawns first. The pointer is not cleared when the critter is removed.
class CritterTest : public LevelObjectsTest {
 protected:
  SceneObject* critter = nullptr;
  CritterBehavior& behavior() { return *critter->getComponent<CritterBehavior>(); }
  Animation& anim() { return *critter->getComponent<Animation>(); }
  void spawn(const std::string& json = kCritter) { critter = &make("Bunny", json, {0, 0, 20}); }
  // Seconds until the state changes from what it is now (at most `limit`).
  double timeInState(double limit = 30) {
    // The state is compared after each single step, so the result is a whole number of steps. A
    // state that never changes gives roughly `limit` instead of failing here; the caller's own
    // upper bound has to catch that.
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
  // The margin of 0.05 on either side of 0.8 to 1.2 covers the step already taken before timing
  // began and the rounding to whole steps.
  EXPECT_GE(walk, 0.75);
  EXPECT_LE(walk, 1.25);
  // At 1 a second even the shortest accepted walk, 0.75 s, covers 0.75 along its track; 0.6 leaves
  // room for a track that bends.
  EXPECT_GT(glm::length(critter->transform().position() - from), 0.6f) << "it walked on at 1 a second";
  ASSERT_EQ(behavior().state(), CritterBehavior::Pausing);
  EXPECT_GE(behavior().pauseLength(), 0.8f);
  EXPECT_LE(behavior().pauseLength(), 1.2f);
  const double pause = timeInState();
  EXPECT_NEAR(pause, behavior().pauseLength(), 0.05);
  EXPECT_EQ(behavior().state(), CritterBehavior::Walking);

  // Ten seconds after it came: the death clip, and a second later it is gone.
  run(10.0 - engine.time().time() + 0.1);
  EXPECT_EQ(behavior().state(), CritterBehavior::Dying);
  EXPECT_EQ(anim().state("death")->targetWeight, 1.f);
  const Vec3 dying = critter->transform().position();
  // The raw pointer cannot tell that its object is gone, so a `Ref` is taken while the critter
  // still exists.
  Ref<SceneObject> ref(critter);
  run(0.5);
  EXPECT_EQ(critter->transform().position(), dying) << "it walks no more";
  // Dying began at about 10 s. The check above falls at about 10.6, before the removal, and this
  // wait ends at about 11.2, after it.
  run(0.6);
  EXPECT_FALSE(ref) << "removed a second after it began to die";
}

TEST_F(CritterTest, ABittenCritterStopsWalkingTurningAndAgeingAtOnce) {
  spawn();
  run(1.2);  // past its first second, when bites count
  Health& h = *critter->getComponent<Health>();
  // Read before the bite, so that ageing after it would show as a difference.
  const float life = behavior().lifeTime;
  h.TakeHitFromCharController(false);  // 0.4 x 1.2 takes its 0.2
  ASSERT_TRUE(h.dead);
  const Vec3 at = critter->transform().position();
  const Quat facing = critter->transform().rotation();
  const int state = behavior().state();
  // Longer than the default life of ten seconds: a critter still ageing would have changed its
  // state by the end.
  run(12);
  EXPECT_EQ(critter->transform().position(), at);
  EXPECT_EQ(critter->transform().rotation(), facing);
  EXPECT_FLOAT_EQ(behavior().lifeTime, life);
  EXPECT_EQ(behavior().state(), state);
}

TEST_F(CritterTest, WithoutPausesItWalksOnChoosingNewTurnsEveryOneAndAHalfToTwoAndAHalfSeconds) {
  // A life of 60 s keeps old age out of the run. There is no Animation, AudioSource or Health
  // here, so the behaviour has to manage without them.
  spawn(R"({"name": "Bunny", "components": [{"type": "CritterBehavior", "idles": false, "lifeTime": 60}]})");
  std::vector<float> intervals;
  // No interval can be negative, so the first one always counts as new.
  float last = -1.f;
  for (int i = 0; i < 50 * 20; ++i) {
    steps(1);
    ASSERT_EQ(behavior().state(), CritterBehavior::Walking);
    if (behavior().turnInterval() != last) intervals.push_back(last = behavior().turnInterval());
  }
  // At 50 steps a second the loop lasts 20 s, which holds at least eight intervals of 2.5 s; five
  // leaves a margin.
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
  // `moveTimeRnd` of 0.5 would spread the length, but with no `moveAnims` the walk is exactly one
  // second.
  EXPECT_FLOAT_EQ(behavior().walkLength(), 1.f);
  // The clip's state may be absent or present with no weight; both mean that it is not playing.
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
  // Switched off while the fields are filled in, so the spawner starts with these values and its
  // first release is timed from `setActive(true)`.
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
  // At one release a second, five more seconds would bring more than three critters if the count
  // did not hold.
  run(5);
  EXPECT_EQ(spawner.alive(), 3) << "no more than its count";
  for (SceneObject* o : engine.findAllWithTag("Untagged")) {
    if (o->name() != "Bunny") continue;
    // The radius of 2 plus 6 of walking: the oldest critter has been out about 5 s at 1 a second.
    EXPECT_LE(glm::length(o->transform().position() - Vec3(10, 0, 10)), 2.f + 6.f) << "released near, walked a little";
  }
  // They die of age (10 s) and are replaced.
  run(12);
  EXPECT_EQ(spawner.alive(), 3);
}

// A kind that holds a spawner releasing it again, directly or by way of another kind or of a whole
// course copied inside it, would copy itself without end; a spawner of such kinds releases nothing.
TEST_F(CritterTest, ASpawnerWhoseCrittersWouldReleaseThemAgainIsRefusedWithOneLine) {
  const auto spawnerOf = [](const char* name, const char* releases, const char* more = "") {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "CritterSpawner", "critters": [")" + releases +
           R"("], "firstRelease": 0.1, "releaseEvery": 0.1, "maxAlive": 50}])" + more + "}";
  };
  struct Case {
    const char* what;
    // A template may name one that is added after it, as "Hutch" names "Burrow", so adding must
    // not require the kinds to exist yet.
    std::vector<std::pair<const char*, std::string>> templates;  // the last one's kinds are the spawner's
    // The chain lists releases only: "Meadow" is copied inside "Field", not released, so it does
    // not appear.
    const char* chain;
  };
  const std::vector<Case> cases = {
      {"itself", {{"Warren", spawnerOf("Warren", "Warren")}}, R"("Warren" > "Warren")"},
      {"by way of another", {{"Hutch", spawnerOf("Hutch", "Burrow")}, {"Burrow", spawnerOf("Burrow", "Hutch")}},
       R"("Burrow" > "Hutch" > "Burrow")"},
      {"a course inside it",
       {{"Meadow", R"({"name": "Meadow", "children": [{"name": "Den", "components": [{"type": "CritterSpawner", "critters": ["Field"]}]}]})"},
        {"Field", R"({"name": "Field", "children": [{"template": "Meadow"}]})"}},
       R"("Field" > "Field")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lines from the case before must not satisfy this one's checks.
    engine.log().clear();
    std::string error;
    const Template* last = nullptr;
    for (const auto& [name, json] : c.templates) ASSERT_TRUE(last = engine.scenes().addTemplateText(name, json, error)) << error;
    SceneObject& nest = engine.createObject(std::string("Nest ") + c.what);
    nest.setActive(false);
    CritterSpawner& spawner = *nest.addComponent<CritterSpawner>();
    spawner.critters = {last};
    spawner.firstRelease = 0.1f;
    spawner.releaseEvery = 0.1f;
    spawner.maxAlive = 50;
    nest.setActive(true);
    // Time for almost thirty releases, below `maxAlive` of 50, so a count of zero comes from the
    // refusal and not from a limit.
    run(3);
    EXPECT_TRUE(spawner.refused());
    EXPECT_EQ(spawner.alive(), 0);
    EXPECT_EQ(CritterSpawner::liveObjects(), 0);
    EXPECT_TRUE(engine.log().contains("CritterSpawner on \"Nest " + std::string(c.what) + "\" releases nothing"));
    EXPECT_TRUE(engine.log().contains(c.chain)) << c.chain;
    engine.destroyImmediate(nest);
  }
}

// However a level is made, the critters alive at once have a bound: past it a spawner waits, and says
// so once.
TEST_F(CritterTest, TheObjectsOfLiveCrittersHaveABoundAcrossEverySpawnerAndItIsSaidOnce) {
  std::string error;
  std::string children;
  // With the root, 999 children make 1000 objects per armadillo.
  for (int i = 0; i < 999; ++i) children += std::string(i ? "," : "") + R"({"name": "Scale"})";
  const Template* heavy = engine.scenes().addTemplateText("Armadillo", R"({"name": "Armadillo", "children": [)" + children + "]}", error);
  ASSERT_TRUE(heavy) << error;
  std::vector<CritterSpawner*> spawners;
  for (int i = 0; i < 3; ++i) {
    SceneObject& nest = engine.createObject("Nest " + std::to_string(i));
    nest.setActive(false);
    CritterSpawner& s = *nest.addComponent<CritterSpawner>();
    s.critters = {heavy};
    s.firstRelease = 0.1f;
    s.releaseEvery = 0.1f;
    // Far above what is reached, so only the shared bound can stop these spawners. The armadillos
    // have no CritterBehavior and do not die of age, so the total stays put.
    s.maxAlive = 1000;
    nest.setActive(true);
    spawners.push_back(&s);
  }
  run(5);
  EXPECT_EQ(CritterSpawner::liveObjects(), 20000);  // twenty armadillos of a thousand objects each
  int alive = 0;
  for (const CritterSpawner* s : spawners) alive += s->alive();
  // Only the sum is checked; how the twenty are shared among the three spawners is left open.
  EXPECT_EQ(alive, 20);
  int warnings = 0;
  // Matching lines are counted because `contains` would not notice a repeated warning.
  for (const std::string& line : engine.log().lines()) warnings += line.find("objects of critters are alive") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace hf::test
