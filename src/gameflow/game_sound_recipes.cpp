// How each of the game's sounds is synthesised. Levels are kept under a peak of about 0.6 so a few at
// once do not clip. The list of sounds that use these is game_sounds.cpp.
#include "gameflow/game_sound_recipes.h"

namespace hf::recipes {

using namespace synth;

namespace {

// A sine dropping from 130 to 45 Hz gives the body, and 0.02 s of noise at the very start gives
// the attack.
Samples kick() {
  Samples s = tone(Wave::Sine, 130.f, 45.f, 0.16f, kHit, 1.f);
  mixInto(s, noise(0.02f, kHit, 0.3f, 0.6f, 0.2f, 7), 0.f);
  return s;
}
Samples snare(std::uint32_t seed) { return noise(0.14f, {0.001f, 0.1f, 0.1f, 0.03f}, 0.6f, 0.7f, 0.4f, seed); }
Samples hat(std::uint32_t seed) { return noise(0.035f, kHit, 0.2f, 1.f, 1.f, seed); }
// The noise lasts half as long as the tone, so a 0.12 s thud has 0.06 s of noise at its front.
Samples thud(float fromHz, float toHz, float seconds) {
  Samples s = tone(Wave::Sine, fromHz, toHz, seconds, kHit, 1.f);
  mixInto(s, noise(seconds * 0.5f, kHit, 0.4f, 0.2f, 0.05f, 31), 0.f);
  return s;
}
// `pitch` scales only the tone: at 0.9 it falls from 162 to 54 Hz instead of 180 to 60. The noise
// varies through `seed`.
Samples chomp(std::uint32_t seed, float pitch) {
  Samples s = noise(0.16f, kHit, 0.8f, 0.6f, 0.1f, seed);
  mixInto(s, tone(Wave::Sine, 180.f * pitch, 60.f * pitch, 0.16f, kHit, 0.8f), 0.f);
  return s;
}

}  // namespace

// The level's music: an eight-second loop in A minor at 120 beats a minute (Am F C G).
Samples track1() {
  // One beat is 0.5 s, so the loop holds 16 beats. Each part must add up to that: the bass and the
  // arpeggio play four roots of eight half-beat notes, and the lead two rows of 8 beats. Change
  // `len` or `bpm` and the note lists must change too.
  const float bpm = 120.f, len = 8.f, beat = 60.f / bpm;
  std::vector<Note> bass;
  for (int root : {45, 41, 48, 43})
    for (int i = 0; i < 8; ++i) bass.push_back({i == 7 ? root + 12 : root, 0.5f});
  Samples out = sequence(bass, bpm, Wave::Saw, kPluck, 0.5f, len, true);
  // Filtered before the melody is mixed in, so each part keeps its own filter setting.
  lowPass(out, 0.12f);
  const std::vector<Note> lead = {{69, 1}, {72, 1}, {76, 1}, {74, 1}, {72, 1}, {69, 1}, {65, 1.5f}, {-1, 0.5f},
                                  {67, 1}, {72, 1}, {76, 1}, {72, 1}, {74, 1}, {71, 1}, {67, 1.5f}, {-1, 0.5f}};
  Samples melody = sequence(lead, bpm, Wave::Square, {0.005f, 0.1f, 0.5f, 0.08f}, 0.16f, len, true);
  lowPass(melody, 0.35f);
  mixInto(out, melody, 0.f, 1.f, true);
  // Each root is played as four steps of 0, 3, 7 and 12 semitones, twice over: 57 gives 57, 60,
  // 64, 69.
  std::vector<Note> arp;
  for (int root : {57, 53, 60, 55})
    for (int i = 0; i < 8; ++i) arp.push_back({root + (i % 4 == 1 ? 3 : i % 4 == 2 ? 7 : i % 4 == 3 ? 12 : 0), 0.5f});
  mixInto(out, sequence(arp, bpm, Wave::Triangle, kPluck, 0.12f, len, true), 0.f, 1.f, true);
  // Kicks fall on even beats, snares on odd ones and hats half a beat after each. The beat number
  // goes into the seed, so hits differ from one another but come out the same each time the track
  // is built.
  for (int b = 0; b < 16; ++b) {
    const float at = static_cast<float>(b) * beat;
    if (b % 2 == 0) mixInto(out, kick(), at, 0.7f, true);
    else mixInto(out, snare(100u + static_cast<std::uint32_t>(b)), at, 0.45f, true);
    mixInto(out, hat(200u + static_cast<std::uint32_t>(b)), at + beat * 0.5f, 1.f, true);
  }
  scaleToPeak(out, 0.6f);
  return out;
}

// The menu's music: a calm ten-second loop in C major at 96 beats a minute (C Am F G).
Samples menuMusic() {
  // A bar is 4 * 60 / 96 = 2.5 s, so the four chords fill the 10 s exactly. The bell and bass
  // lists each add up to the same 16 beats.
  const float bpm = 96.f, len = 10.f, bar = 4.f * 60.f / bpm;
  Samples out = silence(len);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int c = 0; c < 4; ++c)
    for (int n : chords[c]) {
      const float hz = noteHz(n);
      mixInto(out, tone(Wave::Triangle, hz, hz, bar, kPad, 0.16f), static_cast<float>(c) * bar, 1.f, true);
    }
  const std::vector<Note> bell = {{76, 1}, {79, 1}, {84, 2}, {76, 1}, {72, 1}, {76, 2},
                                  {77, 1}, {81, 1}, {84, 2}, {79, 1}, {74, 1}, {71, 2}};
  mixInto(out, sequence(bell, bpm, Wave::Sine, {0.002f, 0.3f, 0.2f, 0.2f}, 0.25f, len, true), 0.f, 1.f, true);
  std::vector<Note> bass;
  // Each bar has two notes of two beats, the root and the note seven semitones above it: 36, then
  // 43.
  for (int root : {36, 33, 29, 31}) bass.insert(bass.end(), {{root, 2.f}, {root + 7, 2.f}});
  Samples low = sequence(bass, bpm, Wave::Sine, {0.01f, 0.2f, 0.6f, 0.1f}, 0.3f, len, true);
  mixInto(out, low, 0.f, 1.f, true);
  scaleToPeak(out, 0.5f);
  return out;
}

Samples score() {
  Samples s = tone(Wave::Square, noteHz(83), noteHz(83), 0.07f, kPluck, 0.5f);
  // The second note, five semitones higher, starts just where the first one ends.
  mixInto(s, tone(Wave::Square, noteHz(88), noteHz(88), 0.16f, kPluck, 0.5f), 0.07f);
  lowPass(s, 0.4f);
  // Scaled after the filter, which changes the level, so 0.45 is the peak of the finished sound.
  scaleToPeak(s, 0.45f);
  return s;
}

Samples horn() {
  const Envelope env{0.02f, 0.05f, 0.9f, 0.12f};
  Samples s = tone(Wave::Saw, 233.f, 228.f, 0.6f, env, 0.5f, 5.f, 0.01f);
  // Both tones slide down by about 2 percent, which keeps the interval between them nearly
  // constant.
  mixInto(s, tone(Wave::Saw, 294.f, 288.f, 0.6f, env, 0.5f, 5.f, 0.01f), 0.f);
  lowPass(s, 0.15f);
  scaleToPeak(s, 0.6f);
  return s;
}

Samples buzzer() {
  const Envelope env{0.01f, 0.05f, 1.f, 0.1f};
  Samples s = tone(Wave::Square, 98.f, 98.f, 0.9f, env, 0.5f);
  // Two tones 6 Hz apart beat against each other six times a second, which makes the sound rough.
  mixInto(s, tone(Wave::Square, 104.f, 104.f, 0.9f, env, 0.5f), 0.f);
  lowPass(s, 0.3f);
  scaleToPeak(s, 0.6f);
  return s;
}

// Three falling notes, the last one sagging: the game has ended.
Samples gameOver() {
  const Envelope env{0.01f, 0.08f, 0.7f, 0.12f};
  // Leaves room for the last note, which starts at 0.52 s and ends at 1.07 s. The first two last
  // 0.24 s and start 0.26 s apart, so a 0.02 s gap separates the notes.
  Samples s = silence(1.1f);
  mixInto(s, tone(Wave::Triangle, 392.f, 392.f, 0.24f, env, 0.8f), 0.f);
  mixInto(s, tone(Wave::Triangle, 330.f, 330.f, 0.24f, env, 0.8f), 0.26f);
  mixInto(s, tone(Wave::Triangle, 262.f, 240.f, 0.55f, env, 0.8f, 5.f, 0.01f), 0.52f);
  lowPass(s, 0.45f);
  scaleToPeak(s, 0.6f);
  return s;
}

Samples bleat() {
  Samples s = tone(Wave::Saw, 420.f, 300.f, 0.55f, {0.03f, 0.1f, 0.8f, 0.15f}, 0.7f, 7.f, 0.04f);
  // Applied before the noise is mixed in, so only the voice wavers and the breath stays steady.
  tremolo(s, 12.f, 0.5f);
  mixInto(s, noise(0.55f, {0.05f, 0.1f, 0.5f, 0.15f}, 0.08f, 0.3f, 0.3f, 11), 0.f);
  lowPass(s, 0.2f);
  scaleToPeak(s, 0.55f);
  return s;
}

Samples eat() {
  Samples s = chomp(21, 1.f);
  scaleToPeak(s, 0.6f);
  return s;
}

Samples munch() {
  // Three chomps start at 0, 0.25 and 0.5 s, each lower and quieter than the last. The third has
  // pitch 0.8 and gain 0.7 and ends at 0.66 s, inside the buffer.
  Samples s = silence(0.75f);
  for (int i = 0; i < 3; ++i)
    mixInto(s, chomp(40u + static_cast<std::uint32_t>(i), 1.f - 0.1f * static_cast<float>(i)),
            0.25f * static_cast<float>(i), 1.f - 0.15f * static_cast<float>(i));
  scaleToPeak(s, 0.6f);
  return s;
}

// Two steps in a 0.8-second loop.
Samples foot() {
  Samples s = silence(0.8f);
  mixInto(s, thud(90.f, 50.f, 0.12f), 0.f, 1.f, true);
  // Placed at half the loop's length, so the steps stay evenly spaced when it repeats. It is
  // slightly lower and softer, which tells the two feet apart.
  mixInto(s, thud(84.f, 48.f, 0.12f), 0.4f, 0.85f, true);
  scaleToPeak(s, 0.5f);
  return s;
}

Samples fire() {
  Samples s = noise(1.6f, {0.1f, 0.2f, 0.8f, 0.4f}, 0.6f, 0.15f, 0.1f, 51);
  tremolo(s, 6.f, 0.3f);
  for (int i = 0; i < 24; ++i) {  // crackles at spread-out, fixed places
    // 7919 leaves 62 when divided by 97, so the first crackles fall at about 0.05, 0.98 and 0.45
    // s. As 97 is prime, the 24 places all differ, and the latest possible one still ends before
    // the 1.6 s are over.
    const float at = 0.05f + 1.45f * static_cast<float>((i * 7919) % 97) / 97.f;
    mixInto(s, noise(0.012f, kHit, 0.7f, 1.f, 0.6f, 60u + static_cast<std::uint32_t>(i)), at);
  }
  scaleToPeak(s, 0.5f);
  return s;
}

Samples whoosh() {
  Samples s = noise(1.4f, {0.3f, 0.2f, 0.8f, 0.6f}, 0.7f, 0.04f, 0.5f, 71);
  mixInto(s, tone(Wave::Sine, 60.f, 70.f, 1.4f, {0.2f, 0.2f, 0.7f, 0.5f}, 0.4f), 0.f);
  scaleToPeak(s, 0.6f);
  return s;
}

// A shimmering chord in a two-second loop: whole numbers of cycles of every part, so it joins up.
Samples shimmer() {
  // The envelope must stay flat, as a fade at either end would be heard as a dip at each repeat.
  const Envelope flat{0.f, 0.f, 1.f, 0.f};
  Samples s = silence(2.f);
  for (float hz : {659.f, 831.f, 988.f}) mixInto(s, tone(Wave::Sine, hz, hz, 2.f, flat, 0.25f), 0.f, 1.f, true);
  mixInto(s, tone(Wave::Triangle, 1318.f, 1318.f, 2.f, flat, 0.06f), 0.f, 1.f, true);
  // 4 Hz over 2 s is 8 full cycles, so the wavering joins up too. A rate such as 4.3 Hz would jump
  // at the seam.
  tremolo(s, 4.f, 0.5f);
  scaleToPeak(s, 0.4f);
  return s;
}

Samples jump() {
  Samples s = tone(Wave::Square, 250.f, 600.f, 0.18f, kPluck, 0.5f);
  lowPass(s, 0.5f);
  scaleToPeak(s, 0.4f);
  return s;
}

Samples land() {
  Samples s = thud(110.f, 45.f, 0.15f);
  scaleToPeak(s, 0.6f);
  return s;
}

Samples impact() {
  Samples s = noise(0.15f, kHit, 0.8f, 0.5f, 0.1f, 81);
  mixInto(s, tone(Wave::Sine, 150.f, 60.f, 0.12f, kHit, 0.8f), 0.f);
  scaleToPeak(s, 0.6f);
  return s;
}

Samples dead() {
  Samples s = tone(Wave::Saw, 400.f, 80.f, 0.7f, {0.01f, 0.1f, 0.8f, 0.3f}, 0.6f);
  lowPass(s, 0.3f);
  scaleToPeak(s, 0.55f);
  return s;
}

// Lub-dub in a 0.8-second loop; the creature's health speeds it up through the source's pitch.
Samples heartbeat() {
  // At normal pitch one loop is one heartbeat, so 0.8 s means 75 beats a minute. The second thump
  // comes 0.22 s after the first, leaving a longer rest before the next pair.
  Samples s = silence(0.8f);
  mixInto(s, tone(Wave::Sine, 62.f, 40.f, 0.13f, kHit, 1.f), 0.f, 1.f, true);
  mixInto(s, tone(Wave::Sine, 56.f, 38.f, 0.11f, kHit, 0.8f), 0.22f, 1.f, true);
  scaleToPeak(s, 0.6f);
  return s;
}

Samples bounce() {
  Samples s = tone(Wave::Sine, 200.f, 600.f, 0.25f, kPluck, 0.7f, 18.f, 0.08f);
  scaleToPeak(s, 0.5f);
  return s;
}

Samples coin() {
  Samples s = tone(Wave::Square, noteHz(83), noteHz(83), 0.06f, kPluck, 0.4f);
  // The same two pitches as score(), but here the second note rings for 0.3 s instead of 0.16 s.
  mixInto(s, tone(Wave::Square, noteHz(88), noteHz(88), 0.3f, {0.002f, 0.2f, 0.3f, 0.1f}, 0.4f), 0.06f);
  lowPass(s, 0.5f);
  scaleToPeak(s, 0.45f);
  return s;
}

Samples breakSound() {
  Samples s = noise(0.5f, {0.001f, 0.15f, 0.2f, 0.2f}, 0.8f, 0.9f, 0.05f, 91);
  // Six short fragments follow the first burst every 0.06 s, from 0.03 to 0.33 s, each with its
  // own seed so they do not sound like one repeated click.
  for (int i = 0; i < 6; ++i)
    mixInto(s, noise(0.04f, kHit, 0.6f, 0.8f, 0.3f, 95u + static_cast<std::uint32_t>(i)), 0.03f + 0.06f * static_cast<float>(i));
  scaleToPeak(s, 0.6f);
  return s;
}

Samples click() {
  Samples s = tone(Wave::Sine, 1200.f, 900.f, 0.035f, kHit, 0.5f);
  // The lowest peak of all the recipes, since it sounds at every button press.
  scaleToPeak(s, 0.35f);
  return s;
}

}  // namespace hf::recipes
