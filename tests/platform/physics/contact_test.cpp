// Contact and trigger events: enter, stay and exit on both sides, reaching the body's object too, once
// per pair and step; deactivation and destruction inside a trigger; changes made from inside a hook.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace hf::test {
namespace {

class ContactTest : public PhysicsTest {
 protected:
  // A static trigger box at the origin, 2 units across.
  SceneObject& triggerZone() {
    SceneObject& z = staticBox("Zone", {0, 0, 0}, Vec3(2.f));
    z.getComponent<BoxCollider>()->setTrigger(true);
    return z;
  }
  // A body that floats (no gravity) at a point.
  SceneObject& floater(const std::string& name, const Vec3& at) {
    SceneObject& o = dynamicBox(name, at, Vec3(0.5f));
    body(o).setUseGravity(false);
    return o;
  }
};

TEST_F(ContactTest, ALandingBodyHearsEnterStayAndExitAndSoDoesTheGround) {
  SceneObject& g = ground();
  SceneObject& box = dynamicBox("Box", {0, 1.5f, 0});
  auto* boxProbe = box.addComponent<ContactProbe>();
  auto* groundProbe = g.addComponent<ContactProbe>();
  steps(60);
  EXPECT_EQ(boxProbe->count("enter:Ground"), 1);
  EXPECT_EQ(groundProbe->count("enter:Box"), 1);
  EXPECT_GT(boxProbe->count("stay:Ground"), 30);
  EXPECT_EQ(boxProbe->count("stay:Ground"), groundProbe->count("stay:Box"));
  // Seen from the box: the ground, no body, normals pointing up at the box.
  const Collision& c = boxProbe->lastCollision;
  EXPECT_EQ(c.object, &g);
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1.f, 1e-3f);
  EXPECT_NEAR(c.contacts[0].point.y, 0.f, 0.05f);
  EXPECT_EQ(groundProbe->lastCollision.rigidbody, &body(box));
  EXPECT_NEAR(groundProbe->lastCollision.contacts[0].normal.y, -1.f, 1e-3f);

  box.transform().setPosition({0, 5, 0});
  steps(2);
  EXPECT_EQ(boxProbe->count("exit:Ground"), 1);
  EXPECT_EQ(groundProbe->count("exit:Box"), 1);
}

TEST_F(ContactTest, TheEnterCarriesTheVelocityOfTheImpact) {
  ground();
  SceneObject& box = dynamicBox("Box", {0, 3, 0});
  auto* probe = box.addComponent<ContactProbe>();
  Vec3 atImpact{0.f};
  probe->onEvent = [&](const std::string& what, Collider&) {
    if (what == "enter") atImpact = probe->lastCollision.relativeVelocity;
  };
  steps(60);
  EXPECT_GT(atImpact.y, 5.f);  // the ground comes up at the falling box at about 7 units a second
}

TEST_F(ContactTest, EventsReachTheObjectOfTheBodyWhenTheColliderIsOnAChild) {
  ground();
  SceneObject& root = engine.createObject("Cart");
  root.transform().setPosition({0, 2, 0});
  SceneObject& wheel = engine.createObject("Wheel", &root);
  wheel.transform().setLocalPosition({0, -0.5f, 0});
  wheel.addComponent<SphereCollider>()->setRadius(0.5f);
  root.addComponent<Rigidbody>();
  auto* rootProbe = root.addComponent<ContactProbe>();
  auto* wheelProbe = wheel.addComponent<ContactProbe>();
  steps(60);
  EXPECT_EQ(wheel.getComponent<SphereCollider>()->attachedRigidbody(), root.getComponent<Rigidbody>());
  EXPECT_EQ(rootProbe->count("enter:Ground"), 1);
  EXPECT_EQ(wheelProbe->count("enter:Ground"), 1);
  EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.03f);  // the child shape carried the body
}

TEST_F(ContactTest, TriggersHearEnterStayEveryStepAndExitOnBothSides) {
  SceneObject& zone = triggerZone();
  SceneObject& body1 = floater("Visitor", {-3, 0, 0});
  auto* zoneProbe = zone.addComponent<ContactProbe>();
  auto* visitorProbe = body1.addComponent<ContactProbe>();
  body(body1).setVelocity({5, 0, 0});
  steps(60);  // crosses the zone (about 2.5 units wide for its centre) in about half a second
  EXPECT_EQ(zoneProbe->count("tenter:Visitor"), 1);
  EXPECT_EQ(visitorProbe->count("tenter:Zone"), 1);
  EXPECT_EQ(zoneProbe->count("texit:Visitor"), 1);
  EXPECT_EQ(visitorProbe->count("texit:Zone"), 1);
  const int stays = zoneProbe->count("tstay:Visitor");
  EXPECT_GE(stays, 22);
  EXPECT_LE(stays, 28);
  EXPECT_EQ(stays, visitorProbe->count("tstay:Zone"));
  EXPECT_EQ(zoneProbe->count("enter:Visitor"), 0);  // no collision: a trigger never pushes
  EXPECT_GT(body1.transform().position().x, 2.f);
}

TEST_F(ContactTest, StaticTriggersAndStaticCollidersNeverMeet) {
  SceneObject& zone = triggerZone();
  staticBox("Wall", {0.5f, 0, 0}, Vec3(1.f));
  SceneObject& mover = floater("Mover", {0.3f, 0, 0});
  body(mover).setKinematic(true);
  auto* probe = zone.addComponent<ContactProbe>();
  steps(3);
  EXPECT_EQ(probe->count("tenter:Wall"), 0);
  EXPECT_EQ(probe->count("tenter:Mover"), 1);  // a kinematic body does reach it
}

TEST_F(ContactTest, ATriggerOnABodyNeverMeetsHeightFieldGroundButMeetsOtherStaticColliders) {
  SceneObject& land = engine.createObject("Land");
  land.transform().setPosition({-10, 0, -10});
  auto* field = land.addComponent<HeightFieldCollider>();
  field->setSize({20, 1, 20});
  field->setHeights({{0, 0, 0}, {0, 2, 0}, {0, 0, 0}});  // a bump under the middle
  staticBox("Post", {2, 1, 0}, {0.3f, 2, 0.3f});
  SceneObject& bubble = floater("Bubble", {0, 1, 0});
  auto* volume = bubble.addComponent<SphereCollider>();
  volume->setRadius(3);
  volume->setTrigger(true);
  auto* probe = bubble.addComponent<ContactProbe>();
  steps(3);
  EXPECT_EQ(probe->count("tenter:Land"), 0) << "the ground is no trigger's business";
  EXPECT_EQ(probe->count("tenter:Post"), 1);
  // The same ground still carries what falls on it.
  SceneObject& box = dynamicBox("Box", {5, 3, 5}, Vec3(0.5f));
  steps(100);
  EXPECT_GT(box.transform().position().y, 0.1f);
  EXPECT_LT(box.transform().position().y, 1.5f);
}

TEST_F(ContactTest, DeactivatingInsideATriggerSendsNoExitAndComingBackEntersAgain) {
  SceneObject& zone = triggerZone();
  SceneObject& visitor = floater("Visitor", {0, 0, 0});
  auto* probe = zone.addComponent<ContactProbe>();
  steps(3);
  ASSERT_EQ(probe->count("tenter:Visitor"), 1);
  visitor.setActive(false);
  steps(3);
  EXPECT_EQ(probe->count("texit:Visitor"), 0);
  probe->events.clear();
  steps(2);
  EXPECT_TRUE(probe->events.empty());
  visitor.setActive(true);
  steps(1);
  EXPECT_EQ(probe->count("tenter:Visitor"), 1);
}

// Keeps the bodies that entered, as game code does; a destroyed one stays in the list as a dead Ref.
class TriggerKeeper : public Component {
  HF_COMPONENT(TriggerKeeper, Component)
 public:
  static void reflect(Reflector&) {}
  std::vector<Ref<Rigidbody>> inside;
  int exits = 0;
  void onTriggerEnter(Collider& c) override { inside.emplace_back(c.attachedRigidbody()); }
  void onTriggerExit(Collider&) override { ++exits; }
};

TEST_F(ContactTest, ABodyDestroyedInsideATriggerLeavesADeadRefAndNoExit) {
  SceneObject& zone = triggerZone();
  auto* keeper = zone.addComponent<TriggerKeeper>();
  SceneObject& visitor = floater("Visitor", {0, 0, 0});
  steps(2);
  ASSERT_EQ(keeper->inside.size(), 1u);
  engine.destroy(visitor);
  steps(3);
  EXPECT_EQ(keeper->exits, 0);
  ASSERT_EQ(keeper->inside.size(), 1u);
  EXPECT_FALSE(keeper->inside[0]);
  EXPECT_EQ(physics->contactPairCount(), 0u);
}

TEST_F(ContactTest, HooksMayDeactivateOrDestroyEitherSideWhileEventsAreSent) {
  SceneObject& zone = triggerZone();
  SceneObject& a = floater("A", {0, 0, 0});
  SceneObject& b = floater("B", {0.2f, 0, 0});
  auto* probe = zone.addComponent<ContactProbe>();
  auto* bProbe = b.addComponent<ContactProbe>();
  probe->onEvent = [&](const std::string& what, Collider& other) {
    if (what == "tenter" && other.object().name() == "A") {
      b.setActive(false);  // B's pair with the zone comes later in the same list
      engine.destroyImmediate(a);
    }
  };
  steps(3);
  EXPECT_LE(probe->count("tenter:B"), 1);
  EXPECT_EQ(bProbe->count("texit:Zone"), 0);
  EXPECT_EQ(physics->contactPairCount(), 0u);
}

TEST_F(ContactTest, ATriggerOnABodyTravelsWithItAndNeverHearsItsOwnBody) {
  SceneObject& rover = floater("Rover", {0, 3, 0});
  SceneObject& sensor = engine.createObject("Sensor", &rover);
  sensor.transform().setLocalPosition({0, 0, 1.5f});
  auto* zone = sensor.addComponent<SphereCollider>();
  zone->setTrigger(true);
  auto* probe = sensor.addComponent<ContactProbe>();
  auto* roverProbe = rover.addComponent<ContactProbe>();
  staticBox("Post", {0, 3, 6}, Vec3(0.4f));
  steps(2);
  EXPECT_EQ(zone->attachedRigidbody(), &body(rover));
  body(rover).setVelocity({0, 0, 3});
  steps(50);  // the sensor's front reaches the post after about 1.27 s of travel: not yet
  EXPECT_EQ(probe->count("tenter:Post"), 0);
  steps(30);
  EXPECT_EQ(probe->count("tenter:Post"), 1);
  EXPECT_EQ(roverProbe->count("tenter:Post"), 1);  // the body's object hears its trigger too
  EXPECT_EQ(probe->count("tenter:Rover"), 0);
  EXPECT_NEAR(rover.transform().position().z, 4.8f, 1e-3f);
}

// Hears triggers only: it never makes a solid pair worth keeping.
class TriggerOnly : public Component {
  HF_COMPONENT(TriggerOnly, Component)
 public:
  static void reflect(Reflector&) {}
  int enters = 0;
  void onTriggerEnter(Collider&) override { ++enters; }
};

TEST_F(ContactTest, TypesKnowWhichContactHooksTheyOverride) {
  EXPECT_EQ(TypeRegistry::global().add<ContactProbe>().hooks & (kHookTrigger | kHookCollision), kHookTrigger | kHookCollision);
  EXPECT_EQ(TypeRegistry::global().add<TriggerOnly>().hooks & (kHookTrigger | kHookCollision), kHookTrigger);
  EXPECT_EQ(TypeRegistry::global().add<Rigidbody>().hooks & (kHookTrigger | kHookCollision | kHookControllerHit), 0u);
}

// Pairs that no component hears are not kept; the ones that are heard are, and a component that
// starts hearing a pair that already touches hears it enter.
TEST_F(ContactTest, OnlyPairsSomeComponentHearsAreKept) {
  SceneObject& g = ground();
  SceneObject& box = dynamicBox("Box", {0, 0.5f, 0});
  box.addComponent<TriggerOnly>();  // hears triggers, and this is a solid pair
  steps(20);
  EXPECT_EQ(physics->contactPairCount(), 0u);
  auto* probe = g.addComponent<ContactProbe>();
  steps(2);
  EXPECT_EQ(physics->contactPairCount(), 1u);
  EXPECT_EQ(probe->count("enter:Box"), 1);
  EXPECT_EQ(probe->count("stay:Box"), 1);
  engine.destroy(*probe);
  steps(2);
  EXPECT_EQ(physics->contactPairCount(), 0u);
}

}  // namespace
}  // namespace hf::test
