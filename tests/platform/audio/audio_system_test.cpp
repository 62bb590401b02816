// The audio manager of named events: play, is-playing, stop with a fade, delay and start time, the
// bus volumes from the player's settings, the unknown-event warning, pausing and the mixed level.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/sound_bank.h"
#include "platform/prefs/pref_store.h"

namespace hf::test {
namespace {

using AudioSystemTest = AudioTest;

// An event stops counting as playing only because time moves on: nothing calls stop here. The two
// runs add up to 0.4 seconds, past the clip's end, and by then its voice must be gone as well, not
// just reported as ended.
TEST_F(AudioSystemTest, AnEventPlaysUntilItsClipEnds) {
  audio.play("Score");
  EXPECT_TRUE(audio.isPlaying("Score"));
  EXPECT_FALSE(audio.isPlaying("TrackHit"));
  EXPECT_EQ(audio.playedEvents(), (std::vector<std::string>{"Score"}));
  run(0.1);
  EXPECT_TRUE(audio.isPlaying("Score"));
  run(0.3);  // the blip is under a third of a second
  EXPECT_FALSE(audio.isPlaying("Score"));
  EXPECT_TRUE(audio.eventVoices("Score").empty());
}

// Hours of play start hundreds of thousands of events: the list tests read keeps the last few
// thousand, in order, rather than every one.
TEST_F(AudioSystemTest, TheEventsPlayedAreKeptToTheLastFewThousand) {
  // Ten times the kept number, so the list has to be trimmed again and again, not just once.
  const std::size_t plays = 10 * AudioSystem::kPlayedKept;
  for (std::size_t i = 0; i < plays; ++i) audio.play(i % 2 ? "Score" : "TrackHit");
  const auto& played = audio.playedEvents();
  // The size may sit anywhere between one and two times the kept number, which lets old entries be
  // dropped in batches. Capacity is bounded too, since a vector can shrink in size and still hold
  // its memory.
  EXPECT_GE(played.size(), AudioSystem::kPlayedKept);
  EXPECT_LE(played.size(), 2 * AudioSystem::kPlayedKept);
  EXPECT_LE(played.capacity(), 2 * AudioSystem::kPlayedKept);
  // Counts back from the newest entry, so the check holds wherever the list was trimmed. The
  // number of plays is even, so the last index was odd and played "Score"; one step back is
  // "TrackHit", and so on.
  for (std::size_t i = 0; i < played.size(); ++i)
    ASSERT_EQ(played[played.size() - 1 - i], i % 2 ? "TrackHit" : "Score") << "the newest last, in order";
}

TEST_F(AudioSystemTest, ALoopingEventPlaysUntilStoppedAndTheFadeOutEndsIt) {
  audio.play("Foot");
  run(3.0);
  EXPECT_TRUE(audio.isPlaying("Foot"));
  // A fading voice is in between: isPlaying no longer counts it, yet eventVoices still lists it
  // until the fade is over.
  audio.stop("Foot", 0.2f);
  EXPECT_FALSE(audio.isPlaying("Foot")) << "a fading event no longer counts as playing";
  ASSERT_EQ(audio.eventVoices("Foot").size(), 1u);
  EXPECT_TRUE(audio.eventVoices("Foot")[0].fading());
  // Half of the 0.2 second fade, so the gain should be near 0.5. The next run brings the total to
  // 0.25 seconds, past the end of the fade, and the voice is removed.
  run(0.1);
  ASSERT_EQ(audio.eventVoices("Foot").size(), 1u);
  EXPECT_NEAR(audio.eventVoices("Foot")[0].fadeGain(), 0.5f, 0.1f);
  run(0.15);
  EXPECT_TRUE(audio.eventVoices("Foot").empty());
  audio.play("Invisible");
  audio.stop("Invisible");
  EXPECT_TRUE(audio.eventVoices("Invisible").empty()) << "no fade: gone at once";
}

TEST_F(AudioSystemTest, DelayWaitsInRealTimeAndStartTimeBeginsPartWay) {
  engine.time().setTimeScale(Time::kPausedScale);  // sound keeps to real time, as in a paused game
  // The third argument is the delay and the fourth the place in the clip to begin: wait 0.5
  // seconds, then start 2 seconds in. The voice exists and counts as playing from the call on,
  // even while it waits.
  audio.play("Track1", 1.f, 0.5f, 2.f);
  ASSERT_EQ(audio.eventVoices("Track1").size(), 1u);
  EXPECT_TRUE(audio.isPlaying("Track1"));
  EXPECT_NEAR(audio.eventVoices("Track1")[0].clipSeconds(), 2.0, 1e-3);
  run(0.4);
  EXPECT_NEAR(audio.eventVoices("Track1")[0].clipSeconds(), 2.0, 1e-3) << "still in its delay";
  EXPECT_GT(audio.eventVoices("Track1")[0].delayFrames, 0.0);
  run(0.4);
  // 0.8 seconds have passed in all; 0.5 went on the delay, so the clip has moved 0.3 seconds on
  // from its start at 2.0.
  EXPECT_NEAR(audio.eventVoices("Track1")[0].clipSeconds(), 2.3, 0.05);
}

TEST_F(AudioSystemTest, AnEventHasAtMostItsVoicesAndANewOneReplacesTheOldest) {
  audio.play("Track1");
  run(1.0);
  audio.play("Track1");
  ASSERT_EQ(audio.eventVoices("Track1").size(), 1u);
  EXPECT_LT(audio.eventVoices("Track1")[0].clipSeconds(), 0.01) << "the music started again";
  // Six plays must be at least the event's voice limit, or the count below could never reach
  // maxVoices. Raising the limit in the bank above six means raising this number too.
  for (int i = 0; i < 6; ++i) audio.play("Score");
  EXPECT_EQ(static_cast<int>(audio.eventVoices("Score").size()), SoundBank::registered().findEvent("Score")->maxVoices);
}

TEST_F(AudioSystemTest, AnUnknownEventWarnsOnceAndPlaysNothing) {
  audio.play("NoSuchEvent");
  audio.play("NoSuchEvent", 0.5f);
  audio.stop("NoSuchEvent");
  EXPECT_FALSE(audio.isPlaying("NoSuchEvent"));
  EXPECT_TRUE(audio.playedEvents().empty());
  // Two plays and a stop of the same unknown name leave a single warning between them, so a
  // missing event asked for repeatedly can't flood the log.
  EXPECT_EQ(engine.log().count("Audio: no audio event named \"NoSuchEvent\""), 1);
  EXPECT_TRUE(audio.mixer().voices().empty());
}

// With set false the key is left out of the preferences and stored is ignored, which keeps "never
// set" apart from "set to 0".
struct BusCase {
  const char* key;
  bool set;
  float stored;
  AudioBus bus;
  float expected;
};

class BusVolumeTest : public AudioTest, public testing::WithParamInterface<BusCase> {};

TEST_P(BusVolumeTest, BusVolumeFollowsThePlayersSetting) {
  const BusCase c = GetParam();
  if (c.set) engine.prefs().setFloat(c.key, c.stored);
  // The setting is written first and a frame run before the check, so the audio system can pick it
  // up. The manager's volume and the gain the mixer really uses must then agree.
  frames(1);
  EXPECT_FLOAT_EQ(audio.busVolume(c.bus), c.expected);
  EXPECT_FLOAT_EQ(audio.mixer().busGain(c.bus), c.expected);
}

// An absent setting means full volume, while a stored 0 means silence. Values out of range are
// clamped to between 0 and 1: -3 becomes 0 and 7 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, BusVolumeTest,
    testing::Values(BusCase{"Audio.MusicVolume", false, 0.f, AudioBus::Music, 1.f},
                    BusCase{"Audio.SFXVolume", false, 0.f, AudioBus::Effects, 1.f},
                    BusCase{"Audio.MusicVolume", true, 0.4f, AudioBus::Music, 0.4f},
                    BusCase{"Audio.SFXVolume", true, 0.5f, AudioBus::Effects, 0.5f},
                    BusCase{"Audio.SFXVolume", true, 0.f, AudioBus::Effects, 0.f},
                    BusCase{"Audio.MusicVolume", true, -3.f, AudioBus::Music, 0.f},
                    BusCase{"Audio.MusicVolume", true, 7.f, AudioBus::Music, 1.f}));

TEST_F(AudioSystemTest, ASettingChangedDuringPlayTakesOverAndItsRemovalRestoresFullVolume) {
  engine.prefs().setFloat("Audio.MusicVolume", 0.3f);
  frames(1);
  EXPECT_FLOAT_EQ(audio.busVolume(AudioBus::Music), 0.3f);
  // The stored setting is still 0.3 here. Copying it to the bus every frame would undo this call,
  // so only a change in the setting may take over, as the 0.6 below does.
  audio.setBusVolume(AudioBus::Music, 0.8f);  // kept until the setting changes
  frames(2);
  EXPECT_FLOAT_EQ(audio.busVolume(AudioBus::Music), 0.8f);
  engine.prefs().setFloat("Audio.MusicVolume", 0.6f);
  frames(1);
  EXPECT_FLOAT_EQ(audio.busVolume(AudioBus::Music), 0.6f);
  // Removing the key counts as a change as well: the volume goes to the default of 1, not back to
  // 0.8 or 0.3.
  engine.prefs().deleteKey("Audio.MusicVolume");
  frames(1);
  EXPECT_FLOAT_EQ(audio.busVolume(AudioBus::Music), 1.f);
  EXPECT_FLOAT_EQ(audio.busVolume(AudioBus::Effects), 1.f);
}

TEST_F(AudioSystemTest, AKnownClipMixesToASensibleLevelScaledByItsBus) {
  audio.play("TrackHit");
  // listen mixes straight from the audio system, without engine frames, and moves the voices on as
  // it goes.
  const std::vector<float> full = listen(0.4f);
  EXPECT_GT(rmsOf(full), 0.05f);
  EXPECT_LT(rmsOf(full), 0.7f);
  EXPECT_LE(peakOf(full), 1.f);
  EXPECT_GT(rmsOf(full, 0), 0.f);
  EXPECT_NEAR(rmsOf(full, 0), rmsOf(full, 1), 1e-6f) << "events play in the centre";

  // Stopping without a fade drops the old voice, so the next play starts from the top of the clip.
  // Both measurements then cover the same 0.4 seconds, and halving the bus must halve the RMS,
  // within two percent.
  audio.stop("TrackHit");
  audio.setBusVolume(AudioBus::Effects, 0.5f);
  audio.play("TrackHit");
  EXPECT_NEAR(rmsOf(listen(0.4f)), rmsOf(full) * 0.5f, rmsOf(full) * 0.02f);
  audio.stop("TrackHit");
  audio.setBusVolume(AudioBus::Effects, 0.f);
  audio.play("TrackHit");
  EXPECT_FLOAT_EQ(rmsOf(listen(0.2f)), 0.f);
  // The effects bus is still at 0, so whatever is heard now comes through the music bus.
  audio.play("Track1");  // the music bus is apart
  EXPECT_GT(rmsOf(listen(1.f)), 0.05f);
}

TEST_F(AudioSystemTest, APausedAppIsMutedAndItsSoundsWait) {
  audio.play("Score");
  engine.setAppPaused(true);
  EXPECT_TRUE(output->paused());
  EXPECT_TRUE(audio.muted());
  // Far longer than the clip lasts, so the event can only still be playing if its voice stood
  // still. After the pause, half a second is enough to finish it.
  run(2.0);
  EXPECT_TRUE(audio.isPlaying("Score")) << "waits where it was";
  EXPECT_FLOAT_EQ(rmsOf(listen(0.05f)), 0.f);
  engine.setAppPaused(false);
  EXPECT_FALSE(output->paused());
  run(0.5);
  EXPECT_FALSE(audio.isPlaying("Score"));
}

TEST_F(AudioSystemTest, LeavingASceneFadesItsSoundsOut) {
  engine.scenes().addSceneText("Level", R"({"objects": []})");
  audio.play("Track1");
  audio.play("Foot");
  // Both events stop counting as playing as soon as the load returns, but their voices fade rather
  // than cut off. Half a second later the mixer must hold none.
  ASSERT_TRUE(engine.scenes().loadNow("Level"));
  EXPECT_FALSE(audio.isPlaying("Track1"));
  EXPECT_FALSE(audio.isPlaying("Foot"));
  run(0.5);
  EXPECT_TRUE(audio.mixer().voices().empty());
}

TEST_F(AudioSystemTest, MusicTheNextScenePlaysAgainGoesOnWhereItWasAndTheRestFadesOut) {
  engine.scenes().addSceneText("Next", R"({"objects": []})");
  audio.play("MenuMusic");
  audio.play("Track1");
  audio.play("Foot");
  run(1);
  // A copy, not a reference: the voice moves on, and its id and position from before the load are
  // compared with the later ones.
  const VoiceState before = audio.eventVoices("MenuMusic").front();
  ASSERT_TRUE(engine.scenes().loadNow("Next"));
  EXPECT_FALSE(audio.isPlaying("MenuMusic")) << "the scene that played it is gone";
  audio.stop("MenuMusic", 0.5f);  // as the old scene's player says when it goes
  frames(1);
  // The voice is still fading when the event is played again, so it is taken back: same id, fade
  // cancelled. If the fade had run out first, a new voice would start from the beginning.
  audio.play("MenuMusic");  // the next scene's own music, from its first frame
  run(0.5);
  const auto now = audio.eventVoices("MenuMusic");
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now.front().id, before.id) << "the same voice";
  EXPECT_FALSE(now.front().fading());
  // The position was about 1 second before the load, so going on gives more than 1.5. A restarted
  // clip would be only about 0.5 seconds in.
  EXPECT_GT(now.front().clipSeconds(), before.clipSeconds() + 0.5) << "not started over";
  EXPECT_TRUE(audio.isPlaying("MenuMusic"));
  EXPECT_TRUE(audio.eventVoices("Track1").empty()) << "music the next scene did not play faded out";
  EXPECT_TRUE(audio.eventVoices("Foot").empty());
}

TEST(AudioNoDeviceTest, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
  Engine engine;
  AudioSystem& audio =
      engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>(true)));
  int warnings = 0;
  for (const auto& line : engine.log().lines()) warnings += line.find("runs silent") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(audio.silent());
  audio.play("Score");
  EXPECT_TRUE(audio.isPlaying("Score"));
  // Thirty steps make one second, longer than the clip, so the event ends although no device takes
  // any sound. The log must still hold just the one warning.
  for (int i = 0; i < 30; ++i) engine.step(1.0 / 30);
  EXPECT_FALSE(audio.isPlaying("Score")) << "time still moves on";
  EXPECT_EQ(engine.log().lines().size(), 1u);
}

// An output that wants sound: what a device gets after each frame.
class CaptureOutput : public AudioOutput {
 public:
  std::vector<float>* sink;
  explicit CaptureOutput(std::vector<float>* s) : sink(s) {}
  bool open(int, int) override { return true; }
  void close() override {}
  void setPaused(bool) override {}
  bool wantsSamples() const override { return true; }
  // A frame is one sample for each of the two channels, so frames * 2 floats are appended.
  void write(const float* data, int frames) override { sink->insert(sink->end(), data, data + 2 * frames); }
};

TEST(AudioDeviceTest, ADeviceGetsRealTimesWorthOfMixedSoundEachFrame) {
  Engine engine;
  std::vector<float> heard;
  AudioSystem& audio =
      engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<CaptureOutput>(&heard)));
  EXPECT_FALSE(audio.silent());
  audio.play("MenuMusic");
  for (int i = 0; i < 15; ++i) engine.step(1.0 / 30);
  // Fifteen steps of a thirtieth make half a second. The floats are halved to count stereo frames,
  // and the margin of two frames allows for rounding but not for a step mixed twice or left out.
  EXPECT_NEAR(static_cast<double>(heard.size()) / 2, 0.5 * AudioSystem::kSampleRate, 2.0);
  EXPECT_GT(rmsOf(heard), 0.02f);
}

TEST(SpatializeTest, NearIsFullFarIsQuietAndTheSideSetsThePan) {
  // The listener is at the origin with its right along +x, so a sound on the z axis has no pan and
  // the sign of x picks the side.
  const Vec3 ears{0.f}, right{1.f, 0.f, 0.f};
  EXPECT_FLOAT_EQ(spatialize(ears, right, {0, 0, 3}).gain, 1.f);
  EXPECT_FLOAT_EQ(spatialize(ears, right, {0, 0, 3}).pan, 0.f);
  EXPECT_GT(spatialize(ears, right, {3, 0, 0}).pan, 0.5f);
  EXPECT_LT(spatialize(ears, right, {-3, 0, 0}).pan, -0.5f);
  // Gain is full at distance 3, partial at 20 and exactly 0 at 100, so a far sound is silent and
  // not merely faint.
  const float mid = spatialize(ears, right, {0, 0, 20}).gain;
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.5f);
  EXPECT_FLOAT_EQ(spatialize(ears, right, {0, 0, 100}).gain, 0.f);
}

}  // namespace
}  // namespace hf::test
