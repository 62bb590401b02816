// The physics step through the engine against the same bodies in a bare Bullet world: 1,000 boxes on a
// height field among 200 capsules driven by the character motor. The engine's step should cost at most
// 1.15 times the bare one: EngineOverBare steps both in turn and prints the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "backends/bullet/bullet_physics.h"
#include "platform/core/engine.h"
#include "platform/core/field_codecs.h"
#include "platform/physics/character_motor.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace hf;

// Boxes and capsules weigh one unit each in the bare world, and both worlds take their counts,
// start places and goals from the constants and helpers here, so a change to one of these reaches
// both sides of the comparison.
constexpr int kBoxes = 1000;
constexpr int kCapsules = 200;
// 65 samples make 64 intervals, so neighbouring samples lie 120 / 64 = 1.875 units apart.
constexpr int kGrid = 65;           // height samples a side
constexpr float kExtent = 120.f;    // the field is kExtent x kExtent, from -kExtent/2
constexpr float kStep = 1.f / 50.f;
constexpr int kWarmUp = 25;         // steps before timing: everything has landed at least once
constexpr int kTimed = 400;

// The result stays within -1.5 to 1.5, the height bounds BareWorld gives its Bullet shape; a
// larger amplitude here needs wider bounds there.
float heightAt(int col, int row) { return 1.5f * std::sin(col * 0.3f) * std::cos(row * 0.25f); }

// Rows of 32, three units apart, with every second row 1.5 higher. Box 33 is column 1 of row 1, at
// (-47, 5.5, -47).
Vec3 boxAt(int i) {
  const int side = 32;
  return {-kExtent / 2 + 10 + (i % side) * 3.f, 4.f + (i / side % 2) * 1.5f, -kExtent / 2 + 10 + (i / side) * 3.f};
}
// Ten rows of 20. Capsule 21 is column 1 of row 1, so it starts at x = -48.5 + 4.8 = -43.7 and z =
// -48.5 + 9.6 = -38.9.
Vec3 capsuleAt(int i) { return {-kExtent / 2 + 11.5f + (i % 20) * 4.8f, 4.f, -kExtent / 2 + 11.5f + (i / 20) * 9.6f}; }
// Where capsule i heads at a given step: a new corner of its cell every two seconds.
Vec3 goalOf(int i, int step) {
  // Adding i starts neighbours on different corners. Legs 0, 1, 2 and 3 give the offsets (-3, -4),
  // (3, -4), (-3, 4) and (3, 4) in x and z, then repeat, so the path alternates between a side and
  // a diagonal of the cell.
  const int leg = step / 100 + i;
  const Vec3 home = capsuleAt(i);
  return home + Vec3((leg % 2) ? 3.f : -3.f, 0.f, (leg / 2 % 2) ? 4.f : -4.f);
}

// The motor's three calls, as the game's movement and enemies make them every physics step.
class Walker : public Component {
  HF_COMPONENT(Walker, Component)
 public:
  static void reflect(Reflector&) {}
  int index = 0;
  // Counts this walker's own fixed updates from 0, as BareWorld::step counts calls of advance().
  int step = 0;
  CharacterMotor* motor = nullptr;
  void awake() override { motor = getComponent<CharacterMotor>(); }
  void fixedUpdate() override {
    motor->moveTo(goalOf(index, step++), 40.f, 0.3f);
    motor->manageSpeed(7.f, 8.f);
    motor->rotateToVelocity(8.f);
  }
};

// Row by row with the column running fastest: sample (c, r) sits at index r * kGrid + c, the
// layout Bullet's height field reads.
std::vector<float> heights() {
  std::vector<float> h;
  for (int r = 0; r < kGrid; ++r)
    for (int c = 0; c < kGrid; ++c) h.push_back(heightAt(c, r));
  return h;
}

// ---- through the engine --------------------------------------------------------------------

std::unique_ptr<Engine> buildEngine() {
  registerPhysicsTypes();
  TypeRegistry::global().add<Walker>();
  auto engine = std::make_unique<Engine>();
  engine->log().setKeepLines(false);
  engine->addSystem(makeBulletPhysics(*engine));
  SceneObject& land = engine->createObject("Land");
  // The engine's field is placed by its corner, so it is shifted by half its extent to lie centred
  // on the origin, where Bullet's own shape is centred already.
  land.transform().setPosition({-kExtent / 2, 0, -kExtent / 2});
  auto* field = land.addComponent<HeightFieldCollider>();
  std::vector<std::vector<float>> rows(kGrid);
  for (int r = 0; r < kGrid; ++r)
    for (int c = 0; c < kGrid; ++c) rows[r].push_back(heightAt(c, r));
  field->setHeights(rows);
  field->setSize({kExtent, 1, kExtent});
  for (int i = 0; i < kBoxes; ++i) {
    SceneObject& o = engine->createObject("Box");
    o.transform().setPosition(boxAt(i));
    o.addComponent<BoxCollider>();
    o.addComponent<Rigidbody>();
  }
  for (int i = 0; i < kCapsules; ++i) {
    SceneObject& o = engine->createObject("Walker");
    o.transform().setPosition(capsuleAt(i));
    auto* cap = o.addComponent<CapsuleCollider>();
    cap->setRadius(0.4f);
    cap->setHeight(1.6f);
    auto* rb = o.addComponent<Rigidbody>();
    // Contacts cannot tip the capsules over; the zero angular factor in BareWorld does the same.
    rb->setConstraints(kFreezeRotation);
    // The motor goes on before the Walker, whose awake() looks it up on the same object.
    o.addComponent<CharacterMotor>();
    o.addComponent<Walker>()->index = i;
  }
  return engine;
}

// Carries totals from one benchmark to the next: EngineStep leaves its time here and
// BareBulletStep divides by its own. The totals compare only because both run the same fixed
// number of iterations.
double engineSeconds = 0, bareSeconds = 0;

void EngineStep(benchmark::State& state) {
  auto engine = buildEngine();
  for (int i = 0; i < kWarmUp; ++i) engine->step(kStep);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine->step(kStep);
  engineSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- a bare Bullet world of the same bodies ------------------------------------------------

struct BareWorld {
  // Declaration order matters from here on: the dispatcher takes the configuration's address, and
  // the world takes those of the four members above it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Must come before the field and keep its size, since the Bullet shape reads these samples
  // through the pointer without copying them.
  std::vector<float> data = heights();
  btHeightfieldTerrainShape field{kGrid, kGrid, data.data(), -1.5f, 1.5f, 1, false};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  // Bullet's height is the distance between the cap centres: 0.8 + 2 * 0.4 gives the 1.6 total set
  // on the engine's capsule.
  btCapsuleShape capsule{0.4f, 0.8f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  // Borrowed from bodies, in capsule order, so that walkers[i] pairs with goalOf(i, step).
  std::vector<btRigidBody*> walkers;
  int step = 0;

  btRigidBody* add(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    // Mass 0 makes a static body, which keeps zero inertia; the land is added this way.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    // Bullet scales spin by (1 - damping)^dt each step, so the drag is converted: 1 - 0.999^50 is
    // about 0.0488, which gives back a factor of 0.999 per step.
    info.m_angularDamping = 1.f - std::pow(1.f - 0.05f * kStep, 1.f / kStep);  // the engine's default angular drag
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    info.m_friction = 0.6f;  // the engine's default material
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    field.setLocalScaling(btVector3(kExtent / (kGrid - 1), 1, kExtent / (kGrid - 1)));
    add(&field, 0, btVector3(0, 0, 0));
    for (int i = 0; i < kBoxes; ++i) {
      const Vec3 p = boxAt(i);
      add(&box, 1, btVector3(p.x, p.y, p.z));
    }
    for (int i = 0; i < kCapsules; ++i) {
      const Vec3 p = capsuleAt(i);
      btRigidBody* b = add(&capsule, 1, btVector3(p.x, p.y, p.z));
      b->setFriction(0.6f);
      b->setAngularFactor(btVector3(0, 0, 0));
      walkers.push_back(b);
    }
  }

  // The motor's arithmetic straight on the bodies, then one step.
  void advance() {
    for (int i = 0; i < kCapsules; ++i) {
      btRigidBody* b = walkers[i];
      const btVector3 pos = b->getWorldTransform().getOrigin();
      const Vec3 g = goalOf(i, step);
      btVector3 to(g.x - pos.x(), 0, g.z - pos.z());
      if (to.length() > 0.3f) {
        // A sleeping body would not be moved by the new velocity.
        b->activate(true);
        // Adds 40 * 0.02 = 0.8 units per second towards the goal each step, horizontally only.
        b->setLinearVelocity(b->getLinearVelocity() + to.normalized() * 40.f * kStep);
      }
      btVector3 flat = b->getLinearVelocity();
      flat.setY(0);
      if (flat.length() > 0) {
        // Takes off 14% of the horizontal velocity, and the same amount again if the whole speed,
        // falling included, is still above 8. At 10 on the flat: 8.6 after the first brake, 7.2
        // after the second.
        const btVector3 brake = -flat * 7.f * kStep;
        b->setLinearVelocity(b->getLinearVelocity() + brake);
        if (b->getLinearVelocity().length() > 8.f) b->setLinearVelocity(b->getLinearVelocity() + brake);
      }
      // Nearly still bodies keep their heading, as their direction means little and the division
      // below needs a length above zero.
      if (flat.length() > 0.1f) {
        const Quat want = lookRotation(Vec3(flat.x(), 0, flat.z()) / flat.length(), axis::up);
        const btQuaternion now = b->getWorldTransform().getRotation();
        // Turns 8 * 0.02 = 16% of the remaining angle each step. Quat takes w first while
        // btQuaternion takes it last, hence the reordering both ways.
        const Quat blended = glm::slerp(Quat(now.w(), now.x(), now.y(), now.z()), want, 8.f * kStep);
        btTransform t = b->getWorldTransform();
        t.setRotation(btQuaternion(blended.x, blended.y, blended.z, blended.w));
        b->setWorldTransform(t);
        b->setInterpolationWorldTransform(t);
      }
    }
    ++step;
    // Zero substeps makes Bullet advance exactly one step of the given length, with no accumulator
    // or interpolation.
    world.stepSimulation(kStep, 0, kStep);
  }
};

void BareBulletStep(benchmark::State& state) {
  auto world = std::make_unique<BareWorld>();
  for (int i = 0; i < kWarmUp; ++i) world->advance();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) world->advance();
  bareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Left out when EngineStep has not run before in this process, for example when a filter selects
  // this benchmark alone.
  if (engineSeconds > 0) state.counters["engine_over_bare"] = engineSeconds / bareSeconds;
}

// Both worlds stepped in turn, each timed on its own, so a busy machine slows them alike.
void EngineOverBare(benchmark::State& state) {
  auto engine = buildEngine();
  auto world = std::make_unique<BareWorld>();
  for (int i = 0; i < kWarmUp; ++i) {
    engine->step(kStep);
    world->advance();
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration inEngine{}, inBare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine->step(kStep);
    const auto t1 = Clock::now();
    world->advance();
    inEngine += t1 - t0;
    inBare += Clock::now() - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = std::chrono::duration<double, std::milli>(inEngine).count() / n;
  state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(inBare).count() / n;
  // Both totals cover the same iterations, so the count cancels out; 1.15 is the limit to compare
  // with.
  state.counters["ratio"] = std::chrono::duration<double>(inEngine).count() / std::chrono::duration<double>(inBare).count();
}

// EngineStep is registered before BareBulletStep, which needs its time. The fixed count also gives
// each benchmark the same stretch of motion: after 25 warm-up steps, steps 25 to 424 take a walker
// through five legs.
BENCHMARK(EngineStep)->Iterations(kTimed)->Unit(benchmark::kMillisecond);
BENCHMARK(BareBulletStep)->Iterations(kTimed)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineOverBare)->Iterations(kTimed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
