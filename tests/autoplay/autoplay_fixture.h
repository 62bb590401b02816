// A run put together as `--headless --autoplay` puts it together (the app's own setup: Bullet physics,
// the simulated ad network, the built-in player before input), with the game's scenes from data/.
// Tests step it by hand and may set the level up around the creature first.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/engine_setup.h"
#include "autoplay/auto_player.h"
#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input_driver.h"
#include "platform/physics/colliders.h"
#include "platform/prefs/pref_store.h"
#include "support/engine_fixture.h"
#include "support/source_tree.h"

namespace hf::test {

class AutoPlayTest : public EngineTest {
 protected:
  AutoPlayer* player = nullptr;

  void SetUp() override { setUp("desktop"); }
  void setUp(const std::string& platform) {
    registerAllTypes();
    std::string error;
    ASSERT_TRUE(engine.scenes().open(dataDir(), error)) << error;
    CommandLine o;
    o.headless = true;
    o.autoplay = true;
    o.platform = platform;
    const SetupResult setup = addSystems(engine, o);
    ASSERT_TRUE(setup.ok) << setup.error;
    InputDriver* driver = engine.system<InputDriver>();
    ASSERT_NE(driver, nullptr) << "--autoplay adds the input driver";
    player = dynamic_cast<AutoPlayer*>(&driver->policy());
    ASSERT_NE(player, nullptr);
  }
  void load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(engine.scenes().loadNow(scene, &error)) << error;
  }
  // Runs until `done` holds or `seconds` of real time have passed; whether it held.
  template <class Done>
  bool runUntil(double seconds, Done done) {
    const double end = engine.time().unscaledTime() + seconds;
    while (engine.time().unscaledTime() < end) {
      engine.step(kFrame);
      if (done()) return true;
    }
    return false;
  }
  bool playing() { return GameManager::hasGameStarted && !GameManager::isPaused; }
  SceneObject& creature() { return *GameManager::Instance->Player.get(); }
  Vec3 creatureAt() { return creature().transform().position(); }
  bool clicked(const std::string& name) {
    const auto& c = player->clicked();
    return std::find(c.begin(), c.end(), name) != c.end();
  }

  // Every body the creature could hurt is switched off, so a test's own bodies are the only ones.
  void clearTheLevel() {
    for (Health* h : engine.findObjectsOfType<Health>())
      if (&h->object() != &creature()) h->object().setActive(false);
  }
  // A wooden box, `offset` from the creature (on the ground), facing the level's way.
  Health& boxAt(Vec3 offset) {
    const Vec3 at = creatureAt();
    SceneObject* box = engine.instantiate(*engine.scenes().findTemplate("WoodenBox"), {at.x + offset.x, 0.5f, at.z + offset.z});
    EXPECT_NE(box, nullptr);
    return *box->getComponent<Health>();
  }
  // A fixed block of the given size with its base on the ground (a wall, a ledge's far side).
  SceneObject& block(Vec3 centre, Vec3 size) {
    SceneObject& o = engine.createObject("Block");
    o.transform().setPosition(centre);
    o.addComponent<BoxCollider>()->setSize(size);
    return o;
  }
};

}  // namespace hf::test
