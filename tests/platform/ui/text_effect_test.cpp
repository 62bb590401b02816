// The animated text: letter progress of the entry animation and the typewriter reveal.
#include <gtest/gtest.h>

#include "platform/ui/text_effect.h"
#include "ui_fixture.h"

namespace hf::test {
namespace {

// Checks the timing of the letter animation and the typewriter, which share one label on the same
// object. setText shows the text at once; playEntry starts the animation, and engine steps move it
// on until playing() turns false and onFinished is raised. The letter-by-letter entry leaves the
// label's text whole and reports progress per letter, while the typewriter rewrites the label's
// text as it goes.
class TextEffectTest : public UiTest {
 protected:
  void SetUp() override {
    Canvas& c = makeCanvas();
    SceneObject& o = child(c.object(), "Score");
    label = o.addComponent<Label>();
    fx = o.addComponent<TextEffect>();
    // Letter i starts at i x 0.1 s and takes 0.2 s, so four letters last 3 x 0.1 + 0.2 = 0.5 s.
    fx->secondsPerLetter = 0.1f;
    fx->letterSeconds = 0.2f;
    fx->onFinished.addListener([this](const Value&) { ++finished; });
  }
  Label* label = nullptr;
  TextEffect* fx = nullptr;
  int finished = 0;
};

TEST_F(TextEffectTest, LettersAnimateOneAfterAnotherAfterPlayEntry) {
  fx->setText("ABCD");
  EXPECT_EQ(label->text, "ABCD");
  EXPECT_EQ(fx->letterProgress(0), 1.f);  // set at once: nothing animates
  fx->playEntry();
  EXPECT_TRUE(fx->playing());
  EXPECT_NEAR(fx->duration(), 0.5f, 1e-6f);
  struct Case {
    int frames;  // of 0.05 s, counted from playEntry
    float letters[4];
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}},
      {2, {0.5f, 0, 0, 0}},
      {4, {1, 0.5f, 0, 0}},
      {6, {1, 1, 0.5f, 0}},
  };
  int at = 0;
  for (const Case& k : cases) {
    // The counter carries on between rows, so only the missing steps are run. At frame 4, 0.2 s
    // in, letter 0 is done and letter 1 is at (0.2 - 0.1) / 0.2 = 0.5.
    for (; at < k.frames; ++at) engine.step(0.05);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(fx->letterProgress(i), k.letters[i], 1e-3f) << "frame " << at << " letter " << i;
  }
  EXPECT_EQ(label->text, "ABCD");
  // Twelve steps are 0.6 s, past the 0.5 s duration.
  for (; at < 12; ++at) engine.step(0.05);
  EXPECT_FALSE(fx->playing());
  EXPECT_EQ(fx->letterProgress(3), 1.f);
  EXPECT_EQ(finished, 1);
}

TEST_F(TextEffectTest, TheTypewriterRevealsTheLabelLetterByLetterEvenWhilePaused) {
  engine.time().setTimeScale(Time::kPausedScale);
  fx->entry = TextEntry::Typewriter;
  fx->setText("h\xC3\xA9llo");  // five letters, one of two bytes
  fx->playEntry();
  // The first letter is there before a step is run.
  EXPECT_EQ(label->text, "h");
  std::vector<std::string> seen;
  for (int i = 0; i < 10; ++i) {
    engine.step(0.05);
    // At 0.1 s a letter and 0.05 s a step the same text shows for several steps, so only changes
    // are kept. A cut inside the two-byte letter would appear as an extra entry.
    if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"h", "h\xC3\xA9", "h\xC3\xA9l", "h\xC3\xA9ll", "h\xC3\xA9llo"}));
  EXPECT_FALSE(fx->playing());
  EXPECT_EQ(finished, 1);
}

TEST_F(TextEffectTest, OnScaledTimeItWaitsForTheGame) {
  fx->realTime = false;
  engine.time().setTimeScale(Time::kPausedScale);
  fx->setText("AB");
  fx->playEntry();
  // Thirty frames are a full second, far more than two letters need in real time.
  frames(30);
  EXPECT_LT(fx->letterProgress(0), 0.01f);
  EXPECT_TRUE(fx->playing());
}

TEST_F(TextEffectTest, TextSetOnTheLabelDirectlyIsWhatPlays) {
  label->setText("SCORE : 15");
  // The label was changed behind the effect's back, so playEntry has to take up the label's text
  // rather than its own earlier one.
  fx->playEntry();
  frames(30);
  EXPECT_EQ(label->text, "SCORE : 15");
  EXPECT_EQ(fx->text(), "SCORE : 15");
}

TEST_F(TextEffectTest, WithoutALabelItSaysSoAndDoesNothing) {
  SceneObject& bare = engine.createObject("Bare");
  TextEffect* lonely = bare.addComponent<TextEffect>();
  // The message comes when the component is added, before anything is played.
  EXPECT_TRUE(engine.log().contains("has no Label"));
  lonely->playEntry();
  frames(3);
  EXPECT_FALSE(lonely->playing());
}

}  // namespace
}  // namespace hf::test
