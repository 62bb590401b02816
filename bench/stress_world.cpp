// A physics stress world run as a whole process, to be timed from outside beside the same world in a
// bare Bullet program. The world is the peer engine's stress world, parameter for parameter (its
// source lists them so):
//   1,000 boxes of 1 x 1 x 1 and mass 1, each with a component that drains a number every frame
//   (health -= delta x 0.05, back to 1 at 0), dropped in a 32 x 32 grid at spacing 2 from (-32, 1, -32)
//   (each further 1,024 two higher, box i raised by (i mod 7) x 0.3) onto a static 200 x 1 x 200 box
//   whose top is at y = 0; 200 upright capsules (radius 0.4, 1.8 tall, mass 1, turning about X and Z
//   locked) at height 1 on a circle of radius 60, capsule i at the angle i x 0.314159 (20 spots, ten
//   capsules on each), each pushed every physics step toward (0, 1, 0): a flat offset to the target
//   longer than 0.7 adds its unit vector x 35 x step to the velocity, then the flat velocity x 8 x step
//   is taken off, twice when the flat speed is over 10. Friction 1, bounciness 0; linear and angular
//   drag 0.1 (a second's share, as the engine's drag, turned into Bullet's damping the same way on
//   both sides); gravity 9.8; bodies may sleep under 0.2 units and 0.2 radians a second; 3,000 steps
//   of 1/50 s.
//
//   stress_world [game options]   the world as a scene ("StressWorld", bench/data) played by the game's
//                                 own headless loop with all its systems, until 3,000 steps are done
//   stress_world --bare           the same world in a bare Bullet world, the same 3,000 steps
//   stress_world --check          both in turn, in one process; fails (exit 1) unless every body ends
//                                 where the other run left it, to the last bit
// Each run prints the steps taken, the seconds the steps took (set-up not counted), the capsules' mean
// distance from the centre and a hash of every body's final position (its bits, boxes then capsules).
// The bare world uses what the engine's Bullet world applies to itself: bounds of sleeping bodies are
// not worked out again each step (setForceUpdateAllAabbs(false)), and a body falling asleep has its
// bounds worked out once more (SleepBoundsWorld below); bounds set as they stood leave the tree of
// bounds as it is (SteadyBroadphase below); friction 1 and bounciness 0 combine to the
// same under Bullet's rule and the engine's. What the bare program leaves out is the engine: its
// scene, components, transforms, contact hooks and the rest of the game's systems. The engine's world
// also leaves a body asleep beside nothing that moves out of Bullet's walks over bodies and islands
// until something comes near (its steps are the same to the bit, as --check shows); the bare world
// keeps walking those, so on this one count it does more than the game.
// Goal: the game's whole run at most 1.05 times the bare one.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace hf;
using Clock = std::chrono::steady_clock;

constexpr int kBoxes = 1000;
constexpr int kCapsules = 200;
constexpr int kSteps = 3000;
constexpr float kStep = 1.f / 50.f;
constexpr float kFriction = 1.f;
constexpr float kLinearDamping = 0.1f;
constexpr float kAngularDamping = 0.1f;
constexpr float kGravity = 9.8f;
constexpr float kSleepThreshold = 0.2f;
constexpr float kCapsuleRadius = 0.4f, kCapsuleHeight = 1.8f;

Vec3 boxAt(int i) {
  return {-32.f + static_cast<float>(i % 32) * 2.f, 1.f + static_cast<float>(i / 1024) * 2.f + static_cast<float>(i % 7) * 0.3f,
          -32.f + static_cast<float>(i / 32 % 32) * 2.f};
}
Vec3 capsuleAt(int i) {
  const float a = static_cast<float>(i) * 0.314159f;
  return {60.f * std::cos(a), 1.f, 60.f * std::sin(a)};
}

// The push of one capsule for one step: its new velocity from its position and velocity.
Vec3 pushed(const Vec3& position, Vec3 v, float step) {
  const Vec3 to{-position.x, 0.f, -position.z};
  const float distance = glm::length(to);
  if (distance > 0.7f) v += to / distance * 35.f * step;
  const Vec3 flat{v.x, 0.f, v.z};
  const Vec3 brake = flat * 8.f * step;
  v -= brake;
  if (glm::length(flat) > 10.f) v -= brake;
  return v;
}

// A hash (FNV-1a) of the bits of every position, in order.
std::uint64_t hashOf(const std::vector<Vec3>& positions) {
  std::uint64_t h = 1469598103934665603ull;
  for (const Vec3& p : positions) {
    unsigned char bytes[sizeof(float) * 3];
    std::memcpy(bytes, &p.x, sizeof(float));
    std::memcpy(bytes + 4, &p.y, sizeof(float));
    std::memcpy(bytes + 8, &p.z, sizeof(float));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
  return h;
}

std::uint64_t lastHash = 0;  // of the run that reported last

// The figures a run prints; `bodies` are the boxes, then the capsules.
void report(const char* what, long steps, Clock::duration took, const std::vector<Vec3>& bodies) {
  double distance = 0;
  for (int i = kBoxes; i < kBoxes + kCapsules; ++i) distance += std::hypot(bodies[i].x, bodies[i].z);
  lastHash = hashOf(bodies);
  std::printf("%s: %ld steps in %.3f s; the capsules end %.6f from the centre on average; positions %016llx\n", what,
              steps, std::chrono::duration<double>(took).count(), distance / kCapsules,
              static_cast<unsigned long long>(lastHash));
}

// ---- the world as game components --------------------------------------------------------------

class StressDrain : public Component {
  HF_COMPONENT(StressDrain, Component)
 public:
  static void reflect(Reflector&) {}
  float health = 1.f;
  void update() override {
    health -= time().deltaTime() * 0.05f;
    if (health <= 0.f) health = 1.f;
  }
};

class StressPush : public Component {
  HF_COMPONENT(StressPush, Component)
 public:
  static void reflect(Reflector&) {}
  void awake() override { body_ = getComponent<Rigidbody>(); }
  void fixedUpdate() override { body_->setVelocity(pushed(body_->position(), body_->velocity(), time().deltaTime())); }

 private:
  Rigidbody* body_ = nullptr;
};

// Builds the world when it wakes and ends the run once the physics has taken its 3,000 steps.
class StressWorld : public Component {
  HF_COMPONENT(StressWorld, Component)
 public:
  static void reflect(Reflector&) {}

  void awake() override {
    Engine& e = engine();
    physics_ = e.system<PhysicsSystem>();
    physics_->setGravity({0.f, -kGravity, 0.f});
    physics_->setSleepThresholds(kSleepThreshold, kSleepThreshold);
    const PhysicMaterial material{kFriction, 0.f};
    SceneObject& ground = e.createObject("Ground");
    ground.transform().setPosition({0.f, -0.5f, 0.f});
    auto* floor = ground.addComponent<BoxCollider>();
    floor->setSize({200, 1, 200});
    floor->setMaterial(material);
    auto body = [&](SceneObject& o) {
      auto* b = o.addComponent<Rigidbody>();
      b->setMass(1.f);
      b->setDrag(kLinearDamping);
      b->setAngularDrag(kAngularDamping);
      return b;
    };
    for (int i = 0; i < kBoxes; ++i) {
      SceneObject& o = e.createObject("Box");
      o.transform().setPosition(boxAt(i));
      o.addComponent<BoxCollider>()->setMaterial(material);
      bodies_.push_back(body(o));
      o.addComponent<StressDrain>();
    }
    for (int i = 0; i < kCapsules; ++i) {
      SceneObject& o = e.createObject("Capsule");
      o.transform().setPosition(capsuleAt(i));
      auto* c = o.addComponent<CapsuleCollider>();
      c->setRadius(kCapsuleRadius);
      c->setHeight(kCapsuleHeight);
      c->setMaterial(material);
      bodies_.push_back(body(o));
      bodies_.back()->setConstraints(kFreezeRotationX | kFreezeRotationZ);
      o.addComponent<StressPush>();
    }
    began_ = Clock::now();
  }

  void update() override {
    if (!physics_ || physics_->stepCount() < static_cast<std::uint64_t>(kSteps) || done_) return;
    done_ = true;
    std::vector<Vec3> at;
    for (Rigidbody* b : bodies_) at.push_back(b->position());
    report("game", static_cast<long>(physics_->stepCount()), Clock::now() - began_, at);
    engine().requestQuit();
  }

 private:
  PhysicsSystem* physics_ = nullptr;
  std::vector<Rigidbody*> bodies_;  // the boxes, then the capsules
  Clock::time_point began_;
  bool done_ = false;
};

int runGame(int argc, char** argv) {
  auto& types = TypeRegistry::global();
  types.add<StressDrain>();
  types.add<StressPush>();
  types.add<StressWorld>();
  // The world's scene lives with the benchmarks, apart from the game's scenes.
  setenv("HORNFIELD_DATA", HF_SOURCE_DIR "/bench/data", 0);
  const std::string dataDir = (std::filesystem::temp_directory_path() / "hornfield-stress-world").string();
  std::vector<std::string> args = {argv[0], "--headless", "--scene", "StressWorld", "--data-dir", dataDir};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::vector<char*> raw;
  for (std::string& a : args) raw.push_back(a.data());
  return runApp(static_cast<int>(raw.size()), raw.data());
}

// ---- the same world in bare Bullet ---------------------------------------------------------------

// The engine's drag as Bullet's damping (see PhysicsSystem): the share of speed lost per second when
// compounded every step, matched over one step.
float damping(float drag) { return 1.f - std::pow(1.f - drag * kStep, 1.f / kStep); }

// Bullet's world with the one thing the engine's world adds to a step that changes its outcome: a
// body falling asleep has its bounds worked out once more (they stretched over its last predicted
// motion) and keeps them while it sleeps. Without it the two runs part once boxes start to sleep.
struct SleepBoundsWorld final : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  std::vector<char> asleep;  // by the body's user index, as the last step left it

  void updateActivationState(btScalar timeStep) override {
    btDiscreteDynamicsWorld::updateActivationState(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      const auto at = static_cast<std::size_t>(body->getUserIndex());
      if (at >= asleep.size()) asleep.resize(at + 1, 0);
      const bool now = body->getActivationState() == ISLAND_SLEEPING;
      if (now && !asleep[at]) updateSingleAabb(body);
      asleep[at] = now;
    }
  }
};

// Bullet's tree of bounds as the engine keeps it: a body whose bounds came out as they stood (a body set
// where it was) stays where it is in the trees, with no search for the pairs it has. Without it the two
// runs part where pairs that no longer touch are let go.
struct SteadyBroadphase final : btDbvtBroadphase {
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    const auto* p = static_cast<const btDbvtProxy*>(proxy);
    if (aabbMin == p->m_aabbMin && aabbMax == p->m_aabbMax) return;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  }
};

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  SteadyBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SleepBoundsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floor{btVector3(100, 0.5f, 100)};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btCapsuleShape capsule{kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> capsules;
  std::vector<float> health = std::vector<float>(kBoxes, 1.f);

  btRigidBody* add(btCollisionShape* shape, float mass, const Vec3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    info.m_friction = kFriction;
    info.m_linearDamping = damping(kLinearDamping);
    info.m_angularDamping = damping(kAngularDamping);
    info.m_linearSleepingThreshold = kSleepThreshold;
    info.m_angularSleepingThreshold = kSleepThreshold;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setUserIndex(static_cast<int>(bodies.size() - 1));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  BareWorld() {
    world.setGravity(btVector3(0, -kGravity, 0));
    world.setForceUpdateAllAabbs(false);  // as the engine's world: sleeping bodies keep their bounds
    add(&floor, 0, Vec3(0.f, -0.5f, 0.f));
    for (int i = 0; i < kBoxes; ++i) add(&box, 1, boxAt(i));
    for (int i = 0; i < kCapsules; ++i) {
      btRigidBody* b = add(&capsule, 1, capsuleAt(i));
      b->setAngularFactor(btVector3(0, 1, 0));
      capsules.push_back(b);
    }
  }

  ~BareWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  void step() {
    for (btRigidBody* b : capsules) {
      const btVector3& p = b->getWorldTransform().getOrigin();
      const btVector3& v = b->getLinearVelocity();
      const Vec3 next = pushed({p.x(), p.y(), p.z()}, {v.x(), v.y(), v.z()}, kStep);
      b->setLinearVelocity(btVector3(next.x, next.y, next.z));
      if (next != Vec3(0.f)) b->activate(true);  // as the engine's backend does
    }
    world.stepSimulation(kStep, 0, kStep);
    for (float& h : health) {
      h -= kStep * 0.05f;
      if (h <= 0.f) h = 1.f;
    }
  }
};

int runBare() {
  auto world = std::make_unique<BareWorld>();
  const auto began = Clock::now();
  for (int i = 0; i < kSteps; ++i) world->step();
  const auto took = Clock::now() - began;
  std::vector<Vec3> at;
  for (std::size_t i = 1; i < world->bodies.size(); ++i) {  // the floor first, then boxes and capsules
    const btVector3& p = world->bodies[i]->getWorldTransform().getOrigin();
    at.emplace_back(p.x(), p.y(), p.z());
  }
  report("bare", kSteps, took, at);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) return runBare();
  if (argc == 2 && std::strcmp(argv[1], "--check") == 0) {
    runBare();
    const std::uint64_t bare = lastHash;
    lastHash = 0;
    char* plain[] = {argv[0]};
    if (const int code = runGame(1, plain); code != 0) return code;
    if (lastHash == bare) {
      std::printf("the game's run ends where bare Bullet's does, every body to the last bit\n");
      return 0;
    }
    std::printf("the game's run and bare Bullet's end apart\n");
    return 1;
  }
  return runGame(argc, argv);
}
