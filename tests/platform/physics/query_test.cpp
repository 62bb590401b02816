// Ray casts, sphere casts and overlaps: nearest hit and its details, distance limits, layer masks,
// triggers skipped when asked, every hit in order, and colliders seen before their first step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/physics.h"

namespace hf::test {
namespace {

// Places three unit boxes on the z axis and checks what rays, sphere casts, overlaps and bounds
// queries report about them. SetUp puts the trigger Zone at z 1.5 to 2.5, Near at 4.5 to 5.5 and
// Far at 9.5 to 10.5, so the expected distances follow from those faces. Tests query either
// through the static Physics calls, which take an engine, or directly on the fixture's physics
// system. Many pass QueryTriggers::Ignore, because otherwise Zone would be the first hit along +z.
// Tests that need other shapes or an engine in another state build their own.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    near_ = &staticBox("Near", {0, 0, 5}, Vec3(1.f));
    far_ = &staticBox("Far", {0, 0, 10}, Vec3(1.f));
    zone_ = &staticBox("Zone", {0, 0, 2}, Vec3(1.f));
    zone_->getComponent<BoxCollider>()->setTrigger(true);
  }
  SceneObject* near_ = nullptr;
  SceneObject* far_ = nullptr;
  SceneObject* zone_ = nullptr;
};

TEST_F(QueryTest, ARayReportsTheNearestShapeWithPointNormalAndDistance) {
  RaycastHit hit;
  // The direction has length 2 on purpose: the distance must still come out as 4.5 in world units,
  // not scaled by the direction's length.
  ASSERT_TRUE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 2}, 100, hit, kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object, near_);
  EXPECT_EQ(hit.collider, near_->getComponent<BoxCollider>());
  // The static boxes carry no Rigidbody, so a hit on one names its object and collider but no
  // body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
  // A limit of 4 ends half a unit before Near's face at 4.5.
  EXPECT_FALSE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 4.f, kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_FALSE(Physics::raycast(engine, {0, 0, 0}, {0, 1, 0}, 100));
}

TEST_F(QueryTest, ARaySkipsTheBodyItIsToldToIgnoreAndEveryRayIsCounted) {
  SceneObject& crate = dynamicBox("Crate", {0, 0, 3.5f}, {1, 1, 1});
  body(crate).setUseGravity(false);
  crate.addComponent<SphereCollider>()->setCenter({0, 0, 0.2f});  // a second shape of the same body
  // The counter is compared by difference, so rays cast before this point do not matter.
  const std::uint64_t before = physics->rayCount();
  RaycastHit hit;
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 100, hit, kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object, &crate);
  // Ignoring a body must drop both the box and the sphere of the crate; if only one were skipped,
  // the crate would still be hit before Near.
  ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 100, hit, kDefaultRaycastLayers, QueryTriggers::Ignore,
                               &body(crate)));
  EXPECT_EQ(hit.object, near_);
  physics->raycastAll({0, 0, 0}, {0, 0, 1}, 100);
  // Two single casts and one raycastAll make 3: a raycastAll counts as one ray however many shapes
  // it reports.
  EXPECT_EQ(physics->rayCount() - before, 3u);
}

TEST_F(QueryTest, TriggersAreHitUnlessAskedToBeSkipped) {
  RaycastHit hit;
  // With no trigger argument triggers do count, so Zone's face at 1.5 comes before Near's at 4.5.
  ASSERT_TRUE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, zone_);
  ASSERT_TRUE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, hit, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object, near_);
}

TEST_F(QueryTest, LayerMasksSkipShapesOnOtherLayers) {
  // This layer is outside kDefaultRaycastLayers, so the ray goes through Near and on to Far.
  near_->getComponent<BoxCollider>()->setLayer(kIgnoreRaycastLayer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, hit, kDefaultRaycastLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object, far_);
  far_->getComponent<BoxCollider>()->setLayer(5);
  // The mask has one bit per layer. With Near and Far moved off layer 0 and Zone skipped as a
  // trigger, nothing is left to hit.
  EXPECT_FALSE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, hit, 1u << 0, QueryTriggers::Ignore));
  ASSERT_TRUE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, hit, 1u << 5, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object, far_);
}

TEST_F(QueryTest, RaycastAllReportsEveryShapeNearestFirst) {
  auto hits = Physics::raycastAll(engine, {0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object, zone_);
  EXPECT_EQ(hits[1].object, near_);
  EXPECT_EQ(hits[2].object, far_);
  // Within 7 units only Near remains: Zone is skipped as a trigger and Far starts at 9.5.
  EXPECT_EQ(Physics::raycastAll(engine, {0, 0, 0}, {0, 0, 1}, 7, kAllLayers, QueryTriggers::Ignore).size(), 1u);
}

TEST_F(QueryTest, SphereCastsAndOverlapsFindShapesAroundThePath) {
  RaycastHit hit;
  // A thin ray beside the boxes misses; a fat sphere along it touches the near one.
  EXPECT_FALSE(Physics::raycast(engine, {0.8f, 0, 0}, {0, 0, 1}, 100, hit, kAllLayers, QueryTriggers::Ignore));
  // The boxes end at x 0.5. The ray at x 0.8 passes beside them, while a radius of 0.5 reaches in
  // to x 0.3.
  ASSERT_TRUE(Physics::sphereCast(engine, {0.8f, 0, 0}, 0.5f, {0, 0, 1}, 100, hit, kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.object, near_);
  // The sphere covers z 2.3 to 4.7, which takes in the end of Zone at 2.5 and the start of Near at
  // 4.5.
  auto around = Physics::overlapSphere(engine, {0, 0, 3.5f}, 1.2f);
  ASSERT_EQ(around.size(), 2u);
  // From z 10.4 the sphere just overlaps Far, which ends at 10.5; the next one, at 7 to 8, lies in
  // the gap between Near and Far.
  EXPECT_TRUE(Physics::checkSphere(engine, {0, 0, 10.9f}, 0.5f));
  EXPECT_FALSE(Physics::checkSphere(engine, {0, 0, 7.5f}, 0.5f));
  EXPECT_EQ(Physics::overlapSphere(engine, {0, 0, 2}, 0.5f, kAllLayers, QueryTriggers::Ignore).size(), 0u);
}

// Bounds only: a box reaches what its bounds meet, each child of a compound by its own bounds, triggers
// unless asked to be skipped; a ball whose bounds' corner it takes is reported though untouched.
TEST_F(QueryTest, ABoundsQueryGivesWhatTheBoxMeetsByBoundsAlone) {
  // Names are sorted so the checks do not depend on the order in which overlapBounds returns
  // colliders.
  auto names = [&](const Vec3& lo, const Vec3& hi, QueryTriggers triggers = QueryTriggers::Collide) {
    std::vector<std::string> out;
    for (Collider* c : physics->overlapBounds(lo, hi, kAllLayers, triggers)) out.push_back(c->object().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names({-1, -1, 1}, {1, 1, 5}), (std::vector<std::string>{"Near", "Zone"}));
  EXPECT_EQ(names({-1, -1, 1}, {1, 1, 5}, QueryTriggers::Ignore), (std::vector<std::string>{"Near"}));
  EXPECT_EQ(names({1, 1, 5}, {-1, -1, 1}), (std::vector<std::string>{"Near", "Zone"}));  // corners either way
  EXPECT_TRUE(names({3, 3, 3}, {4, 4, 4}).empty());
  SceneObject& crate = dynamicBox("Crate", {20, 0, 0}, {1, 1, 1});
  body(crate).setUseGravity(false);
  SphereCollider* ball = crate.addComponent<SphereCollider>();
  ball->setCenter({0, 0, 3});
  ball->setRadius(1.f);
  steps(1);
  // The ball is centred at (20, 0, 3) with radius 1, so its bounds end at (21, 1, 4). The query's
  // closest corner is 0.8 away on each axis, about 1.39 in all, so it meets the bounds but not the
  // ball.
  const auto hits = physics->overlapBounds({20.8f, 0.8f, 3.8f}, {21, 1, 4});  // the ball's corner only
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], ball);
  // The crate's box ends at z 0.5 and the ball's bounds start at z 2. One bounds around the whole
  // compound would wrongly report a hit here.
  EXPECT_TRUE(physics->overlapBounds({20.8f, 0.8f, 1.6f}, {21, 1, 1.8f}).empty());  // between the two
}

TEST_F(QueryTest, NewCollidersAreSeenAtOnceAndRemovedOnesNoMore) {
  // The wall's face is at z 0.9, in front of Zone. No step runs in this test, so each change must
  // show in the very next query.
  SceneObject& wall = staticBox("Wall", {0, 0, 1}, {4, 4, 0.2f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, &wall);
  wall.setActive(false);
  ASSERT_TRUE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, zone_);
  engine.destroyImmediate(*zone_);
  ASSERT_TRUE(Physics::raycast(engine, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, near_);
}

TEST_F(QueryTest, ASystemAddedAfterTheObjectsTakesThemIn) {
  Engine late;
  registerPhysicsTypes();
  SceneObject& box = late.createObject("Box");
  box.transform().setPosition({0, 0, 3});
  box.addComponent<BoxCollider>();
  // The system is added last and no step follows, so the collider can only be found if the system
  // picks up objects that already exist.
  late.addSystem(makeBulletPhysics(late));
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(late, {0, 0, 0}, {0, 0, 1}, 10, hit));
  EXPECT_EQ(hit.object, &box);
}

TEST_F(QueryTest, QueriesOnAnEngineWithoutPhysicsFindNothing) {
  Engine bare;
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast(bare, {0, 0, 0}, {0, 0, 1}, 100, hit));
  // Having no physics system is an ordinary empty result for callers, not an error.
  EXPECT_TRUE(Physics::overlapSphere(bare, {0, 0, 0}, 100).empty());
}

}  // namespace
}  // namespace hf::test
