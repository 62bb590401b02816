// Every audio event the game plays exists and makes a sound of sensible loudness.
#include <gtest/gtest.h>

#include "gameflow/game_sounds.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/synth.h"

namespace hf {
namespace {

// The bank the game registers at start-up (the test runner registers it the same way).
const SoundBank& bank() { return SoundBank::registered(); }

// Compares the names with the bank in both directions. Each name must lead to an event with an
// audible clip, and the equal counts at the end show that the bank has no event missing from this
// list. A new event must therefore be added here too.
TEST(AudioEventsTest, EveryEventTheGameNamesHasASynthesisedSound) {
  const char* names[] = {"Track1", "MenuMusic", "Score", "TrackHit", "AlternativeSound", "GameOver",
                         "Bleat",  "Eat",       "Munch", "Foot",     "Fire",             "Fire2", "Invisible"};
  ClipLibrary clips;
  for (const char* name : names) {
    const AudioEventDef* e = bank().findEvent(name);
    ASSERT_NE(e, nullptr) << name;
    const AudioClip* c = clips.get(e->clip);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_GT(c->seconds(), 0.1) << name;
    // The rms covers the whole clip, so one loud click in silence does not pass, while the peak
    // limits the single highest sample.
    EXPECT_GT(synth::rms(c->samples), 0.02f) << name << " is nearly silent";
    EXPECT_LE(synth::peak(c->samples), 0.7f) << name << " leaves too little headroom";
  }
  EXPECT_EQ(bank().events.size(), std::size(names));
  EXPECT_EQ(bank().findEvent("track1"), nullptr);  // names are exact
}

TEST(AudioEventsTest, MusicIsOnTheMusicBusAndLoopsOthersOnEffects) {
  for (const AudioEventDef& e : bank().events) {
    const bool music = e.name == "Track1" || e.name == "MenuMusic";
    EXPECT_EQ(e.bus, music ? AudioBus::Music : AudioBus::Effects) << e.name;
    // Only music has to loop by this rule. Effects may do either, so those that must loop are
    // named after the loop.
    if (music) {
      EXPECT_TRUE(e.loop) << e.name;
    }
    EXPECT_GE(e.maxVoices, 1) << e.name;
  }
  for (const char* looping : {"Foot", "Invisible"}) EXPECT_TRUE(bank().findEvent(looping)->loop) << looping;
}

TEST(AudioEventsTest, ClipsForSourcesExistAndAreMadeOnceAndKept) {
  ClipLibrary clips;
  for (const std::string& n : bank().clipNames()) {
    const AudioClip* c = clips.get(n);
    ASSERT_NE(c, nullptr) << n;
    EXPECT_GT(synth::peak(c->samples), 0.1f) << n;
    // The same pointer shows that the library kept the clip.
    EXPECT_EQ(clips.get(n), c) << "made again";
  }
  // Named one by one, because the loop above sees only what the bank lists and would not notice a
  // clip dropped from it.
  for (const char* n : {"Jump", "Land", "Impact", "Dead", "Heartbeat", "Bounce", "Coin", "Break", "Click"})
    EXPECT_TRUE(bank().hasClip(n)) << n;
  // An unknown name gives null and no substitute sound.
  EXPECT_EQ(clips.get("NoSuchSound"), nullptr);
}

}  // namespace
}  // namespace hf
