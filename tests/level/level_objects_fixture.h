// A small world for the level's objects: real Bullet physics stepped one fixed step (1/50 s) a frame,
// a flat ground, the creature (a capsule body tagged "Player" with its Health) and a game running.
// Enemies, coins and the rest are made from short templates in the scene file's own words.
#pragma once
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "backends/headless/null_audio.h"
#include "combat/health.h"
#include "gameflow/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics_fixture.h"

namespace hf::test {

class LevelObjectsTest : public PhysicsTest {
 protected:
  SceneObject* player = nullptr;
  AudioSystem* audio = nullptr;

  void SetUp() override {
    PhysicsTest::SetUp();
    registerAllTypes();
    audio = &engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>()));
    ground();
    player = &makePlayer({0, 0.6f, 0});
    GameManager::hasGameStarted = true;
  }

  SceneObject& makePlayer(const Vec3& at) {
    SceneObject& o = engine.createObject("Player");
    o.setActive(false);
    o.setTag("Player");
    o.transform().setPosition(at);
    auto* cap = o.addComponent<CapsuleCollider>();
    cap->setRadius(0.5f);
    cap->setHeight(1.2f);
    o.addComponent<Rigidbody>()->setConstraints(kFreezeRotation);
    o.getComponent<Rigidbody>()->setMass(5.f);
    o.addComponent<AudioSource>()->playOnAwake = false;
    o.addComponent<Health>();
    o.setActive(true);
    return o;
  }
  Rigidbody& playerBody() { return *player->getComponent<Rigidbody>(); }
  Health& playerHealth() { return *player->getComponent<Health>(); }
  // Puts the creature somewhere at once, standing still.
  void placePlayer(const Vec3& at) {
    player->transform().setPosition(at);
    playerBody().setVelocity(Vec3(0.f));
  }

  // An object made from a template written as a scene file writes one.
  SceneObject& make(const std::string& name, const std::string& json, const Vec3& at = Vec3(0.f)) {
    std::string error;
    const Template* t = engine.scenes().addTemplateText(name, json, error);
    EXPECT_TRUE(t) << error;
    SceneObject* o = t ? engine.instantiate(*t, at) : nullptr;
    EXPECT_TRUE(o) << name;
    return *o;
  }
  void run(double seconds) { EngineTest::run(seconds, kStep); }
};

}  // namespace hf::test
