// However a backend reports a touching pair within one step (once, twice, the other way round, or
// both), the objects hear one enter, then one stay a step, then one exit; every reported point
// reaches both sides, its normal turned toward the side that hears it.
#include <gtest/gtest.h>

#include "backends/headless/null_physics.h"
#include "physics_fixture.h"

namespace hf::test {
namespace {

// Reports exactly the pairs the test sets, after every step.
class ScriptedContacts : public NullPhysicsBackend {
 public:
  std::vector<RawContactPair> pairs;
  std::vector<RawContactPoint> points;
  void contacts(std::vector<RawContactPair>& p, std::vector<RawContactPoint>& pts) override {
    p = pairs;
    pts = points;
  }
};

struct PairCase {
  const char* what;
  std::string reports;  // one letter a report: 'a' is (Box, Floor), 'b' is (Floor, Box)
  bool trigger;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.what; }
};

class ContactPairTest : public EngineTest, public testing::WithParamInterface<PairCase> {
 protected:
  ScriptedContacts* backend = nullptr;
  SceneObject* box = nullptr;
  SceneObject* floor = nullptr;
  ContactProbe* boxProbe = nullptr;
  ContactProbe* floorProbe = nullptr;

  void SetUp() override {
    registerPhysicsTypes();
    TypeRegistry::global().add<ContactProbe>();
    auto b = std::make_unique<ScriptedContacts>();
    backend = b.get();
    engine.addSystem(std::make_unique<PhysicsSystem>(engine, std::move(b)));
    box = &engine.createObject("Box");
    box->addComponent<BoxCollider>();
    box->addComponent<Rigidbody>();
    floor = &engine.createObject("Floor");
    floor->addComponent<BoxCollider>()->setTrigger(GetParam().trigger);
    boxProbe = box->addComponent<ContactProbe>();
    floorProbe = floor->addComponent<ContactProbe>();
    step();  // both in the world
  }
  void step() { engine.step(1.0 / 50.0); }
  // This step's reports; each brings one point, the box resting on the floor (normal from B to A).
  void report(const std::string& letters) {
    backend->pairs.clear();
    backend->points.clear();
    BodyOwner* boxOwner = box->getComponent<Rigidbody>();
    BodyOwner* floorOwner = floor->getComponent<BoxCollider>();
    for (char l : letters) {
      const bool boxFirst = l == 'a';
      backend->pairs.push_back({boxFirst ? boxOwner : floorOwner, 0, boxFirst ? floorOwner : boxOwner, 0,
                                static_cast<int>(backend->points.size()), 1});
      backend->points.push_back({Vec3(0), Vec3(0), Vec3(0, boxFirst ? 1.f : -1.f, 0), 0.f});
    }
  }
  int heard(ContactProbe* p, const char* phase, const char* other) const {
    const std::string prefix = GetParam().trigger ? std::string("t") + phase : phase;
    return p->count(prefix + ":" + other);
  }
};

TEST_P(ContactPairTest, OneEnterOneStayAStepAndOneExit) {
  const PairCase& c = GetParam();
  report(c.reports);
  step();
  EXPECT_EQ(heard(boxProbe, "enter", "Floor"), 1) << c.what;
  EXPECT_EQ(heard(floorProbe, "enter", "Box"), 1) << c.what;
  EXPECT_EQ(heard(boxProbe, "stay", "Floor"), 0) << c.what;
  if (!c.trigger) {
    const auto& seenByBox = boxProbe->lastCollision.contacts;
    ASSERT_EQ(seenByBox.size(), c.reports.size()) << c.what;
    for (const ContactPoint& p : seenByBox) EXPECT_FLOAT_EQ(p.normal.y, 1.f) << c.what << ": up, at the box";
    for (const ContactPoint& p : floorProbe->lastCollision.contacts)
      EXPECT_FLOAT_EQ(p.normal.y, -1.f) << c.what << ": down, at the floor";
  }
  step();  // the same reports again
  EXPECT_EQ(heard(boxProbe, "enter", "Floor"), 1) << c.what;
  EXPECT_EQ(heard(boxProbe, "stay", "Floor"), 1) << c.what;
  EXPECT_EQ(heard(floorProbe, "stay", "Box"), 1) << c.what;
  report("");
  step();
  EXPECT_EQ(heard(boxProbe, "exit", "Floor"), 1) << c.what;
  EXPECT_EQ(heard(floorProbe, "exit", "Box"), 1) << c.what;
  EXPECT_EQ(boxProbe->events.size(), 3u) << c.what;
  EXPECT_EQ(floorProbe->events.size(), 3u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Reports, ContactPairTest,
                         testing::Values(PairCase{"once", "a", false}, PairCase{"twice", "aa", false},
                                         PairCase{"swapped", "b", false}, PairCase{"both ways", "ab", false},
                                         PairCase{"swapped first, then twice", "bab", false},
                                         PairCase{"a trigger twice", "aa", true},
                                         PairCase{"a trigger both ways", "ba", true}));

}  // namespace
}  // namespace hf::test
