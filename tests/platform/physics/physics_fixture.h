// A fresh engine with a real Bullet world for each physics test, stepped one fixed step (1/50 s) a
// frame, and a probe component that records every contact hook it hears.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "backends/bullet/bullet_physics.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/collider.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace hf::test {

// Trigger phases carry a leading "t", so a solid contact and a trigger with the same object stay
// apart in one list.
class ContactProbe : public Component {
  HF_COMPONENT(ContactProbe, Component)
 public:
  static void reflect(Reflector&) {}
  // Grows in the order the hooks run and is not emptied here; a test that wants a fresh start
  // clears it.
  std::vector<std::string> events;  // "enter:Other", "tstay:Other", ...
  // A copy, so it can be read after the hook returns. Stay and exit overwrite it as well; trigger
  // hooks leave it alone.
  Collision lastCollision;
  // Gets the bare phase, such as "enter", without the other object's name.
  std::function<void(const std::string&, Collider&)> onEvent;  // runs inside the hook

  // Matches whole strings, so "enter:Box" does not count "tenter:Box".
  int count(const std::string& e) const {
    int n = 0;
    for (const auto& s : events) n += s == e;
    return n;
  }
  void onCollisionEnter(const Collision& c) override { note("enter", c); }
  void onCollisionStay(const Collision& c) override { note("stay", c); }
  void onCollisionExit(const Collision& c) override { note("exit", c); }
  void onTriggerEnter(Collider& o) override { noteTrigger("tenter", o); }
  void onTriggerStay(Collider& o) override { noteTrigger("tstay", o); }
  void onTriggerExit(Collider& o) override { noteTrigger("texit", o); }

 private:
  // Stores the collision and the event before the callback runs, so onEvent can already read both.
  void note(const char* what, const Collision& c) {
    lastCollision = c;
    events.push_back(std::string(what) + ":" + c.object->name());
    if (onEvent) onEvent(what, *c.collider);
  }
  void noteTrigger(const char* what, Collider& o) {
    events.push_back(std::string(what) + ":" + o.object().name());
    if (onEvent) onEvent(what, o);
  }
};

// Runs a function every physics step (the motor and controller tests drive bodies from here).
class StepDriver : public Component {
  HF_COMPONENT(StepDriver, Component)
 public:
  static void reflect(Reflector&) {}
  std::function<void()> onStep;
  // Does nothing until a test sets onStep.
  void fixedUpdate() override {
    if (onStep) onStep();
  }
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr double kStep = 1.0 / 50.0;
  // Not owned: it points at the system handed to the engine, and is null until SetUp has run.
  PhysicsSystem* physics = nullptr;

  // A fixture that overrides this calls it first, as components can be added only once their types
  // are registered and the world exists.
  void SetUp() override {
    registerPhysicsTypes();
    TypeRegistry::global().add<ContactProbe>();
    TypeRegistry::global().add<StepDriver>();
    physics = &engine.addSystem(makeBulletPhysics(engine));
  }
  // Frames of exactly one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step(kStep);
  }
  // No Rigidbody is added, which is what makes the box static. The size is the full width, not
  // half of it.
  SceneObject& staticBox(const std::string& name, const Vec3& position, const Vec3& size) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>()->setSize(size);
    return o;
  }
  // One unit thick and centred at -0.5, so the top face lies at y = 0 and a unit box rests with
  // its centre at 0.5.
  SceneObject& ground() { return staticBox("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
  SceneObject& dynamicBox(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.f),
                          float mass = 1.f) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>()->setSize(size);
    o.addComponent<Rigidbody>()->setMass(mass);
    return o;
  }
  // Leaves the mass at the Rigidbody's default, unlike dynamicBox.
  SceneObject& dynamicSphere(const std::string& name, const Vec3& position, float radius = 0.5f) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<SphereCollider>()->setRadius(radius);
    o.addComponent<Rigidbody>();
    return o;
  }
  // The object must have a Rigidbody; the result of the lookup is dereferenced unchecked.
  static Rigidbody& body(SceneObject& o) { return *o.getComponent<Rigidbody>(); }
};

}  // namespace hf::test
