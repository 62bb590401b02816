// A physics stress world run as a whole process, to be timed from outside beside the same world in a
// bare Bullet program (or in another engine):
//   1,000 boxes of 1 x 1 x 1 and mass 1, each with a component that drains a number every frame
//   (health -= delta x 0.05, back to 1 at 0), dropped in a 32 x 32 grid at spacing 2 from (-32, 1, -32)
//   (each further 1,024 two higher, box i raised by (i mod 7) x 0.3) onto a static 200 x 1 x 200 box
//   centred on the origin; 200 upright capsules (radius 0.4, 1.8 tall, turning about X and Z locked) on
//   a circle of radius 60 at height 1, each pushed every physics step toward (0, 1, 0): a flat offset
//   to the target longer than 0.7 adds its unit vector x 35 x step to the velocity, then the flat
//   velocity x 8 x step is taken off, twice when the flat speed is over 10. Friction 1, linear damping
//   0.1 and angular damping 1 (a second's share, as the engine's drag) on every body; 3,000 steps of
//   1/50 s.
//
//   stress_world [game options]   the world as a scene ("StressWorld", bench/data) played by the game's
//                                 own headless loop with all its systems, until 3,000 steps are done
//   stress_world --bare           the same world in a bare Bullet world, the same 3,000 steps
// Both print the steps taken and the seconds the steps took (set-up not counted) on standard output.
// Goal: the game's whole run at most 1.10 times the bare one.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
constexpr float kAngularDamping = 1.f;
constexpr float kCapsuleRadius = 0.4f, kCapsuleHeight = 1.8f;

Vec3 boxAt(int i) {
  return {-32.f + static_cast<float>(i % 32) * 2.f, 1.f + static_cast<float>(i / 1024) * 2.f + static_cast<float>(i % 7) * 0.3f,
          -32.f + static_cast<float>(i / 32 % 32) * 2.f};
}
Vec3 capsuleAt(int i) {
  const float a = 6.2831853f * static_cast<float>(i) / kCapsules;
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

// The figures a run prints; the capsules' mean distance from the centre shows the two worlds agree.
void report(const char* what, long steps, Clock::duration took, const std::vector<Vec3>& capsules) {
  double distance = 0;
  for (const Vec3& p : capsules) distance += std::hypot(p.x, p.z);
  std::printf("%s: %ld steps in %.3f s; the capsules end %.6f from the centre on average\n", what, steps,
              std::chrono::duration<double>(took).count(), distance / static_cast<double>(capsules.size()));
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
    const PhysicMaterial material{kFriction, 0.f};
    SceneObject& ground = e.createObject("Ground");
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
      body(o);
      o.addComponent<StressDrain>();
    }
    for (int i = 0; i < kCapsules; ++i) {
      SceneObject& o = e.createObject("Capsule");
      o.transform().setPosition(capsuleAt(i));
      auto* c = o.addComponent<CapsuleCollider>();
      c->setRadius(kCapsuleRadius);
      c->setHeight(kCapsuleHeight);
      c->setMaterial(material);
      capsules_.push_back(body(o));
      capsules_.back()->setConstraints(kFreezeRotationX | kFreezeRotationZ);
      o.addComponent<StressPush>();
    }
    physics_ = e.system<PhysicsSystem>();
    began_ = Clock::now();
  }

  void update() override {
    if (!physics_ || physics_->stepCount() < kSteps || done_) return;
    done_ = true;
    std::vector<Vec3> at;
    for (Rigidbody* b : capsules_) at.push_back(b->position());
    report("game", static_cast<long>(physics_->stepCount()), Clock::now() - began_, at);
    engine().requestQuit();
  }

 private:
  PhysicsSystem* physics_ = nullptr;
  std::vector<Rigidbody*> capsules_;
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

struct BareWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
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
    info.m_linearSleepingThreshold = 0.1f;  // as the engine's Bullet backend
    info.m_angularSleepingThreshold = 0.1f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    add(&floor, 0, Vec3(0.f));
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
  for (btRigidBody* b : world->capsules) {
    const btVector3& p = b->getWorldTransform().getOrigin();
    at.emplace_back(p.x(), p.y(), p.z());
  }
  report("bare", kSteps, took, at);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--bare") == 0) return runBare();
  return runGame(argc, argv);
}
