// The particle simulation on engine time: emission by burst and rate, lifetime, looping, stop/clear.
#include <gtest/gtest.h>

#include "platform/render/render_components.h"
#include "support/engine_fixture.h"

namespace hf {
namespace {

// Drives a particle system with fixed time steps and checks how many particles live and where they
// are. Each test builds its emitter through make(), which sets the fields while the object is
// inactive, because activating it may start play and emit the burst at once. Tests that change a
// field afterwards must clear and replay the system for the burst to use it. Long lifetimes of 100
// s keep deaths out of the tests that count emissions.
class ParticleTest : public test::EngineTest {
 protected:
  ParticleSystem& make(float rate, int burst, float lifetime, bool looping = true, float duration = 1.f,
                       bool playOnAwake = true) {
    SceneObject& o = engine.createObject("Sparks");
    o.transform().setPosition({1, 2, 3});
    o.setActive(false);  // fields first: awake plays
    auto* ps = o.addComponent<ParticleSystem>();
    ps->emissionRate = rate;
    ps->burst = burst;
    ps->lifetime = lifetime;
    ps->looping = looping;
    ps->duration = duration;
    ps->playOnAwake = playOnAwake;
    o.setActive(true);
    return *ps;
  }
};

struct EmissionCase {
  float rate;
  int burst;
  double seconds;
  std::size_t expected;
};

class ParticleEmission : public ParticleTest, public testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmission, EmitsTheBurstThenByRate) {
  const EmissionCase c = GetParam();
  ParticleSystem& ps = make(c.rate, c.burst, 100.f);
  run(c.seconds, 0.1);
  EXPECT_EQ(ps.particles().size(), c.expected);
}

// Fractions of a particle wait for more time: 2.5 a second for 1 s gives 2, not 3. Burst and rate
// add up, as in 3 + 10 * 0.5 = 8.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleEmission,
                         testing::Values(EmissionCase{0.f, 7, 0.5, 7}, EmissionCase{10.f, 0, 0.5, 5},
                                         EmissionCase{10.f, 3, 0.5, 8}, EmissionCase{2.5f, 0, 1.0, 2},
                                         EmissionCase{1000.f, 0, 1.0, 200}));  // capped at maxParticles

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& ps = make(0.f, 5, 0.35f);
  frames(3, 0.1);  // 0.3 s old
  EXPECT_EQ(ps.particles().size(), 5u);
  // Now 0.4 s old, past the 0.35 s lifetime. The limit lies between two steps, so rounding in the
  // summed time can't change the result.
  frames(1, 0.1);
  EXPECT_TRUE(ps.particles().empty());
}

TEST_F(ParticleTest, ParticlesStartAtTheEmitterAndMoveWithinTheCone) {
  ParticleSystem& ps = make(0.f, 50, 10.f);
  // Checked before the first frame, while no particle has moved yet.
  for (const auto& p : ps.particles()) EXPECT_EQ(p.position, Vec3(1, 2, 3));
  frames(1, 0.1);
  const float cosSpread = std::cos(glm::radians(ps.spread));
  for (const auto& p : ps.particles()) {
    EXPECT_NEAR(glm::length(p.velocity), ps.startSpeed, 1e-4f);
    // The cosine shrinks as the angle grows, so a direction within the spread has at least this
    // dot product with up.
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), axis::up), cosSpread - 1e-4f);
  }
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
  ParticleSystem& ps = make(0.f, 1, 10.f, false, 100.f);
  ps.spread = 0.f;
  ps.gravity = 1.f;
  // The burst made on activation used the default spread. Clearing and playing again emits one
  // that starts straight up, so its whole speed is in y.
  ps.stop(true);
  ps.play();
  frames(10, 0.1);
  ASSERT_EQ(ps.particles().size(), 1u);
  // After 1 s, gravity = 1 must have taken more than 9 off the speed, so the field is a multiplier
  // and not an acceleration in itself.
  EXPECT_LT(ps.particles()[0].velocity.y, ps.startSpeed - 9.f);
}

TEST_F(ParticleTest, StopKeepsLiveParticlesAndClearRemovesThem) {
  ParticleSystem& ps = make(10.f, 0, 100.f);
  run(1.0, 0.1);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  const std::size_t live = ps.particles().size();
  EXPECT_EQ(live, 10u);
  // A second more at 10 a second would add 10 particles if stop() did not end emission.
  run(1.0, 0.1);
  EXPECT_EQ(ps.particles().size(), live);
  ps.stop(true);
  EXPECT_TRUE(ps.particles().empty());
}

TEST_F(ParticleTest, AOneShotSystemStopsEmittingAfterItsDuration) {
  ParticleSystem& ps = make(10.f, 2, 100.f, false, 0.5f);
  run(2.0, 0.1);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.particles().size(), 7u);  // burst 2 + 0.5 s at 10 a second
}

TEST_F(ParticleTest, ALoopingSystemBurstsAtEveryCycle) {
  ParticleSystem& ps = make(0.f, 4, 100.f, true, 1.f);
  // The extra 0.05 s moves the end past the 2 s mark, where rounding of the summed steps could
  // otherwise decide whether the third burst counts.
  run(2.05, 0.1);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particles().size(), 12u);  // at 0, 1 and 2 s
}

TEST_F(ParticleTest, NotPlayingOnAwakeWaitsForPlay) {
  ParticleSystem& ps = make(10.f, 3, 100.f, true, 1.f, false);
  run(1.0, 0.1);
  EXPECT_TRUE(ps.particles().empty());
  // The burst comes from play() itself, without a frame, and the second spent waiting adds nothing
  // by rate.
  ps.play();
  EXPECT_EQ(ps.particles().size(), 3u);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  auto shoot = [&] {
    // Seeded before make(), since activation already draws random numbers for the burst. The first
    // system still lives during the second shot, but with rate 0 and a 1 s cycle it emits nothing
    // in that time.
    engine.random().seed(42);
    ParticleSystem& ps = make(0.f, 5, 10.f);
    frames(2, 0.1);
    std::vector<Vec3> out;
    for (const auto& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(shoot(), shoot());
}

}  // namespace
}  // namespace hf
