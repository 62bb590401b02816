// How scene files write animation clips and animator state machines. Include where reflect() of the
// animation components is defined.
//   clip:  {"name": "wag", "length": 1, "wrap": "loop|once|clamp|pingpong", "speed": 1,
//           "tracks": [{"path": "Tail", "channel": "rotation|position|scale",
//                       "keys": [[0, [0,0,0]], [0.5, [0,30,0]]],
//                       "amplitude": [0,20,0], "frequency": 1, "phase": 0, "bias": [0,0,0]}]}
//   state: {"name": "Walk", "clip": "walk", "speed": 1}
//   transition: {"from": "Idle" or "Any", "to": "Walk", "fade": 0.25,
//                "conditions": [{"parameter": "Moving", "is": "true|false|>|<|==|!=", "value": 0}]}
#pragma once
#include <string>

#include "platform/anim/anim_clip.h"
#include "platform/anim/animator.h"
#include "platform/core/field_codecs.h"

namespace hf {

namespace anim_codec_detail {
template <class T>
bool optionalMember(const FieldSource& s, const char* key, T& out, std::string& error) {
  auto m = s.member(key);
  if (!m || m->isNull()) return true;
  if (FieldCodec<T>::read(*m, out, error)) return true;
  error = std::string("\"") + key + "\": " + error;
  return false;
}
bool readWrap(const FieldSource& s, WrapMode& out, std::string& error);
bool readChannel(const FieldSource& s, AnimChannel& out, std::string& error);
bool readKeys(const FieldSource& s, std::vector<AnimKey>& out, std::string& error);
bool readCondition(const FieldSource& s, AnimatorCondition& out, std::string& error);
}  // namespace anim_codec_detail

template <>
struct FieldCodec<AnimTrack> {
  static bool read(const FieldSource& s, AnimTrack& out, std::string& error);
};
template <>
struct FieldCodec<AnimClip> {
  static bool read(const FieldSource& s, AnimClip& out, std::string& error);
};
template <>
struct FieldCodec<AnimatorState> {
  static bool read(const FieldSource& s, AnimatorState& out, std::string& error);
};
template <>
struct FieldCodec<AnimatorCondition> {
  static bool read(const FieldSource& s, AnimatorCondition& out, std::string& error) {
    return anim_codec_detail::readCondition(s, out, error);
  }
};
template <>
struct FieldCodec<AnimatorTransition> {
  static bool read(const FieldSource& s, AnimatorTransition& out, std::string& error);
};

}  // namespace hf
