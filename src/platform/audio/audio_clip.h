// A sound as the mixer plays it: mono float samples at a sample rate, made by the synthesiser.
#pragma once
#include <string>
#include <vector>

namespace hf {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  // Played as a seamless loop by looping voices (music, footsteps); only a hint for the mixer.
  bool loopable = false;

  double seconds() const { return samples.empty() ? 0.0 : static_cast<double>(samples.size()) / sampleRate; }
};

}  // namespace hf
