// An animation clip: procedural poses of a model's parts. Each track moves one part (a child path
// below the animated object) on one channel (position, rotation in Euler degrees, or scale) by an
// offset from the part's rest pose: keyframes with straight lines between them, a sine wave, or both
// added together. Clips are data; the Animation component plays them.
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hf {

enum class WrapMode { Loop = 0, Once = 1, Clamp = 2, PingPong = 3 };
enum class AnimChannel { Position = 0, Rotation = 1, Scale = 2 };

struct AnimKey {
  float time = 0.f;
  Vec3 value{0.f};
};

struct AnimTrack {
  std::string path;  // "Jaw", "Body/Tail"; empty: the animated object itself
  AnimChannel channel = AnimChannel::Rotation;
  std::vector<AnimKey> keys;  // in time order; held before the first and after the last
  // bias + amplitude * sin(2 pi (frequency * t + phase)), added to the keys.
  Vec3 amplitude{0.f};
  float frequency = 0.f;  // cycles a second
  float phase = 0.f;      // in cycles
  Vec3 bias{0.f};

  Vec3 sample(float t) const;
};

struct AnimClip {
  std::string name;
  float length = 1.f;  // seconds
  WrapMode wrap = WrapMode::Loop;
  float speed = 1.f;   // the clip's own rate; the player's speed multiplies it
  std::vector<AnimTrack> tracks;
};

// Where a clip of `length` is at `t` seconds of play; `ended` is set for Once clips past their end.
float wrapClipTime(float t, float length, WrapMode wrap, bool& ended);

// Builders for clips made in code.
AnimTrack sineTrack(std::string path, AnimChannel ch, Vec3 amplitude, float frequency, float phase = 0.f,
                    Vec3 bias = Vec3(0.f));
AnimTrack keyTrack(std::string path, AnimChannel ch, std::vector<AnimKey> keys);

}  // namespace hf
