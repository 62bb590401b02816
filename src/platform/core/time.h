// Game time: the time scale, scaled and real frame deltas, the fixed physics step and the target
// frame rate. The engine advances it once a frame; tests drive it through Engine::step.
#pragma once
#include <cstdint>

namespace hf {

class Time {
 public:
  static constexpr float kPausedScale = 0.000001f;

  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

  // Scaled seconds of the last frame; inside every-physics-step calls it reads as the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }                  // scaled seconds since start
  double unscaledTime() const { return unscaledTime_; }  // real seconds since start
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float s) { fixedDeltaTime_ = s; }
  std::uint64_t frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool inFixedStep() const { return inFixedStep_; }

  // Engine side.
  void beginFrame(double realDelta);
  void setInFixedStep(bool v) { inFixedStep_ = v; }
  void reset() { *this = Time{}; }

 private:
  float timeScale_ = 1.f;
  float deltaTime_ = 0.f;
  float unscaledDeltaTime_ = 0.f;
  double time_ = 0;
  double unscaledTime_ = 0;
  float fixedDeltaTime_ = 1.f / 50.f;
  int targetFrameRate_ = 60;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

inline void Time::beginFrame(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  if (realDelta > 0.25) realDelta = 0.25;  // a long stall (debugger, load) must not explode the physics
  unscaledDeltaTime_ = static_cast<float>(realDelta);
  deltaTime_ = static_cast<float>(realDelta * timeScale_);
  unscaledTime_ += realDelta;
  time_ += realDelta * timeScale_;
  ++frameCount_;
}

}  // namespace hf
