// Game-wide settings: the statics' first values, the graphics toggle, the stored-flag switch and the
// per-platform removal.
#include <gtest/gtest.h>

#include "gameflow/level_fixture.h"
#include "platform/input/standard_input.h"
#include "settings/scene_switches.h"
#include "settings/xp_settings.h"
#include "settings/xp_user_settings.h"

namespace hf::test {
namespace {

TEST(XPSettingsTest, FirstValuesNameTheScenesAndTheDefaultCreature) {
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "XPMenu");
  EXPECT_EQ(XPSettings::sceneMainMenu, "XPMenu");
  EXPECT_EQ(XPSettings::sceneOptions, "MenuChooseCourse");
  EXPECT_EQ(XPSettings::sceneChooseWorld, "MenuChooseCourse");
  EXPECT_STREQ(XPSettings::sceneLoader, "Loader");
  EXPECT_EQ(XPSettings::currentBike, "UVX");
  EXPECT_FLOAT_EQ(XPSettings::topSpeed, 12.f);
  EXPECT_FLOAT_EQ(XPSettings::hp, 40.f);
  EXPECT_FLOAT_EQ(XPSettings::engineTorque, 0.05f);
  EXPECT_EQ(XPSettings::FirstPrize, 10000);
  // The statics are shared by the whole test program, so this change also has to be undone by the
  // reset below, or later tests would start from "BuildLevel1".
  XPSettings::CurrentLevelToLoad = "BuildLevel1";
  XPSettings::resetStatics();
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "XPMenu");
}

class SettingsTest : public EngineTest {
 protected:
  void SetUp() override { registerTypesForLevels(); }
  // Builds the panel as a scene would: the flag and the toggle are set before the first frame, in
  // which the component starts and compares them with the stored choice. The reference returned is
  // therefore to a panel that has already settled.
  XPUserSettings& graphicsPanel(bool sceneValue) {
    SceneObject& o = engine.createObject("Graphics");
    Toggle* t = o.addComponent<Toggle>();
    auto* s = o.addComponent<XPUserSettings>();
    s->isHighGraphics = sceneValue;
    s->t = t;
    frames(1);
    return *s;
  }
};

// With no stored choice the scene's own value is overruled: it says false, yet 1 is stored and
// both the flag and the toggle turn on.
TEST_F(SettingsTest, FirstRunCreatesHighGraphics) {
  XPUserSettings& s = graphicsPanel(false);
  EXPECT_EQ(engine.prefs().getInt("graphics", -1), 1);
  EXPECT_TRUE(s.isHighGraphics);
  EXPECT_TRUE(s.t->isOn());
}

// Each call has to keep four things in step: the stored 0 or 1, the frame rate of 30 or 60, the
// toggle and the flag behind it.
TEST_F(SettingsTest, ToggleGraphicsStoresTheChoiceAndSetsTheFrameRate) {
  XPUserSettings& s = graphicsPanel(true);
  s.ToggleGraphics(false);
  EXPECT_EQ(engine.prefs().getInt("graphics", -1), 0);
  EXPECT_EQ(engine.time().targetFrameRate(), 30);
  EXPECT_FALSE(s.t->isOn());
  s.ToggleGraphics(true);
  EXPECT_EQ(engine.prefs().getInt("graphics", -1), 1);
  EXPECT_EQ(engine.time().targetFrameRate(), 60);
  EXPECT_TRUE(s.t->isOn());
}

TEST_F(SettingsTest, AStoredChoiceIsRestoredWhateverTheSceneSays) {
  engine.prefs().setInt("graphics", 0);
  XPUserSettings& s = graphicsPanel(true);
  EXPECT_FALSE(s.isHighGraphics);
  EXPECT_FALSE(s.t->isOn());
  // The stored choice also sets the frame rate at start, without anyone touching the toggle.
  EXPECT_EQ(engine.time().targetFrameRate(), 30);
}

TEST_F(SettingsTest, ToggleSceneObjectsFollowsItsFlagWithinAFrame) {
  SceneObject& a = engine.createObject("A");
  SceneObject& b = engine.createObject("B");
  SceneObject& o = engine.createObject("Switch");
  auto* sw = o.addComponent<XPToggleSceneObjects>();
  sw->playerPrefsName = "SharedOnFacebook";
  sw->objectA = &a;
  sw->objectB = &b;
  // Only exactly 1 shows B. A missing key, 0 and even 2 leave A on show, unlike a boolean setting,
  // where any nonzero value is true.
  struct Case {
    int stored;  // -1: no key
    bool showsB;
  } cases[] = {{-1, false}, {0, false}, {2, false}, {1, true}};
  for (const Case& c : cases) {
    // Removes the last case's value, so that the case marked -1 really runs without a key.
    engine.prefs().deleteKey("SharedOnFacebook");
    if (c.stored >= 0) engine.prefs().setInt("SharedOnFacebook", c.stored);
    frames(1);
    EXPECT_EQ(a.activeSelf(), !c.showsB) << c.stored;
    EXPECT_EQ(b.activeSelf(), c.showsB) << c.stored;
  }
  // The last case left B on show. Without the key, one frame brings A back, so the swap checked
  // below has to come from RewardPlayer.
  engine.prefs().deleteKey("SharedOnFacebook");
  frames(1);
  // No frame runs between this call and the checks: the objects swap at once and do not wait for
  // the next look at the flag.
  sw->RewardPlayer();
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  EXPECT_EQ(engine.prefs().getInt("SharedOnFacebook"), 1);
  EXPECT_FALSE(engine.prefs().dirty());  // saved at once
}

TEST_F(SettingsTest, RemoveByPlatform) {
  auto& input = engine.addSystem(std::make_unique<StandardInput>(engine));
  // Desktop counts as mobile here, so of the four platforms only MacOS keeps an object marked
  // removeIfMobile.
  struct Case {
    Platform platform;
    XPRemove::RemoveType type;
    bool removed;
  } cases[] = {
      {Platform::Android, XPRemove::RemoveType::removeIfMobile, true},
      {Platform::IOS, XPRemove::RemoveType::removeIfMobile, true},
      {Platform::Desktop, XPRemove::RemoveType::removeIfMobile, true},
      {Platform::MacOS, XPRemove::RemoveType::removeIfMobile, false},
      {Platform::MacOS, XPRemove::RemoveType::removeIfOSX, true},
      {Platform::Android, XPRemove::RemoveType::removeIfOSX, false},
      {Platform::IOS, XPRemove::RemoveType::removeIfOSX, false},
  };
  for (const Case& c : cases) {
    // The platform has to be set before the frame in which the component decides.
    input.setPlatform(c.platform);
    SceneObject& o = engine.createObject("Removable");
    o.addComponent<XPRemove>()->removeType = c.type;
    // The object may be gone after the frame, when the plain reference would dangle; the Ref turns
    // empty instead and can still be asked.
    Ref<SceneObject> ref(&o);
    frames(1);
    EXPECT_EQ(!ref, c.removed) << static_cast<int>(c.platform) << "/" << static_cast<int>(c.type);
    // A survivor is cleared away, or it would still be there when the next case changes the
    // platform.
    if (ref) engine.destroyImmediate(*ref);
  }
}

}  // namespace
}  // namespace hf::test
