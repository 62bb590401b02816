// The one seeded generator behind every random draw of the game, so a run can be replayed.
#pragma once
#include <cstdint>
#include <random>

namespace hf {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  // Uniform float in [min, max].
  float range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * static_cast<float>(next01());
  }
  // Uniform int in [min, max): max itself is never drawn; max <= min gives min.
  int range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(gen_() % span));
  }
  float value() { return static_cast<float>(next01()); }  // uniform in [0, 1]

 private:
  double next01() { return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0); }
  std::mt19937_64 gen_;
};

}  // namespace hf
