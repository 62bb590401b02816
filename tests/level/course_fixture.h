// The level with the course of the menu's choice built ("Level1", or anything else for course two), on
// real physics and input, as a player meets it: the creature's own movement, camera and Health.
#pragma once
#include <memory>
#include <string>

#include "backends/bullet/bullet_physics.h"
#include "gameflow/level_fixture.h"
#include "platform/input/standard_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"

namespace hf::test {

class CourseTest : public LevelTest {
 protected:
  StandardInput* input = nullptr;

  void SetUp() override {
    LevelTest::SetUp();
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    engine.addSystem(makeBulletPhysics(engine));
  }
  // The level with the chosen course, waiting behind its start panel.
  void loadCourse(const std::string& course) {
    engine.prefs().setString("CourseSelected", course);
    loadLevel();
  }
  // The course chosen and a game running; the creature lives as long as a test needs.
  void playCourse(const std::string& course) {
    loadCourse(course);
    startGame(false);
    playerHealth().healthSlider = nullptr;  // no drain
    GameManager::unlimitedTime = true;
  }
  SceneObject& player() { return *engine.find("Player"); }
  Rigidbody& playerBody() { return *player().getComponent<Rigidbody>(); }
  Vec3 at() { return player().transform().position(); }
  // Puts the creature somewhere at once, standing still.
  void placePlayer(const Vec3& where) {
    player().transform().setPosition(where);
    playerBody().setVelocity(Vec3(0.f));
  }
  // Every object of a type in the built course, active or not.
  template <class T>
  std::vector<T*> all() {
    return engine.findObjectsOfType<T>(true);
  }
};

}  // namespace hf::test
