/*
 * Builds sounds as vectors of samples at kRate. tone and noise fill a new buffer, shaping each
 * sample with envelopeAt; mixInto, lowPass, tremolo and scaleToPeak change a buffer in place, and
 * sequence lays tones into one. No state is kept between calls, so filters and phases start afresh
 * each time.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace hf::synth {

namespace {
constexpr float kTwoPi = 6.28318530718f;

float waveAt(Wave w, float phase) {  // phase in 0..1
  switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Square: return phase < 0.5f ? 1.f : -1.f;
    case Wave::Triangle: return phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
    case Wave::Saw: return 2.f * phase - 1.f;
  }
  return 0.f;
}

struct Xorshift {
  std::uint32_t s;
  float next() {  // -1..1
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.f - 1.f;
  }
};
}  // namespace

// Rounds to the nearest sample, so 0.01 s gives 441.
std::size_t frames(float seconds) { return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * kRate + 0.5f); }

float noteHz(int midiNote) { return 440.f * std::pow(2.f, (static_cast<float>(midiNote) - 69.f) / 12.f); }

// The release multiplies whatever level the other stages give, so a sound too short for its attack
// still fades out. With attack 0.1, release 0.05 and length 0.1, the level at 0.075 is 0.75 times
// 0.5, or 0.375.
float envelopeAt(const Envelope& e, float t, float length) {
  float level;
  if (t < e.attack) level = e.attack > 0 ? t / e.attack : 1.f;
  else if (t < e.attack + e.decay) level = 1.f - (1.f - e.sustain) * ((t - e.attack) / e.decay);
  else level = e.sustain;
  const float releaseStart = length - e.release;
  if (t > releaseStart && e.release > 0) level *= std::max(0.f, (length - t) / e.release);
  return level;
}

Samples silence(float seconds) { return Samples(frames(seconds), 0.f); }

Samples tone(Wave w, float fromHz, float toHz, float seconds, const Envelope& env, float amp, float vibratoHz,
             float vibratoDepth) {
  Samples out(frames(seconds));
  if (out.empty() || fromHz <= 0.f || toHz <= 0.f) return out;
  // Glides evenly in pitch, not in hertz: the same factor every sample.
  const double glide = std::pow(static_cast<double>(toHz) / fromHz, 1.0 / static_cast<double>(out.size()));
  double hz = fromHz;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    double now = hz;
    if (vibratoHz > 0) now *= 1.0 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
    out[i] = amp * envelopeAt(env, t, seconds) * waveAt(w, static_cast<float>(phase));
    // The phase is summed step by step rather than worked out from t, so a changing pitch bends
    // the wave without jumps.
    phase += now / kRate;
    if (phase >= 1.0) phase -= std::floor(phase);
    hz *= glide;
  }
  return out;
}

Samples noise(float seconds, const Envelope& env, float amp, float fromCut, float toCut, std::uint32_t seed) {
  Samples out(frames(seconds));
  // A state of 0 never changes and would give a constant -1, so seed 0 is replaced.
  Xorshift rng{seed ? seed : 0x9e3779b9u};
  float y = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float cut = std::clamp(fromCut + (toCut - fromCut) * (seconds > 0 ? t / seconds : 0.f), 0.001f, 1.f);
    // Moves y a fraction of the way to the new noise value; a cut of 1 passes the noise unchanged.
    y += cut * (rng.next() - y);
    // A low cut-off also lowers the level; make up for part of it so dull noises stay audible.
    out[i] = amp * envelopeAt(env, t, seconds) * y / std::sqrt(cut);
  }
  return out;
}

void mixInto(Samples& dst, const Samples& src, float atSeconds, float gain, bool wrap) {
  const std::size_t start = frames(atSeconds);
  if (!wrap && dst.size() < start + src.size()) dst.resize(start + src.size(), 0.f);
  if (dst.empty()) return;
  // Without wrap, dst is already long enough and the remainder changes nothing. With wrap, 20
  // samples put at 90 in a buffer of 100 leave their last ten at 0 to 9.
  for (std::size_t i = 0; i < src.size(); ++i) dst[(start + i) % dst.size()] += gain * src[i];
}

void lowPass(Samples& s, float cut) {
  cut = std::clamp(cut, 0.001f, 1.f);
  float y = 0;
  // The filtered value is both stored and carried on: at cut 0.5, a run of ones becomes 0.5, 0.75,
  // 0.875.
  for (float& v : s) v = y += cut * (v - y);
}

// Only lowers the level: a depth of 0.4 swings the gain between 0.6 and 1.
void tremolo(Samples& s, float hz, float depth) {
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] *= 1.f - depth * 0.5f * (1.f + std::sin(kTwoPi * hz * static_cast<float>(i) / kRate));
}

float peak(const Samples& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

float rms(const Samples& s) {
  if (s.empty()) return 0.f;
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

void scaleToPeak(Samples& s, float target) {
  const float p = peak(s);
  if (p <= 0) return;
  for (float& v : s) v *= target / p;
}

Samples sequence(const std::vector<Note>& notes, float bpm, Wave w, const Envelope& env, float amp,
                 float lengthSeconds, bool wrap) {
  Samples out = silence(lengthSeconds);
  // At 120 bpm a beat is 0.5 s, so a note of 1.5 beats lasts 0.75 s. bpm must be above zero.
  const float beat = 60.f / bpm;
  float at = 0;
  for (const Note& n : notes) {
    const float len = n.beats * beat;
    // A rest adds nothing but still moves the time on. Without wrap, notes running past
    // lengthSeconds make the result longer.
    if (n.midi >= 0) {
      const float hz = noteHz(n.midi);
      mixInto(out, tone(w, hz, hz, len, env, amp), at, 1.f, wrap);
    }
    at += len;
  }
  return out;
}

}  // namespace hf::synth
