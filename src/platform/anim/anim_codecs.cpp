/*
 * Converts clips, tracks and animator states, conditions and transitions between scene-file values
 * and structs. Reading goes top down: a FieldCodec read() checks for an object, fills a local
 * struct through optionalMember() or one of the small readers, validates it and only then moves it
 * to the caller. A missing or null optional member keeps the struct's default. The write functions
 * put out every field, defaults included, under the same keys and words that the readers accept,
 * so both sides have to change together.
 */
#include "platform/anim/anim_codecs.h"

namespace hf {

namespace anim_codec_detail {

bool readWrap(const FieldSource& s, WrapMode& out, std::string& error) {
  // A value that is not a string gives an empty optional, which equals none of the words and so
  // ends in the error branch.
  auto v = s.asString();
  if (v == "loop") out = WrapMode::Loop;
  else if (v == "once") out = WrapMode::Once;
  else if (v == "clamp") out = WrapMode::Clamp;
  else if (v == "pingpong") out = WrapMode::PingPong;
  else return codec_detail::expected(s, "\"loop\", \"once\", \"clamp\" or \"pingpong\"", error);
  return true;
}

bool readChannel(const FieldSource& s, AnimChannel& out, std::string& error) {
  auto v = s.asString();
  if (v == "position") out = AnimChannel::Position;
  else if (v == "rotation") out = AnimChannel::Rotation;
  else if (v == "scale") out = AnimChannel::Scale;
  else return codec_detail::expected(s, "\"position\", \"rotation\" or \"scale\"", error);
  return true;
}

// Fills out directly and clears it first, so a failure leaves the keys read up to that point.
// FieldCodec<AnimTrack>::read passes a local track, which keeps such a partial list from its
// caller.
bool readKeys(const FieldSource& s, std::vector<AnimKey>& out, std::string& error) {
  if (!s.isArray()) return codec_detail::expected(s, "an array of [time, [x, y, z]]", error);
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto k = s.at(i);
    AnimKey key;
    // t is set only for a two-element array that starts with a number, so the k->at(1) below is
    // reached only when that element exists.
    auto t = k->isArray() && k->size() == 2 ? k->at(0)->asNumber() : std::nullopt;
    if (!t || !FieldCodec<Vec3>::read(*k->at(1), key.value, error)) {
      error = "key " + std::to_string(i) + ": expected [time, [x, y, z]]";
      return false;
    }
    key.time = static_cast<float>(*t);
    // AnimTrack::sample() relies on rising times to find its segment. Equal times pass: keys at 0,
    // 1 and 1 are accepted, 0, 1 and 0.5 are not.
    if (!out.empty() && key.time < out.back().time) {
      error = "key " + std::to_string(i) + ": keys must be in time order";
      return false;
    }
    out.push_back(key);
  }
  return true;
}

// Writes into out as it goes, so a failed read can leave it partly filled.
bool readCondition(const FieldSource& s, AnimatorCondition& out, std::string& error) {
  if (!s.isObject()) return codec_detail::expected(s, "a condition object", error);
  auto p = s.member("parameter");
  auto name = p ? p->asString() : std::nullopt;
  if (!name || name->empty()) return (error = "a condition needs a \"parameter\""), false;
  out.parameter = *name;
  auto is = s.member("is");
  // A missing "is" means "true", while one that is not a string becomes "?", which matches no
  // operator and gets the error below.
  const std::string op = is ? is->asString().value_or("?") : "true";
  using Op = AnimatorCondition::Op;
  if (op == "true") out.op = Op::If;
  else if (op == "false") out.op = Op::IfNot;
  else if (op == ">") out.op = Op::Greater;
  else if (op == "<") out.op = Op::Less;
  else if (op == "==") out.op = Op::Equals;
  else if (op == "!=") out.op = Op::NotEqual;
  else return (error = "\"is\" must be \"true\", \"false\", \">\", \"<\", \"==\" or \"!=\""), false;
  // The threshold may be left out; Animator::holds() does not look at it for "true" and "false".
  return optionalMember(s, "value", out.threshold, error);
}

namespace {
// These words must stay the ones readWrap() knows. Loop shares the default branch, so a value
// outside the enum is written as "loop" too.
const char* wrapName(WrapMode w) {
  switch (w) {
    case WrapMode::Once: return "once";
    case WrapMode::Clamp: return "clamp";
    case WrapMode::PingPong: return "pingpong";
    default: return "loop";
  }
}
const char* channelName(AnimChannel c) {
  switch (c) {
    case AnimChannel::Position: return "position";
    case AnimChannel::Scale: return "scale";
    default: return "rotation";
  }
}
const char* opName(AnimatorCondition::Op op) {
  using Op = AnimatorCondition::Op;
  switch (op) {
    case Op::IfNot: return "false";
    case Op::Greater: return ">";
    case Op::Less: return "<";
    case Op::Equals: return "==";
    case Op::NotEqual: return "!=";
    default: return "true";
  }
}
// Writes one key and its value, with the codec picked by the type of v. The enums are written by
// hand instead, as a key followed by their word.
template <class T>
void member(FieldSink& out, const char* key, const T& v) {
  out.key(key);
  FieldCodec<T>::write(v, out);
}
}  // namespace

void writeTrack(const AnimTrack& t, FieldSink& out) {
  out.beginObject();
  member(out, "path", t.path);
  out.key("channel");
  out.string(channelName(t.channel));
  // Each key becomes a [time, [x, y, z]] pair, the only shape readKeys() takes.
  out.key("keys");
  out.beginArray();
  for (const AnimKey& k : t.keys) {
    out.beginArray();
    out.number(codec_detail::shortest(k.time));
    FieldCodec<Vec3>::write(k.value, out);
    out.endArray();
  }
  out.endArray();
  member(out, "amplitude", t.amplitude);
  member(out, "frequency", t.frequency);
  member(out, "phase", t.phase);
  member(out, "bias", t.bias);
  out.endObject();
}

void writeClip(const AnimClip& c, FieldSink& out) {
  out.beginObject();
  member(out, "name", c.name);
  member(out, "length", c.length);
  out.key("wrap");
  out.string(wrapName(c.wrap));
  member(out, "speed", c.speed);
  member(out, "tracks", c.tracks);
  out.endObject();
}

void writeState(const AnimatorState& st, FieldSink& out) {
  out.beginObject();
  member(out, "name", st.name);
  member(out, "clip", st.clip);
  member(out, "speed", st.speed);
  out.endObject();
}

void writeCondition(const AnimatorCondition& c, FieldSink& out) {
  out.beginObject();
  member(out, "parameter", c.parameter);
  out.key("is");
  out.string(opName(c.op));
  // Written for every operator, also for those that ignore it, so a threshold survives a load and
  // save.
  member(out, "value", c.threshold);
  out.endObject();
}

void writeTransition(const AnimatorTransition& t, FieldSink& out) {
  out.beginObject();
  member(out, "from", t.from);
  member(out, "to", t.to);
  member(out, "fade", t.fade);
  member(out, "conditions", t.conditions);
  out.endObject();
}

}  // namespace anim_codec_detail

using namespace anim_codec_detail;

bool FieldCodec<AnimTrack>::read(const FieldSource& s, AnimTrack& out, std::string& error) {
  if (!s.isObject()) return codec_detail::expected(s, "a track object", error);
  AnimTrack t;
  if (!optionalMember(s, "path", t.path, error)) return false;
  // The channel and the keys have their own readers instead of a FieldCodec, so the
  // missing-or-null test of optionalMember() is repeated here.
  if (auto c = s.member("channel"); c && !c->isNull() && !readChannel(*c, t.channel, error)) return false;
  if (auto k = s.member("keys"); k && !k->isNull() && !readKeys(*k, t.keys, error)) return false;
  if (!optionalMember(s, "amplitude", t.amplitude, error) || !optionalMember(s, "frequency", t.frequency, error) ||
      !optionalMember(s, "phase", t.phase, error) || !optionalMember(s, "bias", t.bias, error))
    return false;
  // Reached only when every member was read, so a failed read leaves the caller's track as it was.
  out = std::move(t);
  return true;
}

bool FieldCodec<AnimClip>::read(const FieldSource& s, AnimClip& out, std::string& error) {
  if (!s.isObject()) return codec_detail::expected(s, "a clip object", error);
  AnimClip c;
  if (!optionalMember(s, "name", c.name, error)) return false;
  // Checked before the other members: clips are looked up by name, and the length error below
  // quotes it.
  if (c.name.empty()) return (error = "a clip needs a \"name\""), false;
  if (!optionalMember(s, "length", c.length, error) || !optionalMember(s, "speed", c.speed, error) ||
      !optionalMember(s, "tracks", c.tracks, error))
    return false;
  if (auto w = s.member("wrap"); w && !w->isNull() && !readWrap(*w, c.wrap, error)) return false;
  // A length left out stays at 1 and passes. Clips built in code do not come through here, which
  // is why wrapClipTime() handles a length of 0 or less itself.
  if (c.length <= 0) return (error = "clip \"" + c.name + "\": \"length\" must be above 0"), false;
  out = std::move(c);
  return true;
}

bool FieldCodec<AnimatorState>::read(const FieldSource& s, AnimatorState& out, std::string& error) {
  if (!s.isObject()) return codec_detail::expected(s, "a state object", error);
  AnimatorState st;
  if (!optionalMember(s, "name", st.name, error) || !optionalMember(s, "clip", st.clip, error) ||
      !optionalMember(s, "speed", st.speed, error))
    return false;
  if (st.name.empty()) return (error = "a state needs a \"name\""), false;
  out = std::move(st);
  return true;
}

bool FieldCodec<AnimatorTransition>::read(const FieldSource& s, AnimatorTransition& out, std::string& error) {
  if (!s.isObject()) return codec_detail::expected(s, "a transition object", error);
  AnimatorTransition t;
  if (!optionalMember(s, "from", t.from, error) || !optionalMember(s, "to", t.to, error) ||
      !optionalMember(s, "fade", t.fade, error) || !optionalMember(s, "conditions", t.conditions, error))
    return false;
  if (t.to.empty()) return (error = "a transition needs a \"to\""), false;
  // "Any" is the word Animator::evaluate() compares with, so a transition without "from" can start
  // in any state, and it is written back with "Any" spelled out.
  if (t.from.empty()) t.from = "Any";
  out = std::move(t);
  return true;
}

}  // namespace hf
