// Helpers for the audio tests: an engine with audio on a silent output, and sound-level measures.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "backends/headless/null_audio.h"
#include "platform/audio/audio_system.h"
#include "support/engine_fixture.h"

namespace hf::test {

// An output that takes every mixed sample, as a sound card would, and keeps them for a test to hear.
class RecordingAudioOutput : public AudioOutput {
 public:
  bool open(int, int) override { return true; }
  void close() override {}
  void setPaused(bool) override {}
  bool wantsSamples() const override { return true; }
  void write(const float* interleaved, int frames) override {
    samples.insert(samples.end(), interleaved, interleaved + static_cast<std::ptrdiff_t>(frames) * 2);
  }
  std::vector<float> samples;  // interleaved stereo
};

// Gives audio tests an engine whose AudioSystem plays into a null output, plus ways to mix sound
// on demand and measure its level. The fixture builds the system while its members are
// initialised, so it is ready before SetUp runs.
class AudioTest : public EngineTest {
 protected:
  // Has to stay above audio: add() fills it in while audio is being initialised, and a later
  // initialiser would set it back to null. The audio system owns the output.
  NullAudioOutput* output = nullptr;
  AudioSystem& audio = add();

  AudioSystem& add() {
    auto out = std::make_unique<NullAudioOutput>();
    output = out.get();
    return engine.addSystem(std::make_unique<AudioSystem>(engine, std::move(out)));
  }

  // Mixes `seconds` of sound, interleaved stereo.
  std::vector<float> listen(float seconds) {
    // The cast drops any part frame before doubling, so the buffer always holds whole left and
    // right pairs.
    std::vector<float> buf(static_cast<std::size_t>(seconds * AudioSystem::kSampleRate) * 2);
    audio.mix(buf.data(), static_cast<int>(buf.size() / 2));
    return buf;
  }
};

// Root mean square of one channel (0 left, 1 right) or, with -1, of both. For {1, 0} both give
// 0.707 and the left alone gives 1. With no samples it returns 0 instead of dividing by zero.
inline float rmsOf(const std::vector<float>& s, int channel = -1) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
    sum += static_cast<double>(s[i]) * s[i];
    ++n;
  }
  return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.f;
}

// The loudest stretch of `seconds` in `s` (interleaved stereo), by its RMS.
inline float loudestOf(const std::vector<float>& s, std::size_t from, float seconds) {
  const std::size_t window = static_cast<std::size_t>(seconds * AudioSystem::kSampleRate) * 2;
  float best = 0.f;
  for (std::size_t at = from; at + window <= s.size(); at += window / 4) {
    const std::vector<float> part(s.begin() + static_cast<std::ptrdiff_t>(at),
                                  s.begin() + static_cast<std::ptrdiff_t>(at + window));
    best = std::max(best, rmsOf(part));
  }
  return best;
}

// Largest size of a sample whatever its sign, or 0 for an empty buffer.
inline float peakOf(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

}  // namespace hf::test
