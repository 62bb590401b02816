// The level with real physics and input, a game running and the creature's drain off, and the level's
// own props switched off so that only what a test puts there stands in the creature's bite zone.
#pragma once
#include <memory>
#include <string>

#include "backends/bullet/bullet_physics.h"
#include "combat/flame.h"
#include "gameflow/level_fixture.h"
#include "platform/input/on_screen_controls.h"
#include "platform/input/standard_input.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "player/bite_zone_trigger.h"
#include "player/smack_object.h"

namespace hf::test {

class BiteTest : public LevelTest {
 protected:
  StandardInput* input = nullptr;

  void SetUp() override {
    engine.addSystem(makeBulletPhysics(engine));
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    LevelTest::SetUp();
    beforeLoad();
    loadLevel();
    object("Props").setActive(false);  // before the first physics step: none of it ever entered
    startGame(false);
    playerHealth().healthSlider = nullptr;  // the creature lives as long as the test needs
  }
  // Runs after the fixture is set up and before the level loads (stored values, for instance).
  virtual void beforeLoad() {}

  SmackObject& smack() { return *object("Player").getComponent<SmackObject>(); }
  Flame& flame() { return *object("Player").getComponent<Flame>(); }
  BiteZoneTrigger& zone() { return *engine.find("Player/BiteZone")->getComponent<BiteZoneTrigger>(); }
  // The middle of the creature's bite zone, in the world.
  Vec3 mouth() { return engine.find("Player/BiteZone")->transform().position(); }

  // A small floating box that can be hurt, made where it stands; it has started when this returns.
  SceneObject& target(const std::string& name, const Vec3& at, float health = 10.f, bool kinematic = false) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->setSize(Vec3(0.3f));
    Rigidbody* body = o.addComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setKinematic(kinematic);
    o.addComponent<AudioSource>()->playOnAwake = false;
    Health* h = o.addComponent<Health>();
    h->currentHealth = h->startHealth = health;
    h->takeImpactDmg = true;
    frames(1);
    return o;
  }
  Health& healthOf(SceneObject& o) { return *o.getComponent<Health>(); }

  // A key of the keyboard pressed for a frame and let go.
  void pressKey(Key k) {
    input->pushEvent({InputEvent::Type::KeyDown, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
    input->pushEvent({InputEvent::Type::KeyUp, k, {}, 0.f, Vec2(0.f), 0});
    frames(1);
  }
  // A scripted or game-pad button pressed for a frame and let go; the on-screen button of that name
  // follows it.
  void press(const std::string& button) {
    input->pushEvent({InputEvent::Type::ButtonDown, Key::Unknown, button, 0.f, Vec2(0.f), 0});
    frames(1);
    input->pushEvent({InputEvent::Type::ButtonUp, Key::Unknown, button, 0.f, Vec2(0.f), 0});
    frames(1);
  }
};

}  // namespace hf::test
