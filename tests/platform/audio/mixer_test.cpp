// The mixer: resampling by pitch, panning, fades, delays, start offsets, loops and the voice limit.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"
#include "platform/audio/mixer.h"

namespace hf {
namespace {

// Tests a bare Mixer without an engine: a test fills in VoiceParams, starts voices and mixes
// blocks by hand. Most clips hold one constant level, so an output sample shows directly what gain
// was applied. Voices are followed by the id that start() returns, and time passes only through
// mix() or advance(), which count in frames of two samples.
AudioClip constantClip(float seconds, float level = 0.5f) {
  AudioClip c;
  c.name = "dc";
  c.samples.assign(static_cast<std::size_t>(seconds * c.sampleRate), level);
  return c;
}

// How many frames a voice sounds for, mixed in blocks of 512.
int framesUntilSilent(Mixer& m, VoiceId id) {
  int frames = 0;
  // Gives up after ten seconds of sound, so a voice that never ends fails the test instead of
  // hanging it.
  while (m.alive(id) && frames < 10 * 44100) {
    std::vector<float> block(1024);
    m.mix(block.data(), 512);
    // Whole blocks are counted, so the result can be up to 512 frames (about 0.012 s) long, which
    // the callers' tolerance of 0.02 s covers.
    frames += 512;
  }
  return frames;
}

TEST(MixerTest, PitchResamplesTheClipShorterOrLonger) {
  const AudioClip clip = constantClip(1.f);
  struct Case {
    float pitch;
    double seconds;
  };
  for (Case c : {Case{1.f, 1.0}, Case{2.f, 0.5}, Case{0.5f, 2.0}}) {
    Mixer m;
    VoiceParams s;
    s.clip = &clip;
    s.pitch = c.pitch;
    const VoiceId id = m.start(s);
    EXPECT_NEAR(framesUntilSilent(m, id) / 44100.0, c.seconds, 0.02) << c.pitch;
  }
}

TEST(MixerTest, PanSendsTheSoundLeftOrRightAndTheCentreAtFullLevel) {
  const AudioClip clip = constantClip(1.f, 0.5f);
  struct Case {
    float pan;
    float left, right;
  };
  // At the centre both sides keep the clip's 0.5. Panned fully to one side, that side gets 0.5 *
  // 1.414 = 0.707 and the other nothing.
  for (Case c : {Case{-1.f, 0.707f, 0.f}, Case{0.f, 0.5f, 0.5f}, Case{1.f, 0.f, 0.707f}}) {
    Mixer m;
    VoiceParams s;
    s.clip = &clip;
    s.pan = c.pan;
    m.start(s);
    std::vector<float> out(200);
    m.mix(out.data(), 100);
    // Samples 100 and 101 are the left and right of frame 50.
    EXPECT_NEAR(out[100], c.left, 0.01f) << c.pan;
    EXPECT_NEAR(out[101], c.right, 0.01f) << c.pan;
  }
}

TEST(MixerTest, FadeOutFallsInAStraightLineAndEndsTheVoice) {
  const AudioClip clip = constantClip(5.f, 1.f);
  Mixer m;
  VoiceParams s;
  s.clip = &clip;
  // The loop makes sure that the fade ends the voice, not the end of the clip.
  s.loop = true;
  const VoiceId id = m.start(s);
  m.stop(id, 0.1f);
  // A voice that is fading out is no longer playing, but stays alive until the fade is done.
  EXPECT_FALSE(m.playing(id));
  EXPECT_TRUE(m.alive(id));
  std::vector<float> out(2 * 4410);
  m.mix(out.data(), 4410);
  EXPECT_NEAR(out[0], 1.f, 0.01f);
  // The fade takes 0.1 * 44100 = 4410 frames, so frame 2205 is half way at 0.5, and frame 4400 is
  // at 1 - 4400 / 4410, about 0.002.
  EXPECT_NEAR(out[2 * 2205], 0.5f, 0.01f);
  EXPECT_NEAR(out[2 * 4400], 0.f, 0.01f);
  std::vector<float> more(2);
  m.mix(more.data(), 1);
  EXPECT_FALSE(m.alive(id));
}

TEST(MixerTest, DelayIsSilenceFirstAndStartTimeSkipsIntoTheClip) {
  AudioClip ramp;
  // Each sample's value is its own time in seconds, so an output sample tells which part of the
  // clip is being played.
  for (int i = 0; i < 44100; ++i) ramp.samples.push_back(static_cast<float>(i) / 44100.f);
  Mixer m;
  VoiceParams s;
  s.clip = &ramp;
  s.delay = 0.01f;
  s.startTime = 0.5f;
  m.start(s);
  std::vector<float> out(2 * 882);
  m.mix(out.data(), 882);
  EXPECT_FLOAT_EQ(out[2 * 400], 0.f);                  // still waiting
  // The delay is 0.01 * 44100 = 441 frames. Frame 442 is just past it and reads the ramp near 0.5
  // s, where its value is 0.5.
  EXPECT_NEAR(out[2 * 441 + 2], 0.5f, 0.001f);         // starts half way into the ramp
  VoiceParams past = s;
  past.startTime = 2.f;
  // An id of 0 means that no voice was started.
  EXPECT_EQ(m.start(past), 0u) << "a start past the end of a clip that does not loop plays nothing";
}

TEST(MixerTest, AdvancingWithoutSoundKeepsTheSameTimeAsMixing) {
  const AudioClip clip = constantClip(1.f);
  Mixer mixed, skipped;
  VoiceParams s;
  s.clip = &clip;
  s.pitch = 1.5f;
  s.delay = 0.1f;
  const VoiceId a = mixed.start(s), b = skipped.start(s);
  std::vector<float> out(2 * 1000);
  // The delay of 4410 frames ends inside the fifth block, so the two mixers are compared while
  // waiting, across the change and while playing at pitch 1.5.
  for (int i = 0; i < 20; ++i) {
    mixed.mix(out.data(), 1000);
    skipped.advance(1000);
    ASSERT_EQ(mixed.alive(a), skipped.alive(b)) << i;
    if (mixed.alive(a)) {
      // Positions may differ by up to one clip sample, as the two ways of moving on can round
      // differently.
      EXPECT_NEAR(mixed.find(a)->position, skipped.find(b)->position, 1.0) << i;
    }
  }
}

TEST(MixerTest, OverTheLimitTheOldestEffectMakesRoomAndMusicStays) {
  const AudioClip clip = constantClip(1.f);
  Mixer m;
  VoiceParams music;
  music.clip = &clip;
  music.bus = AudioBus::Music;
  const VoiceId song = m.start(music);
  VoiceParams fx;
  fx.clip = &clip;
  const VoiceId first = m.start(fx);
  // With the song and the first effect this makes two starts more than the limit. The song is the
  // oldest voice of all, yet it is the first effect that has to go.
  for (int i = 0; i < Mixer::kMaxVoices; ++i) m.start(fx);
  EXPECT_EQ(m.voices().size(), static_cast<std::size_t>(Mixer::kMaxVoices));
  EXPECT_TRUE(m.alive(song));
  EXPECT_FALSE(m.alive(first));
}

TEST(MixerTest, BusGainScalesItsVoicesAndTheOutputNeverClips) {
  const AudioClip clip = constantClip(1.f, 0.5f);
  Mixer m;
  VoiceParams s;
  s.clip = &clip;
  s.bus = AudioBus::Music;
  m.start(s);
  m.setBusGain(AudioBus::Music, 0.5f);
  std::vector<float> out(20);
  m.mix(out.data(), 10);
  // Clip level 0.5 times bus gain 0.5.
  EXPECT_NEAR(out[0], 0.25f, 1e-4f);
  m.setBusGain(AudioBus::Music, 1.f);
  for (int i = 0; i < 5; ++i) m.start(s);
  m.mix(out.data(), 10);
  // Six voices at 0.5 add up to 3, which the mixer holds to 1.
  EXPECT_FLOAT_EQ(out[0], 1.f);
}

}  // namespace
}  // namespace hf
