// The synthesiser: pitch, envelopes, seeded noise, loops that join.
#include <gtest/gtest.h>

#include "platform/audio/synth.h"

namespace hf::synth {
namespace {

// Tests the synthesiser by measuring the samples it returns. Pitch is judged by counting upward
// zero crossings, one for each cycle, and loudness by RMS level. Envelopes, noise and mixing are
// checked on the values themselves.
int upwardCrossings(const Samples& s) {
  int n = 0;
  // Needs a sample below 0 before one at or above it, so a sample of exactly 0 is not counted
  // twice. Fewer than two samples give 0.
  for (std::size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0.f && s[i] >= 0.f;
  return n;
}

TEST(SynthTest, ToneHasItsPitchAndLength) {
  // No attack, decay or release and a full hold, so the level is that of the bare wave: 1 /
  // sqrt(2), about 0.7071, for a sine.
  const Envelope flat{0.f, 0.f, 1.f, 0.f};
  for (float hz : {110.f, 440.f, 1000.f}) {
    Samples s = tone(Wave::Sine, hz, hz, 1.f, flat);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(kRate));
    EXPECT_NEAR(upwardCrossings(s), hz, 2) << hz;
    EXPECT_NEAR(rms(s), 0.7071f, 0.01f);
  }
  Samples sweep = tone(Wave::Sine, 200.f, 800.f, 1.f, flat);  // glides: between the two counts
  EXPECT_GT(upwardCrossings(sweep), 300);
  EXPECT_LT(upwardCrossings(sweep), 700);
}

TEST(SynthTest, EnvelopeRisesDecaysHoldsAndReleases) {
  const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
  EXPECT_FLOAT_EQ(envelopeAt(e, 0.f, 1.f), 0.f);
  EXPECT_FLOAT_EQ(envelopeAt(e, 0.05f, 1.f), 0.5f);
  EXPECT_FLOAT_EQ(envelopeAt(e, 0.1f, 1.f), 1.f);
  // Half way through the decay from 1 to 0.5.
  EXPECT_NEAR(envelopeAt(e, 0.15f, 1.f), 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(envelopeAt(e, 0.5f, 1.f), 0.5f);
  // The release fills the last 0.2 s of the one-second note, so 0.9 is half way from 0.5 down to
  // 0.
  EXPECT_NEAR(envelopeAt(e, 0.9f, 1.f), 0.25f, 1e-5f);
  EXPECT_NEAR(envelopeAt(e, 1.f, 1.f), 0.f, 1e-6f);
}

TEST(SynthTest, NoiseIsTheSameForASeedAndDifferentForAnother) {
  const Samples a = noise(0.1f, kHit, 1.f, 1.f, 1.f, 5);
  EXPECT_EQ(a, noise(0.1f, kHit, 1.f, 1.f, 1.f, 5));
  // Only the last argument, the seed, differs.
  EXPECT_NE(a, noise(0.1f, kHit, 1.f, 1.f, 1.f, 6));
  EXPECT_GT(rms(a), 0.01f);
}

TEST(SynthTest, WrappedMixingFoldsTheTailToTheStart) {
  Samples loop = silence(1.f);
  // Half a second of ones placed at 0.75 s: the first quarter fills the end of the loop, and the
  // rest goes on from its start to 0.25 s.
  mixInto(loop, Samples(kRate / 2, 1.f), 0.75f, 1.f, true);
  EXPECT_EQ(loop.size(), static_cast<std::size_t>(kRate));
  EXPECT_FLOAT_EQ(loop[0], 1.f);             // the part past the end
  EXPECT_FLOAT_EQ(loop[kRate / 2], 0.f);     // untouched middle
  EXPECT_FLOAT_EQ(loop[kRate * 3 / 4 + 10], 1.f);
  Samples grown;
  // Without wrapping the target grows to hold what is mixed in, even from empty.
  mixInto(grown, Samples(10, 1.f), 0.f);
  EXPECT_EQ(grown.size(), 10u);
}

}  // namespace
}  // namespace hf::synth
