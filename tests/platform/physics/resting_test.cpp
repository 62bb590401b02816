// Resting bodies: a body that has fallen asleep is left out of the steps until something touches it,
// and whatever touches it (code moving it or an object above it, a push, a change, a body running into
// it) brings it back at once, so it behaves exactly as one synced every step.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

namespace hf::test {
namespace {

class RestingTest : public PhysicsTest {
 public:
  SceneObject& rock() { return dynamicBox("Rock", {0.3f, 3, 0}, Vec3(1.f), 20.f); }

 protected:
  // A box that has come to rest on the ground.
  SceneObject& restingBox(const std::string& name, const Vec3& at, SceneObject* parent = nullptr) {
    SceneObject& o = engine.createObject(name, parent);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>();
    o.addComponent<Rigidbody>();
    return o;
  }
  void settle() {
    for (int i = 0; i < 400 && physics->restingCount() == 0; ++i) steps(1);
  }
};

struct WakeCase {
  const char* what;
  std::function<void(RestingTest&, SceneObject& box, SceneObject& holder)> touch;
  std::function<bool(SceneObject& box)> moved;  // what shows it took part again
};

TEST_F(RestingTest, AnythingThatTouchesARestingBodyBringsItBack) {
  const WakeCase cases[] = {
      {"moved by code", [](RestingTest&, SceneObject& b, SceneObject&) { b.transform().setPosition({3, 4, 0}); },
       [](SceneObject& b) { return b.getComponent<Rigidbody>()->position().x > 2.9f; }},
      {"the object above it moved", [](RestingTest&, SceneObject&, SceneObject& h) { h.transform().setPosition({-3, 2, 0}); },
       [](SceneObject& b) { return b.getComponent<Rigidbody>()->position().x < -2.9f; }},
      {"given a velocity", [](RestingTest&, SceneObject& b, SceneObject&) { b.getComponent<Rigidbody>()->setVelocity({0, 6, 0}); },
       [](SceneObject& b) { return b.transform().position().y > 1.f; }},
      {"pushed", [](RestingTest&, SceneObject& b, SceneObject&) {
         b.getComponent<Rigidbody>()->addForce({0, 8, 0}, ForceMode::VelocityChange);
       },
       [](SceneObject& b) { return b.transform().position().y > 1.f; }},
      {"hit by a falling box", [](RestingTest& t, SceneObject&, SceneObject&) { t.rock(); },
       [](SceneObject& b) { return std::fabs(b.getComponent<Rigidbody>()->position().x) > 0.02f || b.transform().eulerAngles() != Vec3(0.f); }},
      {"turned kinematic and moved", [](RestingTest&, SceneObject& b, SceneObject&) {
         b.getComponent<Rigidbody>()->setKinematic(true);
         b.getComponent<Rigidbody>()->movePosition({0, 5, 0});
       },
       [](SceneObject& b) { return b.getComponent<Rigidbody>()->position().y > 4.f; }},
  };
  for (const WakeCase& c : cases) {
    SceneObject& g = ground();
    SceneObject& holder = engine.createObject("Holder");
    SceneObject& box = restingBox("Box", {0, 0.5f, 0}, &holder);
    settle();
    ASSERT_EQ(physics->restingCount(), 1u) << c.what;
    ASSERT_TRUE(box.getComponent<Rigidbody>()->isSleeping()) << c.what;
    c.touch(*this, box, holder);
    steps(12);
    EXPECT_TRUE(c.moved(box)) << c.what << ": at " << box.transform().position().x << ", " << box.transform().position().y;
    engine.destroyImmediate(holder);
    engine.destroyImmediate(g);
    if (SceneObject* rock = engine.find("Rock")) engine.destroyImmediate(*rock);
    EXPECT_EQ(physics->restingCount(), 0u) << c.what;
  }
}

// Bodies that sleep or never move keep their bounds between steps: one moved by code is found where it
// went, by rays and by what falls on it, and not where it was.
TEST_F(RestingTest, ABodyAtRestMovedByCodeIsMetWhereItWent) {
  ground();
  SceneObject& shelf = staticBox("Shelf", {0, 2, 0}, {2, 0.2f, 2});
  SceneObject& box = restingBox("Box", {6, 0.5f, 0});
  settle();
  ASSERT_TRUE(body(box).isSleeping());
  shelf.transform().setPosition({-6, 2, 0});
  box.transform().setPosition({12, 0.5f, 0});
  steps(1);
  RaycastHit hit;
  EXPECT_FALSE(physics->raycast({0, 5, 0}, {0, -1, 0}, 2.5f, hit)) << "the shelf was left behind";
  ASSERT_TRUE(physics->raycast({-6, 5, 0}, {0, -1, 0}, 10.f, hit));
  EXPECT_EQ(hit.object, &shelf);
  EXPECT_FALSE(physics->raycast({6, 5, 0}, {0, -1, 0}, 4.8f, hit)) << "the box was left behind";
  ASSERT_TRUE(physics->raycast({12, 5, 0}, {0, -1, 0}, 10.f, hit));
  EXPECT_EQ(hit.object, &box);
  SceneObject& rock = dynamicBox("Rock", {-6, 4, 0}, Vec3(0.5f));
  steps(100);
  EXPECT_NEAR(rock.transform().position().y, 2.35f, 0.05f);  // landed on the shelf at its new place
}

// A collider without a body that has kept still for a few steps is passed by until it moves: however
// it moves (itself, the object above it, its size), rays find it where it went and not where it was.
TEST_F(RestingTest, AStillColliderThatMovesIsMetWhereItWent) {
  struct MoveCase {
    const char* what;
    std::function<void(SceneObject& shelf, SceneObject& holder)> move;
    float x;  // where the shelf's middle stands afterwards
  };
  const MoveCase cases[] = {
      {"moved by code", [](SceneObject& s, SceneObject&) { s.transform().setLocalPosition({6, 2, 0}); }, 6.f},
      {"the object above it moved", [](SceneObject&, SceneObject& h) { h.transform().setPosition({-6, 0, 0}); }, -6.f},
      {"turned with the object above it",
       [](SceneObject& s, SceneObject& h) {
         s.transform().setLocalPosition({0, 2, 4});
         h.transform().setEulerAngles({0, 90, 0});
       },
       4.f},
      {"its sibling on the object went, then it moved",
       [this](SceneObject& s, SceneObject&) {
         engine.destroy(*s.getComponents<BoxCollider>()[1]);
         steps(1);
         s.transform().setLocalPosition({6, 2, 0});
       },
       6.f},
  };
  for (const MoveCase& c : cases) {
    SceneObject& holder = engine.createObject("Holder");
    SceneObject& shelf = engine.createObject("Shelf", &holder);
    shelf.transform().setLocalPosition({0, 2, 0});
    shelf.addComponent<BoxCollider>()->setSize({2, 0.2f, 2});
    shelf.addComponent<BoxCollider>()->setSize({1, 0.2f, 1});  // a second one watched on the same object
    steps(20);
    c.move(shelf, holder);
    steps(1);
    RaycastHit hit;
    EXPECT_FALSE(physics->raycast({0, 5, 0}, {0, -1, 0}, 10.f, hit)) << c.what << ": found where it was";
    ASSERT_TRUE(physics->raycast({c.x, 5, 0}, {0, -1, 0}, 10.f, hit)) << c.what << ": not found where it went";
    EXPECT_EQ(hit.object, &shelf) << c.what;
    steps(20);
    shelf.transform().setLocalScale({8, 1, 8});  // settled again, then grown out to where it stood
    steps(1);
    EXPECT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, 10.f, hit)) << c.what << ": grown, yet not found";
    engine.destroyImmediate(holder);
  }
}

// Many bodies leaving in one frame (a scene's worth) go out of the world together; what stays behaves
// as before and meets nothing of what left.
TEST_F(RestingTest, ManyBodiesLeavingAtOnceTakeTheirContactsWithThem) {
  ground();
  std::vector<SceneObject*> leaving;
  for (int i = 0; i < 40; ++i) leaving.push_back(&restingBox("Leaving", {static_cast<float>(i % 8) * 2.f, 0.5f, static_cast<float>(i / 8) * 2.f}));
  SceneObject& stays = restingBox("Stays", {-4, 0.5f, 0});
  settle();
  steps(60);
  for (SceneObject* o : leaving) engine.destroy(*o);
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 5, 0}, {0, -1, 0}, 10.f, hit));
  EXPECT_EQ(hit.object->name(), "Ground");
  SceneObject& rock = dynamicBox("Rock", {-4, 3, 0}, Vec3(0.5f));  // lands on the box that stayed
  SceneObject& pebble = dynamicBox("Pebble", {2, 3, 0}, Vec3(0.5f));  // where one of those that left stood
  steps(100);
  EXPECT_NEAR(stays.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(rock.transform().position().y, 1.25f, 0.05f);
  EXPECT_NEAR(pebble.transform().position().y, 0.25f, 0.05f);
  body(stays).setVelocity({4, 0, 0});  // and it still moves when pushed
  steps(20);
  EXPECT_GT(stays.transform().position().x, -3.9f);
}

// The same world stepped with its resting bodies left out and with every body synced every step
// (a body kept awake by a component that touches it each step) ends in the same place, bit for bit.
class KeepsItBusy : public Component {
  HF_COMPONENT(KeepsItBusy, Component)
 public:
  static void reflect(Reflector&) {}
  void fixedUpdate() override { getComponent<Rigidbody>()->setDrag(0.f); }
};

TEST_F(RestingTest, LeavingRestingBodiesOutChangesNothing) {
  auto pile = [](Engine& e, bool busy) {
    SceneObject& g = e.createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>()->setSize({40, 1, 40});
    for (int i = 0; i < 6; ++i) {
      SceneObject& o = e.createObject("Box");
      o.transform().setPosition({static_cast<float>(i % 3) * 1.05f, 0.5f + static_cast<float>(i / 3), 0});
      o.addComponent<BoxCollider>();
      o.addComponent<Rigidbody>();
      if (busy) o.addComponent<KeepsItBusy>();
    }
    SceneObject& ball = e.createObject("Ball");
    ball.transform().setPosition({-6, 1.5f, 0});
    ball.addComponent<SphereCollider>();
    return &ball;
  };
  Engine busyEngine;
  busyEngine.addSystem(makeBulletPhysics(busyEngine));
  SceneObject* calmBall = pile(engine, false);
  SceneObject* busyBall = pile(busyEngine, true);
  std::size_t restedBeforeTheBall = 0;
  Vec3 pileBefore{0.f};
  auto pileCentre = [&] {
    Vec3 sum{0.f};
    for (SceneObject* o : engine.findAllWithTag("Untagged"))
      if (o->name() == "Box") sum += o->transform().position();
    return sum;
  };
  for (int i = 0; i < 200; ++i) {
    if (i == 150) {  // after the pile has gone to rest, a ball rolls into it
      restedBeforeTheBall = physics->restingCount();
      pileBefore = pileCentre();
      for (SceneObject* b : {calmBall, busyBall}) {
        auto* body = b->addComponent<Rigidbody>();
        body->setVelocity({8, 0, 0});
      }
    }
    engine.step(kStep);
    busyEngine.step(kStep);
  }
  EXPECT_EQ(restedBeforeTheBall, 6u);
  EXPECT_GT(glm::length(pileCentre() - pileBefore), 0.1f);  // the ball woke the pile and moved it
  const auto a = engine.findAllWithTag("Untagged"), b = busyEngine.findAllWithTag("Untagged");
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->transform().position(), b[i]->transform().position()) << a[i]->name() << " " << i;
    EXPECT_EQ(a[i]->transform().rotation(), b[i]->transform().rotation()) << a[i]->name() << " " << i;
  }
}

}  // namespace
}  // namespace hf::test
