// The level scene file itself: the objects other components find by name, and the buttons bound to
// the game controller.
#include <gtest/gtest.h>

#include "gameflow/level_fixture.h"
#include "gameflow/show_info.h"
#include "platform/core/object_pool.h"
#include "progression/level_up.h"
#include "progression/snake_stats.h"
#include "settings/xp_settings.h"

namespace hf::test {
namespace {

// Guards the agreement between the scene file and the code, which meet only through names. The
// first two tests load the level and look up its objects, components and button bindings, so a
// rename on one side shows up here. The last one goes once round the loop by clicking: start, die,
// restart and start again. It opens the build without menus before loading, since the restart
// picks its scene from the build that is open.
class LevelSceneTest : public LevelTest {};

TEST_F(LevelSceneTest, TheObjectsFoundByNameAreThere) {
  loadLevel();
  SceneObject& gmObject = object("GameManager");
  EXPECT_NE(gmObject.getComponent<GameManager>(), nullptr);
  EXPECT_NE(gmObject.getComponent<ScoreMaf>(), nullptr);
  EXPECT_NE(gmObject.getComponent<SnakeStats>(), nullptr);
  EXPECT_EQ(gm().snakeStats.get(), gmObject.getComponent<SnakeStats>());
  EXPECT_NE(engine.find("Level")->getComponent<LevelUp>(), nullptr);
  EXPECT_NE(engine.find("LabelInfo")->getComponent<ShowInfo>(), nullptr);
  EXPECT_NE(engine.find("LabelInfo2")->getComponent<ShowInfo>(), nullptr);
  EXPECT_NE(engine.find("PrefabPos"), nullptr);
  EXPECT_NE(SpawnPool::find(engine, "Shapes"), nullptr);
  EXPECT_EQ(engine.findWithTag("Player"), engine.find("Player"));
  EXPECT_NE(CountDown::Instance.get(), nullptr);
  EXPECT_GE(engine.findObjectsOfType<Health>().size(), 7u);
  // A line holding this prefix fails the test and is printed as the failure message.
  for (const std::string& line : engine.log().lines()) EXPECT_EQ(line.find("GameManager: "), std::string::npos) << line;
}

TEST_F(LevelSceneTest, ButtonsAreBoundToTheGameController) {
  loadLevel();
  struct Case {
    const char* button;
    const char* method;
  } cases[] = {{"StartButton", "StartGame"},     {"PauseButton", "PauseGame"},        {"ResumeButton", "UnPauseGame"},
               {"RestartButton", "ReloadGame"}, {"BackToMenuButton", "LoadMenu"}};
  for (const Case& c : cases) {
    SceneObject* b = nullptr;
    // Walks over all objects because some buttons sit on panels that are inactive at load, and
    // requires a Button in case another object shares the name.
    engine.forEachObject([&](SceneObject& o) {
      if (!b && o.name() == c.button && o.getComponent<Button>()) b = &o;
    });
    ASSERT_NE(b, nullptr) << c.button;
    const auto& bindings = b->getComponent<Button>()->onClick.bindings();
    ASSERT_EQ(bindings.size(), 1u) << c.button;
    // The binding stores the method's name as text, so renaming the method means changing the
    // scene file too.
    EXPECT_EQ(bindings[0].method, c.method) << c.button;
    EXPECT_EQ(bindings[0].target.get(), engine.find("GameManager")) << c.button;
  }
}

TEST_F(LevelSceneTest, PlayAgainFromTheGameOverScreenReplaysTheLevel) {
  ads->setFill(AdsFill::NoFill);  // no video offer: the buttons come
  openBuildWithoutMenus();  // straight back into the level (the loader's way is a menus test)
  loadLevel();
  startGame();
  playerHealth().currentHealth = 0.01f;
  // Health of 0.01 lasts about 0.2 s and the screen opens 3 s later, which leaves over 4 s for the
  // buttons to come up.
  run(3 + 4.5);
  ASSERT_TRUE(object("Canvas/GameOverPanel/GameOverButtons").activeSelf());
  EXPECT_FALSE(click("StartButton"));  // the start panel has gone
  ASSERT_TRUE(click("RestartButton"));
  frames(2);
  EXPECT_EQ(XPSettings::CurrentLevelToLoad, "BuildLevel1");
  EXPECT_FALSE(GameManager::hasGameStarted);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), Time::kPausedScale);
  EXPECT_TRUE(object("Player").activeSelf());
  EXPECT_FLOAT_EQ(alphaOf("Canvas/StartPanel"), 1.f);
  startGame();  // and a new game can begin
}

}  // namespace
}  // namespace hf::test
