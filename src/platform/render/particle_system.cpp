// The particle simulation: emission by rate and burst, ageing, gravity, looping and stopping.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/render_components.h"

namespace hf {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  if (playing_) return;
  playing_ = true;
  playedFor_ = 0.f;
  emittedThisCycle_ = 0;
  emit(burst);
}

void ParticleSystem::stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

// Emits what the rate owes for the first `cycleSeconds` of the cycle. Counting from the cycle's start
// (rather than adding up each frame's share) keeps the count exact however the frames fall.
void ParticleSystem::emitByRate(float cycleSeconds) {
  const int due = static_cast<int>(std::floor(std::max(emissionRate, 0.f) * cycleSeconds + 1e-3f));
  if (due > emittedThisCycle_) emit(due - emittedThisCycle_);
  emittedThisCycle_ = std::max(due, emittedThisCycle_);
}

void ParticleSystem::update() {
  const float dt = time().deltaTime();
  for (Particle& p : particles_) p.age += dt;
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  const Vec3 pull{0.f, -gravity * kGravity, 0.f};
  for (Particle& p : particles_) {
    p.velocity += pull * dt;
    p.position += p.velocity * dt;
  }
  if (!playing_) return;

  playedFor_ += dt;
  const float cycle = std::max(duration, 1e-3f);
  if (!looping) {
    emitByRate(std::min(playedFor_, cycle));
    if (playedFor_ >= cycle - 1e-5f) playing_ = false;
    return;
  }
  while (playedFor_ >= cycle - 1e-5f) {  // finish the cycle, start the next with its burst
    emitByRate(cycle);
    playedFor_ = std::max(playedFor_ - cycle, 0.f);
    emittedThisCycle_ = 0;
    emit(burst);
  }
  emitByRate(playedFor_);
}

void ParticleSystem::emit(int count) {
  const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
  count = std::min(count, room);
  if (count <= 0) return;
  Random& random = engine().random();
  const Vec3 origin = transform().position();
  const Quat rotation = transform().rotation();
  const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.f, 180.f)));
  for (int i = 0; i < count; ++i) {
    // Uniform over the cap of the cone around the object's up axis.
    const float cosTheta = random.range(cosSpread, 1.f);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = random.range(0.f, 6.2831853f);
    const Vec3 dir = rotation * Vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    particles_.push_back({origin, dir * startSpeed, 0.f, lifetime});
  }
}

}  // namespace hf
