// The small decoration behaviours: three rotators, the flickering light and the switch-off hook.
#include <gtest/gtest.h>

#include <functional>

#include "level/decorations.h"
#include "platform/render/render_components.h"
#include "support/engine_fixture.h"
#include "app/engine_setup.h"

namespace hf::test {
namespace {

class DecorationTest : public EngineTest {
 protected:
  void SetUp() override { registerAllTypes(); }
};

TEST_F(DecorationTest, RotatorsTurnByTheirRatesAboutTheirAxes) {
  struct Case {
    const char* what;
    std::function<void(SceneObject&)> add;
    Vec3 tilt;   // the object's own rotation to start with
    Vec3 after;  // its forward axis after 0.5 s at 10 frames a second (a quarter turn)
  };
  const Vec3 tilted{0, 0, 90};  // rolled: its own up is the world's -X, so its own yaw pitches it up
  const Case cases[] = {
      {"Rotate: axis x rate, per second, own axes",
       [](SceneObject& o) { auto* r = o.addComponent<Rotate>(); r->axis = {0, 1, 0}; r->rate = 180; }, {}, {1, 0, 0}},
      {"csRotate: per frame, whatever the frame",
       [](SceneObject& o) { o.addComponent<csRotate>()->YRotateSpeed = 18; }, {}, {1, 0, 0}},
      {"INF_ContinuousRotation about the world",
       [](SceneObject& o) { o.addComponent<INF_ContinuousRotation>()->Y = 180; }, tilted, {1, 0, 0}},
      {"INF_ContinuousRotation about its own axes",
       [](SceneObject& o) { auto* r = o.addComponent<INF_ContinuousRotation>(); r->Y = 180; r->local = true; }, tilted, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SceneObject& o = engine.createObject("Spinner");
    o.transform().setEulerAngles(c.tilt);
    c.add(o);
    for (int i = 0; i < 5; ++i) engine.step(0.1);
    const Vec3 f = o.transform().forward();
    EXPECT_NEAR(f.x, c.after.x, 1e-3f) << c.what;
    EXPECT_NEAR(f.y, c.after.y, 1e-3f) << c.what;
    EXPECT_NEAR(f.z, c.after.z, 1e-3f) << c.what;
    engine.destroyImmediate(o);
  }
}

TEST_F(DecorationTest, AboutTheWorldOrItsOwnAxesATiltedRotatorEndsUpDifferently) {
  SceneObject& world = engine.createObject("World");
  SceneObject& own = engine.createObject("Own");
  for (SceneObject* o : {&world, &own}) o->transform().setEulerAngles({0, 0, 90});
  world.addComponent<INF_ContinuousRotation>()->Y = 90;
  auto* local = own.addComponent<INF_ContinuousRotation>();
  local->Y = 90;
  local->local = true;
  for (int i = 0; i < 10; ++i) engine.step(0.1);
  // Own up is world -X: about its own axes it turns about the world's X, its up stays -X.
  EXPECT_NEAR(own.transform().up().x, -1.f, 1e-3f);
  EXPECT_NEAR(world.transform().up().x, 0.f, 1e-3f);
  EXPECT_NEAR(std::abs(world.transform().up().z), 1.f, 1e-3f);
}

TEST_F(DecorationTest, AFlickeringLightStaysBetweenOneAndAHalfAndOnePointEightFive) {
  SceneObject& torch = engine.createObject("Torch");
  torch.transform().setPosition({3, 2, 0});
  Light& light = *torch.addComponent<Light>();
  torch.addComponent<LightFlicker>();
  float low = 10.f, high = 0.f;
  for (int i = 0; i < 300; ++i) {
    engine.step(1.0 / 30);
    EXPECT_FLOAT_EQ(light.intensity, LightFlicker::intensityAt({3, 2, 0}, engine.time().time()));
    low = std::min(low, light.intensity);
    high = std::max(high, light.intensity);
  }
  EXPECT_GE(low, 1.5f);
  EXPECT_LE(high, 1.85f);
  EXPECT_GT(high - low, 0.2f) << "it flickers";
  EXPECT_FLOAT_EQ(LightFlicker::intensityAt({0, 0, 0}, 0), 1.675f);
}

TEST_F(DecorationTest, GoOffSwitchesItsObjectOffAndSaysSo) {
  SceneObject& o = engine.createObject("Sparkle");
  Deactivate& d = *o.addComponent<Deactivate>();
  EXPECT_TRUE(d.call("GoOff"));  // as an animation event or the scene's wiring calls it
  EXPECT_FALSE(o.activeSelf());
  EXPECT_TRUE(engine.log().contains("go off"));
}

}  // namespace
}  // namespace hf::test
