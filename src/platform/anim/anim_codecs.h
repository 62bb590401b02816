// How scene files write animation clips and animator state machines (read, and written back in the
// same form). Include where reflect() of the animation components is defined.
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
void writeTrack(const AnimTrack& t, FieldSink& out);
void writeClip(const AnimClip& c, FieldSink& out);
void writeState(const AnimatorState& st, FieldSink& out);
void writeCondition(const AnimatorCondition& c, FieldSink& out);
void writeTransition(const AnimatorTransition& t, FieldSink& out);
}  // namespace anim_codec_detail

template <>
struct FieldCodec<AnimTrack> {
  static bool read(const FieldSource& s, AnimTrack& out, std::string& error);
  static void write(const AnimTrack& v, FieldSink& out) { anim_codec_detail::writeTrack(v, out); }
};
template <>
struct FieldCodec<AnimClip> {
  static bool read(const FieldSource& s, AnimClip& out, std::string& error);
  static void write(const AnimClip& v, FieldSink& out) { anim_codec_detail::writeClip(v, out); }
};
template <>
struct FieldCodec<AnimatorState> {
  static bool read(const FieldSource& s, AnimatorState& out, std::string& error);
  static void write(const AnimatorState& v, FieldSink& out) { anim_codec_detail::writeState(v, out); }
};
template <>
struct FieldCodec<AnimatorCondition> {
  static bool read(const FieldSource& s, AnimatorCondition& out, std::string& error) {
    return anim_codec_detail::readCondition(s, out, error);
  }
  static void write(const AnimatorCondition& v, FieldSink& out) { anim_codec_detail::writeCondition(v, out); }
};
template <>
struct FieldCodec<AnimatorTransition> {
  static bool read(const FieldSource& s, AnimatorTransition& out, std::string& error);
  static void write(const AnimatorTransition& v, FieldSink& out) { anim_codec_detail::writeTransition(v, out); }
};

}  // namespace hf
