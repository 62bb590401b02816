// Still bodies: a box asleep on the ground alone is left out of the steps, a box beside another body
// is not, anything that comes near brings it back, and the steps come out to the last bit as they do
// with none left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "backends/bullet/bullet_backend.h"
#include "backends/bullet/bullet_physics.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"

namespace hf::test {
namespace {

constexpr double kStep = 1.0 / 50.0;

struct Played {
  std::vector<Vec3> positions;    // every box, then the ball, at the end
  std::size_t stillBeforeBall = 0;  // when the ball is sent
  std::size_t stillAtEnd = 0;
  float furthestBox = 0.f;  // how far the ball knocked a box
};

// Twelve boxes dropped in a row (alone on the ground), two more stacked, a heavy ball at rest; after
// 3 s the ball is sent down the row, then rests with them; the box it knocks are sent on by their own.
Played play(bool stilling) {
  registerPhysicsTypes();
  Engine engine;
  PhysicsSystem& physics = engine.addSystem(makeBulletPhysics(engine));
  auto* bullet = dynamic_cast<BulletBackend*>(&physics.backend());
  if (bullet) bullet->setStilling(stilling);
  SceneObject& ground = engine.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>()->setSize({200, 1, 200});
  std::vector<SceneObject*> boxes;
  auto box = [&](const Vec3& at) {
    SceneObject& o = engine.createObject("Box");
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->setSize(Vec3(1.f));
    o.addComponent<Rigidbody>();
    boxes.push_back(&o);
  };
  for (int i = 0; i < 12; ++i) box({static_cast<float>(2 * i), 0.5f + 0.2f * static_cast<float>(i % 3), 0.1f * static_cast<float>(i % 2)});
  box({40, 0.5f, 0});
  box({40, 1.6f, 0});
  SceneObject& ball = engine.createObject("Ball");
  ball.transform().setPosition({-6, 0.5f, 0});
  ball.addComponent<SphereCollider>()->setRadius(0.5f);
  ball.addComponent<Rigidbody>()->setMass(5.f);

  Played run;
  for (int i = 0; i < 150; ++i) engine.step(kStep);
  run.stillBeforeBall = physics.backend().stillBodies();
  ball.getComponent<Rigidbody>()->setVelocity({14, 0, 0});
  for (int i = 0; i < 400; ++i) engine.step(kStep);
  run.stillAtEnd = physics.backend().stillBodies();
  for (int i = 0; i < 12; ++i)
    run.furthestBox = std::max(run.furthestBox, boxes[static_cast<std::size_t>(i)]->transform().position().x - 2.f * static_cast<float>(i));
  for (SceneObject* o : boxes) run.positions.push_back(o->transform().position());
  run.positions.push_back(ball.transform().position());
  return run;
}

TEST(StillBodiesTest, LoneSleepersAreLeftOutAndAnythingNearBringsThemBackWithTheSameSteps) {
  const Played on = play(true), off = play(false);
  EXPECT_EQ(on.stillBeforeBall, 13u) << "the row and the ball; the stacked pair keeps each other in";
  EXPECT_EQ(off.stillBeforeBall, 0u);
  EXPECT_GT(on.furthestBox, 1.f) << "the ball knocked the row on";
  EXPECT_GT(on.stillAtEnd, 0u) << "and they came to rest alone again";
  ASSERT_EQ(on.positions.size(), off.positions.size());
  for (std::size_t i = 0; i < on.positions.size(); ++i)
    EXPECT_EQ(std::memcmp(&on.positions[i], &off.positions[i], sizeof(Vec3)), 0)
        << "body " << i << " ends elsewhere: " << on.positions[i].x << " against " << off.positions[i].x;
}

// A still body changed from outside (its velocity set) moves at once.
TEST(StillBodiesTest, AStillBodyGivenAVelocityMovesInTheNextStep) {
  registerPhysicsTypes();
  Engine engine;
  PhysicsSystem& physics = engine.addSystem(makeBulletPhysics(engine));
  SceneObject& ground = engine.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>()->setSize({50, 1, 50});
  SceneObject& crate = engine.createObject("Crate");
  crate.transform().setPosition({0, 0.5f, 0});
  crate.addComponent<BoxCollider>()->setSize(Vec3(1.f));
  Rigidbody& body = *crate.addComponent<Rigidbody>();
  for (int i = 0; i < 150; ++i) engine.step(kStep);
  ASSERT_EQ(physics.backend().stillBodies(), 1u);
  body.setVelocity({0, 5, 0});
  engine.step(kStep);
  EXPECT_EQ(physics.backend().stillBodies(), 0u);
  EXPECT_GT(crate.transform().position().y, 0.55f);
}

}  // namespace
}  // namespace hf::test
