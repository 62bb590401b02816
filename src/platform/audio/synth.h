// The small synthesiser that a game's sound recipes are written with: tones of a few wave shapes,
// noise bursts, pitch sweeps, ADSR envelopes, a one-pole filter and note sequences. Mono float at 44.1 kHz. Pure
// functions with seeded noise, so the same build always makes the same sounds.
#pragma once
#include <cstdint>
#include <vector>

namespace hf::synth {

inline constexpr int kRate = 44100;
using Samples = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is a level 0..1. The release ends with the sound.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};
inline constexpr Envelope kPluck{0.002f, 0.12f, 0.25f, 0.08f};
inline constexpr Envelope kPad{0.15f, 0.2f, 0.8f, 0.3f};
inline constexpr Envelope kHit{0.001f, 0.08f, 0.0f, 0.02f};

std::size_t frames(float seconds);
float noteHz(int midiNote);  // 69 = A4 = 440 Hz
float envelopeAt(const Envelope& e, float t, float length);

Samples silence(float seconds);
// A tone whose pitch glides from `fromHz` to `toHz` (equal for a plain tone); `vibratoHz` and
// `vibratoDepth` (a fraction of the pitch) wobble it.
Samples tone(Wave w, float fromHz, float toHz, float seconds, const Envelope& env, float amp = 1.f,
             float vibratoHz = 0.f, float vibratoDepth = 0.f);
// White noise through a one-pole low-pass whose cut-off glides from `fromCut` to `toCut` (0..1 of
// the full band); seeded.
Samples noise(float seconds, const Envelope& env, float amp, float fromCut, float toCut, std::uint32_t seed);

// Adds `src` times `gain` into `dst` from `atSeconds`; grows `dst`, or with `wrap` folds what runs
// past the end back to the start (for seamless loops).
void mixInto(Samples& dst, const Samples& src, float atSeconds, float gain = 1.f, bool wrap = false);
void lowPass(Samples& s, float cut);         // one pole, cut 0..1
void tremolo(Samples& s, float hz, float depth);
void scaleToPeak(Samples& s, float peak);    // no change for silence
float peak(const Samples& s);
float rms(const Samples& s);

// A line of notes on a beat grid: each note is a MIDI number (negative: a rest) and a length in beats.
struct Note {
  int midi;
  float beats;
};
Samples sequence(const std::vector<Note>& notes, float bpm, Wave w, const Envelope& env, float amp,
                 float lengthSeconds, bool wrap);

}  // namespace hf::synth
