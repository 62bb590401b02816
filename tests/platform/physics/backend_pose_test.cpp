// A body's pose read back from the physics world: the world keeps a pose once read until it may have
// moved, so every read after a step, a pose set by code or a new body in an old one's place must give
// the pose of now.
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"
#include "platform/physics/physics_backend.h"

namespace hf::test {
namespace {

class BackendPoseTest : public PhysicsTest {
 public:
  PhysicsBackend& world() { return physics->backend(); }
  BodyHandle sphere(BodyType type, const Vec3& at, const Vec3& shapeOffset = Vec3(0.f)) {
    BodyDesc d;
    d.type = type;
    d.position = at;
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.position = shapeOffset;
    d.shapes.push_back(s);
    return world().createBody(d);
  }
  Vec3 where(BodyHandle h) {
    Vec3 p;
    Quat q;
    world().pose(h, p, q);
    return p;
  }
};

struct PoseCase {
  const char* what;
  Vec3 shapeOffset;
  std::function<Vec3(BackendPoseTest&, PhysicsBackend&, BodyHandle&)> change;  // gives where it should be
};

TEST_F(BackendPoseTest, APoseReadAgainAfterTheWorldChangedIsTheNewOne) {
  const Vec3 start{1, 5, 2};
  const PoseCase cases[] = {
      {"set by code", Vec3(0.f),
       [](BackendPoseTest&, PhysicsBackend& w, BodyHandle& h) {
         w.setPose(h, {4, 6, -3}, Quat(1, 0, 0, 0), true);
         return Vec3(4, 6, -3);
       }},
      {"set by code, its shape off its origin", Vec3(0.5f, 0, 0),
       [](BackendPoseTest&, PhysicsBackend& w, BodyHandle& h) {
         w.setPose(h, {-2, 3, 1}, Quat(1, 0, 0, 0), true);
         return Vec3(-2, 3, 1);
       }},
      {"moved by a step", Vec3(0.f),
       [](BackendPoseTest&, PhysicsBackend& w, BodyHandle& h) {
         w.setGravity(Vec3(0.f));
         w.setLinearVelocity(h, {10, 0, 0});
         w.step(0.1f);
         return Vec3(2, 5, 2);  // a metre along x
       }},
      {"a new body in the old one's place", Vec3(0.f),
       [](BackendPoseTest& t, PhysicsBackend& w, BodyHandle& h) {
         w.destroyBody(h);
         w.flush();
         h = t.sphere(BodyType::Dynamic, {7, 1, 7});
         return Vec3(7, 1, 7);
       }},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.what);
    BodyHandle h = sphere(BodyType::Dynamic, start, c.shapeOffset);
    EXPECT_NEAR(where(h).y, start.y, 1e-5f);  // read once: kept until the world changes
    const Vec3 expected = c.change(*this, world(), h);
    const Vec3 p = where(h);
    EXPECT_NEAR(p.x, expected.x, 1e-5f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-5f);
    world().destroyBody(h);
    world().flush();
  }
}

TEST_F(BackendPoseTest, AFallingBodyReadEveryStepIsReadWhereEachStepLeftIt) {
  const BodyHandle h = sphere(BodyType::Dynamic, {0, 10, 0});
  float last = where(h).y;
  for (int i = 0; i < 5; ++i) {
    world().step(0.05f);
    const float y = where(h).y;
    EXPECT_LT(y, last) << "step " << i;
    last = y;
  }
}

}  // namespace
}  // namespace hf::test
