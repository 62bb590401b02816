/*
 * Turns play time into track offsets: wrapClipTime() folds unbounded time into a clip's length,
 * and AnimTrack::sample() evaluates a track at the result. The builders at the end fill tracks for
 * clips made in code.
 */
#include "platform/anim/anim_clip.h"

#include <cmath>

namespace hf {

Vec3 AnimTrack::sample(float t) const {
  Vec3 v = bias;
  if (frequency != 0.f || amplitude != Vec3(0.f))
    v += amplitude * std::sin(6.28318530718f * (frequency * t + phase));
  if (keys.empty()) return v;
  if (t <= keys.front().time) return v + keys.front().value;
  if (t >= keys.back().time) return v + keys.back().value;
  // The first key at or after t closes the segment: with 0 at 0 s and 30 at 0.5 s, t = 0.125 gives
  // k = 0.25 and 7.5. Two keys at the same time make a jump.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    const AnimKey& a = keys[i - 1];
    const AnimKey& b = keys[i];
    const float span = b.time - a.time;
    const float k = span > 0.f ? (t - a.time) / span : 1.f;
    return v + a.value + (b.value - a.value) * k;
  }
  return v + keys.back().value;
}

float wrapClipTime(float t, float length, WrapMode wrap, bool& ended) {
  ended = false;
  if (length <= 0.f) {
    ended = wrap == WrapMode::Once;
    return 0.f;
  }
  switch (wrap) {
    // Adding length before the second fmod brings negative time into range: t = -0.25 with length
    // 1 gives 0.75.
    case WrapMode::Loop: return std::fmod(std::fmod(t, length) + length, length);
    case WrapMode::Once:
      if (t >= length) ended = true;
      return std::fmin(std::fmax(t, 0.f), length);
    case WrapMode::Clamp: return std::fmin(std::fmax(t, 0.f), length);
    case WrapMode::PingPong: {
      // A trip there and back lasts 2 * length: with length 1, t = 1.25 comes out as 0.75.
      const float p = std::fmod(std::fmod(t, 2.f * length) + 2.f * length, 2.f * length);
      return p <= length ? p : 2.f * length - p;
    }
  }
  return 0.f;
}

AnimTrack sineTrack(std::string path, AnimChannel ch, Vec3 amplitude, float frequency, float phase, Vec3 bias) {
  AnimTrack t;
  t.path = std::move(path);
  t.channel = ch;
  t.amplitude = amplitude;
  t.frequency = frequency;
  t.phase = phase;
  t.bias = bias;
  return t;
}

AnimTrack keyTrack(std::string path, AnimChannel ch, std::vector<AnimKey> keys) {
  AnimTrack t;
  t.path = std::move(path);
  t.channel = ch;
  t.keys = std::move(keys);
  return t;
}

}  // namespace hf
