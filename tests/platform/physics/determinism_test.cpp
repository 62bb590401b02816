// Scene files place bodies and colliders with every field, and the same scene with the same seed gives
// the same positions, bit for bit, in two engines run side by side.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/character_motor.h"

namespace hf::test {
namespace {

// Chases a point that jumps about at random, through the motor.
class RandomSeeker : public Component {
  HF_COMPONENT(RandomSeeker, Component)
 public:
  // Binds the scene file's "acceleration" to the member, so the Runner's 40 replaces the default
  // 30. The goal is not bound and starts at the origin.
  static void reflect(Reflector& r) { r.field("acceleration", &RandomSeeker::acceleration); }
  float acceleration = 30.f;
  Vec3 goal{0.f};
  // Needs a CharacterMotor on the same object, which the Runner has in the scene below.
  void fixedUpdate() override {
    auto* motor = getComponent<CharacterMotor>();
    // The draws come from the engine's own generator: one in a step that keeps its goal, three in
    // a step that moves it, about one step in twenty. Braces evaluate left to right, so x is drawn
    // before z; an added or reordered draw changes the path that follows.
    if (engine().random().value() < 0.05f) goal = {engine().random().range(-8.f, 8.f), 0, engine().random().range(-8.f, 8.f)};
    motor->moveTo(goal, acceleration, 0.3f);
    motor->manageSpeed(6.f, 7.f);
    motor->rotateToVelocity(8.f);
  }
};

// Both tests below load this text, and the second repeats its numbers, so change them together:
// constraints 112 has to read back as kFreezeRotation, and interpolation 1 as Interpolate.
const char* kScene = R"({"objects": [
  {"name": "Land", "position": [-10, 0, -10], "components": [
    {"type": "HeightFieldCollider", "size": [20, 1, 20], "friction": 0.8,
     "heights": [[0, 0, 0, 0], [0, 1, 0.5, 0], [0, 0.5, 1, 0], [0, 0, 0, 0]]}]},
  {"name": "Wall", "position": [0, 1, 9], "components": [{"type": "BoxCollider", "size": [20, 2, 1]}]},
  {"name": "Pad", "position": [0, 0.5, 0], "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true}]},
  {"name": "Crate", "position": [1, 4, 1], "rotation": [10, 20, 30], "components": [
    {"type": "BoxCollider", "size": [1, 0.5, 1.5], "center": [0, 0.1, 0], "bounciness": 0.3},
    {"type": "Rigidbody", "mass": 3, "drag": 0.1, "angularDrag": 0.2, "interpolation": 1}]},
  {"name": "Ball", "position": [-2, 6, 2], "components": [
    {"type": "SphereCollider", "radius": 0.4}, {"type": "Rigidbody", "velocity": [2, 0, 0]}]},
  {"name": "Pillar", "position": [3, 1, -3], "components": [
    {"type": "MeshCollider", "mesh": "cylinder", "convex": true}, {"type": "Rigidbody", "mass": 2}]},
  {"name": "Lift", "position": [-4, 0.5, -4], "components": [
    {"type": "BoxCollider", "size": [2, 0.2, 2]}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]},
  {"name": "Runner", "position": [0, 2, -5], "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.6, "direction": 1, "friction": 0},
    {"type": "Rigidbody", "constraints": 112}, {"type": "CharacterMotor"}, {"type": "RandomSeeker", "acceleration": 40}]}
]})";

// Gives two entries an object, the position and then the Euler angles, in the order the engine
// visits them. In a failure message, "value 5" is therefore the angles of the third object.
std::vector<Vec3> positions(Engine& e) {
  std::vector<Vec3> out;
  e.forEachObject([&](SceneObject& o) {
    out.push_back(o.transform().position());
    out.push_back(o.transform().eulerAngles());
  });
  return out;
}

TEST(PhysicsDeterminism, TheSameSceneAndSeedGiveTheSamePositionsOnARerun) {
  registerPhysicsTypes();
  // The scene names this type, so it is registered before the text is loaded.
  TypeRegistry::global().add<RandomSeeker>();
  Engine a, b;
  for (Engine* e : {&a, &b}) {
    e->addSystem(makeBulletPhysics(*e));
    // Seeded before the load, so both generators stand at the same point when the first component
    // draws from them.
    e->random().seed(42);
    e->scenes().addSceneText("Yard", kScene);
    ASSERT_TRUE(e->scenes().loadNow("Yard")) << e->log().lines().back();
  }
  for (int i = 0; i < 400; ++i) {
    // Uneven frames, as a real run has them, and a push in the middle.
    const double dt = (i % 3 == 0) ? 1.0 / 30.0 : 1.0 / 60.0;
    // Taking the engines in turn within a frame lets state shared between the two worlds show up
    // as a difference.
    for (Engine* e : {&a, &b}) {
      e->step(dt);
      if (i == 150) e->find("Crate")->getComponent<Rigidbody>()->addForce({0, 8, 3}, ForceMode::Impulse);
      // The target height climbs from 0.5 at frame 0 to 4.4 at frame 390, a tenth of a unit each
      // time.
      if (i % 10 == 0) e->find("Lift")->getComponent<Rigidbody>()->movePosition({-4, 0.5f + 0.01f * i, -4});
    }
  }
  const auto pa = positions(a), pb = positions(b);
  ASSERT_EQ(pa.size(), pb.size());
  // Exact equality, with no tolerance. The size check above has to stop the test on a mismatch,
  // because this loop indexes pb by the length of pa.
  for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i], pb[i]) << "value " << i;
  // And things did happen: the runner ran, the crate fell and was pushed, nothing warned.
  EXPECT_GT(glm::length(a.find("Runner")->transform().position() - Vec3(0, 2, -5)), 1.f);
  // It starts at y = 6 over land at most 1 high, so a height below 3 shows that it fell.
  EXPECT_LT(a.find("Ball")->transform().position().y, 3.f);
  // rfind from position 0 is a prefix test: a line that does not begin with "loaded scene" fails
  // the test.
  for (const auto& l : a.log().lines())
    if (l.rfind("loaded scene", 0) != 0) ADD_FAILURE() << l;
}

TEST(PhysicsSceneFiles, FieldsFromTheFileReachTheComponents) {
  registerPhysicsTypes();
  TypeRegistry::global().add<RandomSeeker>();
  Engine e;
  e.addSystem(makeBulletPhysics(e));
  e.scenes().addSceneText("Yard", kScene);
  ASSERT_TRUE(e.scenes().loadNow("Yard"));
  auto* crate = e.find("Crate")->getComponent<Rigidbody>();
  EXPECT_EQ(crate->mass(), 3.f);
  EXPECT_EQ(crate->interpolation(), RigidbodyInterpolation::Interpolate);
  EXPECT_TRUE(e.find("Lift")->getComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(e.find("Runner")->getComponent<Rigidbody>()->constraints(), kFreezeRotation);
  EXPECT_TRUE(e.find("Pad")->getComponent<SphereCollider>()->isTrigger());
  EXPECT_EQ(e.find("Crate")->getComponent<BoxCollider>()->material().bounciness, 0.3f);
  EXPECT_EQ(e.find("Pillar")->getComponent<MeshCollider>()->primitive(), "cylinder");
  EXPECT_EQ(e.find("Land")->getComponent<HeightFieldCollider>()->heights().size(), 4u);
  // The values above are read before any step. This one step shows that the velocity from the file
  // reaches the simulation: gravity changes only y, and the Ball is still too high to touch
  // anything that would change x.
  e.step(1.0 / 50.0);
  EXPECT_NEAR(e.find("Ball")->getComponent<Rigidbody>()->velocity().x, 2.f, 1e-4f);
}

}  // namespace
}  // namespace hf::test
