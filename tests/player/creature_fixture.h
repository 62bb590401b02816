// A creature on a real Bullet world with the standard input, stepped one physics step (1/50 s) a
// frame: a capsule body 1.2 high with the character motor and PlayerMove on five floor checkers, a
// camera tagged "MainCamera", a game running. JumpProbe on `trex` records every "Jump" message with
// the creature's vertical speed and the time at that moment (a test sees which stage's force was used).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "gameflow/game_manager.h"
#include "platform/input/standard_input.h"
#include "platform/physics/character_motor.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/physics_system.h"
#include "player/player_move.h"

namespace hf::test {

class JumpProbe : public Component {
  HF_COMPONENT(JumpProbe, Component)
 public:
  static void reflect(Reflector& r) { r.method("Jump", &JumpProbe::Jump); }
  Ref<Rigidbody> body;
  std::vector<float> speeds;   // vertical speed of the creature at each jump
  std::vector<double> times;  // and when, in seconds of game time
  void Jump() {
    speeds.push_back(body.get() ? body->velocity().y : 0.f);
    times.push_back(time().time());
  }
};

class CreatureTest : public PhysicsTest {
 protected:
  StandardInput* input = nullptr;
  SceneObject* creature = nullptr;
  SceneObject* camera = nullptr;
  PlayerMove* move = nullptr;
  Rigidbody* rb = nullptr;
  JumpProbe* jumps = nullptr;

  void SetUp() override {
    PhysicsTest::SetUp();
    registerAllTypes();
    TypeRegistry::global().add<JumpProbe>();
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    camera = &engine.createObject("Main Camera");
    camera->setTag("MainCamera");
    GameManager::hasGameStarted = true;
  }

  // The creature standing (or floating, without gravity) with its centre at `at`; `radius` of its capsule.
  SceneObject& makeCreature(const Vec3& at, float radius = 0.5f, float mass = 1.f) {
    SceneObject& o = engine.createObject("Player");
    o.setActive(false);
    o.setTag("Player");
    o.transform().setPosition(at);
    auto* cap = o.addComponent<CapsuleCollider>();
    cap->setRadius(radius);
    cap->setHeight(1.2f);
    cap->setMaterial({0.f, 0.f});
    rb = o.addComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setConstraints(kFreezeRotation);
    o.addComponent<CharacterMotor>();
    SceneObject& checks = engine.createObject("FloorChecks", &o);
    for (const Vec3& p : {Vec3(0.f), Vec3(0, 0, 0.35f), Vec3(0, 0, -0.35f), Vec3(-0.35f, 0, 0), Vec3(0.35f, 0, 0)})
      engine.createObject("Check", &checks).transform().setLocalPosition(p);
    move = o.addComponent<PlayerMove>();
    move->floorChecks = &checks;
    move->jumpForce = {0, 5, 0};
    move->secondJumpForce = {0, 6, 0};
    move->thirdJumpForce = {0, 7, 0};
    SceneObject& probe = engine.createObject("Trex", &o);
    jumps = probe.addComponent<JumpProbe>();
    jumps->body = rb;
    move->trex = &probe;
    o.setActive(true);
    creature = &o;
    return o;
  }

  using T = InputEvent::Type;
  void axis(const char* name, float v) { input->pushEvent({T::Axis, Key::Unknown, name, v, Vec2(0.f), 0}); }
  // A press of the button "Jump" that is let go the next frame.
  void tapJump() {
    input->pushEvent({T::ButtonDown, Key::Unknown, "Jump", 0.f, Vec2(0.f), 0});
    steps(1);
    input->pushEvent({T::ButtonUp, Key::Unknown, "Jump", 0.f, Vec2(0.f), 0});
  }
  // Steps until the creature's floor check finds ground, at most `limit` steps; the steps taken.
  int stepsUntilGrounded(int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      steps(1);
      if (move->isGrounded()) return i;
    }
    return -1;
  }
  // A big flat box whose top face passes through the origin, tilted `degrees` about X.
  SceneObject& ramp(float degrees, const std::string& tag) {
    const float a = glm::radians(degrees);
    SceneObject& r = staticBox("Ramp", {0, -0.5f / std::cos(a), 0}, {20, 1, 20});
    r.transform().setEulerAngles({degrees, 0, 0});
    r.setTag(tag);
    return r;
  }
};

}  // namespace hf::test
