// Level setup from the menu's choices: the course (scenery, sky, fog, enemy factor) and the creature.
#include <gtest/gtest.h>

#include "gameflow/level_fixture.h"
#include "gameflow/level_setup.h"
#include "settings/xp_settings.h"

namespace hf::test {
namespace {

// Stores a choice in the preferences, or sets XPSettings.currentBike, and checks what becomes
// active. The choices take effect while the level loads, so each case writes its preference first
// and then loads the level again. Names are matched exactly, including case, and an unknown course
// falls back to the second one.
class LevelSetupTest : public LevelTest {
 protected:
  bool has(const std::string& name) { return engine.find(name) != nullptr; }
};

TEST_F(LevelSetupTest, TheStoredCourseChoosesSceneryFogSkyAndEnemyFactor) {
  struct Case {
    const char* stored;  // null: never chosen
    bool courseOne;
  } cases[] = {{nullptr, false}, {"Level1", true}, {"level1", false}, {"Level2", false}, {"", false}};
  for (const Case& c : cases) {
    // Cleared first, so the null case really has no key and does not inherit the previous case's
    // value.
    engine.prefs().deleteKey("CourseSelected");
    if (c.stored) engine.prefs().setString("CourseSelected", c.stored);
    // Neither course uses 7, so a load that left this static untouched would be noticed.
    LoadLevelStuff::enemyMultiplier = 7.f;
    loadLevel();
    const std::string what = c.stored ? c.stored : "(none)";
    EXPECT_FLOAT_EQ(LoadLevelStuff::enemyMultiplier, c.courseOne ? 1.f : 1.4f) << what;
    EXPECT_EQ(engine.scenes().renderSettings().fog, !c.courseOne) << what;
    EXPECT_EQ(engine.scenes().renderSettings().skyMaterial, c.courseOne ? "SkyDay" : "SkyDusk") << what;
    EXPECT_EQ(has("CourseOne"), c.courseOne) << what;
    EXPECT_EQ(has("CourseTwo"), !c.courseOne) << what;
  }
}

TEST_F(LevelSetupTest, TheStoredCreatureChoiceActivatesOnlyItsModel) {
  // UVX stays active in every case: "Rex" adds a second model beside it, and "rex" matches none.
  struct Case {
    const char* stored;
    bool uvx, rex;
  } cases[] = {{"Rex", true, true}, {"Spike", true, false}, {"rex", true, false}};
  // LoadNewBike has already switched on the default creature "UVX" by XPSettings.currentBike.
  for (const Case& c : cases) {
    engine.prefs().setString("PlayerSelected", c.stored);
    loadLevel();
    EXPECT_EQ(has("Player/Models/UVX"), c.uvx) << c.stored;
    EXPECT_EQ(has("Player/Models/Rex"), c.rex) << c.stored;
  }
}

TEST_F(LevelSetupTest, LoadNewBikeActivatesByNameAndACrashBikeStopsAtTheFirst) {
  registerTypesForLevels();
  for (bool crash : {false, true}) {
    SceneObject& a = engine.createObject("Raptor");
    SceneObject& b = engine.createObject("Raptor");
    SceneObject& other = engine.createObject("UVX");
    for (SceneObject* o : {&a, &b, &other}) o->setActive(false);
    XPSettings::currentBike = "Raptor";
    SceneObject& chooser = engine.createObject("Chooser");
    // Kept inactive while its fields are filled in, because awake reads them as soon as the object
    // becomes active.
    chooser.setActive(false);
    auto* bike = chooser.addComponent<LoadNewBike>();
    bike->bikes = {&other, &a, &b};
    bike->isCrashBike = crash;
    chooser.setActive(true);  // created now: awake runs
    EXPECT_TRUE(a.activeSelf()) << crash;
    // Both objects are called "Raptor". An ordinary chooser activates the two of them, a crash
    // bike only the first match in list order.
    EXPECT_EQ(b.activeSelf(), !crash) << crash;
    EXPECT_FALSE(other.activeSelf()) << crash;
    for (SceneObject* o : {&a, &b, &other, &chooser}) engine.destroyImmediate(*o);
  }
}

}  // namespace
}  // namespace hf::test
