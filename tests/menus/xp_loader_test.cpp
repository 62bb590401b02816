// The loader scene: its 2 s wait, the progress bar along the bottom edge, the scene it hands over to,
// a clock left near zero by the scene before, and names that are empty or no scene of the build.
#include <gtest/gtest.h>

#include "gameflow/game_manager.h"
#include "menus/menu_fixture.h"
#include "menus/xp_loader.h"
#include "settings/xp_settings.h"

namespace hf::test {
namespace {

TEST(XPLoaderBar, IsAnEightiethOfTheScreenHighAndGrowsWithTheProgress) {
  struct Case {
    float w, h, p;
    float x, y, width;
    float shownHeight;  // of the bar that is on the screen
  };
  const Case cases[] = {
      {1080.f, 1920.f, 1.f, 0.f, 1896.f, 1080.f, 24.f},
      {800.f, 1000.f, 1.f, 0.f, 988.f, 800.f, 12.f},  // 12.5, the fraction dropped
      {1080.f, 720.f, 0.5f, 0.f, 711.f, 540.f, 9.f},
      {1080.f, 720.f, 0.f, 0.f, 711.f, 0.f, 9.f},
  };
  for (const Case& c : cases) {
    const Vec4 r = XPLoader::barRect(c.w, c.h, c.p);
    EXPECT_FLOAT_EQ(r.x, c.x);
    EXPECT_FLOAT_EQ(r.y, c.y) << c.h;
    EXPECT_FLOAT_EQ(r.z, c.width) << c.p;
    EXPECT_FLOAT_EQ(r.w, c.h);  // runs past the bottom edge
    EXPECT_FLOAT_EQ(c.h - r.y, c.shownHeight);
  }
}

class LoaderTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // A scene big enough to take a few frames to build, and a stand-in main menu.
    std::string objects;
    for (int i = 0; i < 300; ++i) objects += std::string(i ? "," : "") + R"({"name": "Rock"})";
    engine.scenes().addSceneText("Quarry", R"({"objects": [)" + objects + "]}");
    engine.scenes().addSceneText("XPMenu", R"({"objects": [{"name": "Home"}]})");
  }
  XPLoader* loader() {
    SceneObject* o = engine.find("Loader");
    return o ? o->getComponent<XPLoader>() : nullptr;
  }
  // The white bar's command this frame, if it is drawn.
  const UiCommand* bar() {
    for (const UiCommand& c : render->gui().commands())
      if (c.kind == UiCommand::Kind::Quad && c.color == Color(1.f)) return &c;
    return nullptr;
  }
};

TEST_F(LoaderTest, WaitsTwoSecondsThenLoadsTheWantedSceneWithAGrowingBar) {
  XPSettings::CurrentLevelToLoad = "Quarry";
  load("Loader");
  run(1.9);
  EXPECT_EQ(scene(), "Loader");
  EXPECT_EQ(bar(), nullptr);  // nothing is drawn while it waits
  EXPECT_EQ(loader()->loading(), nullptr);

  float last = -1.f;
  int barFrames = 0;
  for (int i = 0; i < 60 && scene() == "Loader"; ++i) {
    frames(1);
    if (scene() != "Loader") break;
    if (const UiCommand* b = bar()) {
      ++barFrames;
      // Drawn in the renderer's frame: lower-left origin, so the visible strip sits at y 0..9.
      EXPECT_FLOAT_EQ(b->rect.y + b->rect.w, 9.f);
      EXPECT_FLOAT_EQ(b->rect.z, 1280.f * loader()->loading()->progress());
      EXPECT_GE(b->rect.z, last);
      last = b->rect.z;
    }
  }
  EXPECT_EQ(scene(), "Quarry");
  EXPECT_GE(barFrames, 3);  // 300 objects take several slices
  EXPECT_GT(last, 0.f);
}

TEST_F(LoaderTest, AClockLeftNearZeroByTheSceneBeforeDoesNotStretchTheWait) {
  XPSettings::CurrentLevelToLoad = "Quarry";
  engine.time().setTimeScale(Time::kPausedScale);  // a paused level went back to the menu
  load("Loader");
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.f);
  run(2.0);
  run(1.0);
  EXPECT_EQ(scene(), "Quarry");
}

TEST_F(LoaderTest, ANameThatIsNoSceneIsShownAndTheMainMenuLoadsInstead) {
  for (const std::string wanted : {"NoSuchLevel", ""}) {
    SCOPED_TRACE("\"" + wanted + "\"");
    engine.log().clear();
    XPSettings::CurrentLevelToLoad = wanted;
    load("Loader");
    run(2.1);
    ASSERT_EQ(scene(), "Loader");
    EXPECT_TRUE(loader()->failed());
    EXPECT_EQ(loader()->failedScene(), wanted);
    EXPECT_TRUE(logHas("Loader: \"" + wanted + "\" is not a scene of this build"));
    bool told = false;
    for (const UiCommand& c : render->gui().commands())
      told = told || (c.kind == UiCommand::Kind::Text && c.text.find("back to the menu") != std::string::npos);
    EXPECT_TRUE(told) << "the player is told";
    run(2.5);
    EXPECT_EQ(scene(), "XPMenu");
    EXPECT_EQ(XPSettings::CurrentLevelToLoad, "XPMenu");
  }
}

TEST_F(LoaderTest, ABrokenMainMenuLeavesTheLoaderWithItsMessage) {
  engine.scenes().addSceneText("XPMenu", R"({"objects": [{"name": 5}]})");
  XPSettings::CurrentLevelToLoad = "XPMenu";
  load("Loader");
  run(6.0);
  EXPECT_EQ(scene(), "Loader");
  EXPECT_TRUE(loader()->failed());
  EXPECT_EQ(loader()->failedScene(), "XPMenu");
  EXPECT_TRUE(logHas("Loader: the main menu \"XPMenu\" cannot be loaded"));
}

TEST_F(LoaderTest, ARestartedLevelComesBackThroughTheLoaderAsItWas) {
  load("BuildLevel1");
  ASSERT_NE(GameManager::Instance.get(), nullptr);
  GameManager::Instance->ReloadGame();  // the level leaves with the clock held near zero
  frames(1);
  ASSERT_EQ(scene(), "Loader");
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "BuildLevel1");
  run(2.5);
  ASSERT_EQ(scene(), "BuildLevel1");
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), Time::kPausedScale);  // behind its start panel again
  EXPECT_TRUE(click("StartButton"));
}

}  // namespace
}  // namespace hf::test
