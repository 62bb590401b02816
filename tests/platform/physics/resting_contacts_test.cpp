// Reading the contacts of resting bodies: a pair whose two sides sleep through a step is not looked at
// unless somebody hears it, and what the hooks hear is exactly what a walk over every pair gives.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "physics_fixture.h"

namespace hf::test {
namespace {

class RestingContactsTest : public PhysicsTest {
 protected:
  // Boxes in a row, resting apart on the ground, and asleep.
  std::vector<SceneObject*> restingRow(int n) {
    ground();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < n; ++i) boxes.push_back(&dynamicBox("Box" + std::to_string(i), {2.f * static_cast<float>(i) - 29.f, 0.5f, 0}));
    for (int i = 0; i < 400 && physics->restingCount() < static_cast<std::size_t>(n); ++i) steps(1);
    EXPECT_EQ(physics->restingCount(), static_cast<std::size_t>(n));
    return boxes;
  }
  std::uint64_t looked() const { return physics->backend().contactPairsLookedAt(); }
};

TEST_F(RestingContactsTest, PairsOfSleepingBodiesAreNotReadUnlessSomebodyHearsThem) {
  std::vector<SceneObject*> boxes = restingRow(30);
  std::uint64_t before = looked();
  steps(10);
  EXPECT_EQ(looked() - before, 0u) << "30 boxes asleep on the ground, nobody listening";

  // One box starts listening: its pair is read again (everything once, as the hooks changed), then
  // only it, and it hears the ground every step without an enter or an exit.
  auto* probe = boxes[3]->addComponent<ContactProbe>();
  steps(1);
  before = looked();
  steps(10);
  EXPECT_EQ(looked() - before, 10u);
  EXPECT_EQ(probe->count("enter:Ground"), 1);
  EXPECT_EQ(probe->count("stay:Ground"), 10);
  EXPECT_EQ(probe->count("exit:Ground"), 0);
  EXPECT_EQ(physics->restingCount(), 30u);
}

// Hears every solid hook with its points, to the bit.
class PointProbe : public Component {
  HF_COMPONENT(PointProbe, Component)
 public:
  static void reflect(Reflector&) {}
  std::string* log = nullptr;
  void onCollisionEnter(const Collision& c) override { note("enter", c); }
  void onCollisionStay(const Collision& c) override { note("stay", c); }
  void onCollisionExit(const Collision& c) override { note("exit", c); }

 private:
  void note(const char* what, const Collision& c) {
    std::ostringstream out;
    out << object().name() << ' ' << what << ' ' << c.object->name();
    for (const ContactPoint& p : c.contacts) {
      std::uint32_t bits[6];
      std::memcpy(bits, &p.point, 12);
      std::memcpy(bits + 3, &p.normal, 12);
      for (std::uint32_t b : bits) out << ' ' << b;
    }
    *log += out.str() + '\n';
  }
};

// A pile falls, settles and sleeps; a rock dropped on one end wakes it through the island it lands
// on (pairs not tested in that step, woken after it); two boxes in three listen.
std::string playPile(bool walkEveryPair) {
  Engine engine;
  PhysicsSystem& physics = engine.addSystem(makeBulletPhysics(engine));
  std::string log;
  auto box = [&](const std::string& name, const Vec3& at, const Vec3& size) -> SceneObject& {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->setSize(size);
    return o;
  };
  box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  for (int i = 0; i < 12; ++i) {
    SceneObject& b = box("Pile" + std::to_string(i), {1.05f * static_cast<float>(i % 4), 0.5f + 1.02f * static_cast<float>(i / 4), 0}, Vec3(1.f));
    b.addComponent<Rigidbody>();
    if (i % 3 != 1) b.addComponent<PointProbe>()->log = &log;
  }
  std::size_t restedBeforeTheRock = 0;
  for (int s = 0; s < 500; ++s) {
    if (s == 300) {
      restedBeforeTheRock = physics.restingCount();
      box("Rock", {3.2f, 5.f, 0}, Vec3(1.f)).addComponent<Rigidbody>()->setMass(5.f);
    }
    if (walkEveryPair) engine.contactHooksChanged();  // every pair is read again each step
    log += "step " + std::to_string(s) + '\n';
    engine.step(1.0 / 50);
  }
  EXPECT_EQ(restedBeforeTheRock, 12u);
  return log;
}

TEST_F(RestingContactsTest, WhatIsHeardIsWhatAWalkOverEveryPairGives) {
  TypeRegistry::global().add<PointProbe>();
  const std::string read = playPile(false), walked = playPile(true);
  EXPECT_NE(read.find("stay Ground"), std::string::npos);
  EXPECT_NE(read.find("enter Rock"), std::string::npos);
  EXPECT_EQ(read, walked);
}

}  // namespace
}  // namespace hf::test
