// The level scene "BuildLevel1" from data/, loaded into a fresh engine with recording ads, silent
// audio and the recording device; fades are immediate unless a test adds the tween system.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "backends/headless/null_audio.h"
#include "backends/headless/recording_ads.h"
#include "backends/headless/recording_device.h"
#include "combat/health.h"
#include "gameflow/count_down.h"
#include "gameflow/game_manager.h"
#include "gameflow/ui_manager.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/core_types.h"
#include "platform/core/engine.h"
#include "platform/input/input_types.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_components.h"
#include "platform/ui/text_effect.h"
#include "platform/ui/tween_system.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/widgets.h"
#include "app/engine_setup.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"

namespace hf::test {

inline void registerTypesForLevels() { registerAllTypes(); }

class LevelTest : public EngineTest {
 protected:
  RecordingAds* ads = nullptr;
  AudioSystem* audio = nullptr;
  RecordingDevice* device = nullptr;

  void SetUp() override {
    registerTypesForLevels();
    ads = &engine.addSystem(std::make_unique<RecordingAds>());
    audio = &engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>()));
    device = &engine.addSystem(std::make_unique<RecordingDevice>(engine));
    std::string error;
    ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
  }

  // Loads the level and runs its first frame: the level then waits behind its start panel.
  void loadLevel(const std::string& name = "BuildLevel1") {
    std::string error;
    ASSERT_TRUE(engine.scenes().loadNow(name, &error)) << error;
    frames(1);
  }
  void addTweens() { engine.addSystem(std::make_unique<TweenSystem>(engine)); }
  // A build that holds the level alone, without the loader and the menus (as before they existed):
  // leaving the level must still change scene rather than strand the player.
  void openBuildWithoutMenus() {
    namespace fs = std::filesystem;
    const std::string data = dataDir();
    const std::string root = makeTempDir("hf-level-only-");
    ASSERT_FALSE(root.empty());
    fs::create_directories(root + "/scenes");
    fs::create_symlink(data + "/templates", root + "/templates");
    fs::create_symlink(data + "/scenes/BuildLevel1.json", root + "/scenes/BuildLevel1.json");
    std::ofstream(root + "/scenes/scenes.json") << R"({"scenes": ["BuildLevel1"]})";
    std::string error;
    ASSERT_TRUE(engine.scenes().open(root, error)) << error;
  }

  GameManager& gm() { return *GameManager::Instance.get(); }
  UIManager& ui() { return *UIManager::Instance.get(); }
  Health& playerHealth() { return *engine.find("Player")->getComponent<Health>(); }
  ScoreMaf& scoreHolder() { return *engine.find("GameManager")->getComponent<ScoreMaf>(); }
  // An object by name or path, active or not.
  SceneObject& object(const std::string& path) {
    SceneObject* o = engine.find(path);
    if (!o)
      engine.forEachObject([&](SceneObject& x) {
        if (!o && (x.path() == path || x.name() == path)) o = &x;
      });
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  float alphaOf(const std::string& path) { return object(path).getComponent<CanvasGroup>()->alpha; }
  std::string labelText(const std::string& path) { return object(path).getComponent<Label>()->text; }
  bool click(const std::string& name) { return clickByName(engine, name); }
  // Which of the game-over screen's three endings the last showing chose, told by the log.
  std::string gameOverEnding() {
    return engine.log().contains("Is ready video")   ? "video offer"
           : engine.log().contains("Is ready Inter") ? "interstitial, then buttons"
                                                     : "buttons";
  }
  // Starts a game (with the start button while its panel shows) and waits until it counts as started.
  void startGame(bool byButton = true) {
    if (byButton) ASSERT_TRUE(click("StartButton"));
    else gm().StartGame();
    run(0.2);
    ASSERT_TRUE(GameManager::hasGameStarted);
  }
  int countOf(const std::vector<std::string>& calls, const std::string& what) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
  }
};

}  // namespace hf::test
