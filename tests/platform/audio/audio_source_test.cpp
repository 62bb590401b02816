// Audio sources on objects: play, is-playing, stop, loop, play on awake, live pitch and volume,
// placing in the world; one-shot clips at a point; the event player of scene files.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace hf::test {
namespace {

// Tests AudioSource, clips played at a point and the event player by acting on scene objects and
// then looking at the voices in the audio system's mixer. A source starts a voice and keeps its
// id, which the tests use to find the voice's live parameters. Play and stop show at once, while
// edits to a source's fields or position are checked after a frame has carried them to the voice.
class AudioSourceTest : public AudioTest {
 protected:
  void SetUp() override { registerAudioTypes(); }
  // Makes a source whose fields are already set when it wakes; set after waking, playOnAwake would
  // come too late. The object owns the source, so the reference is good only while that object
  // lives.
  AudioSource& source(const char* clip, bool playOnAwake = false) {
    SceneObject& o = engine.createObject("Speaker");
    o.setActive(false);  // so the fields are set before it wakes
    AudioSource* s = o.addComponent<AudioSource>();
    s->clip = clip;
    s->playOnAwake = playOnAwake;
    o.setActive(true);
    return *s;
  }
};

TEST_F(AudioSourceTest, PlaysItsClipOnceAndStopsWhenAsked) {
  AudioSource& s = source("Jump");
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  run(0.3);  // "Jump" is under a fifth of a second
  EXPECT_FALSE(s.isPlaying());
  s.loop = true;
  s.play();
  // A second is over five times the clip's length, so only looping can keep it playing.
  run(1.0);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsItAndDisablingStopsIt) {
  AudioSource& s = source("Heartbeat", true);
  EXPECT_TRUE(s.isPlaying());
  // Disabling takes effect at once, with no frame in between.
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  AudioSource& quiet = source("Heartbeat", false);
  EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, PitchAndVolumeChangesReachAPlayingSound) {
  AudioSource& s = source("Heartbeat");
  s.loop = true;
  s.play();
  s.pitch = 2.2f;  // the heartbeat speeds up as health falls
  s.volume = 0.25f;
  frames(1);
  const VoiceState* v = audio.mixer().find(s.voice());
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->params.pitch, 2.2f);
  EXPECT_FLOAT_EQ(v->params.volume, 0.25f);
  const double before = v->clipSeconds();
  run(0.1);
  // At pitch 2.2, 0.1 s of real time moves the clip on by 0.1 * 2.2 = 0.22 s. The voice is looked
  // up again instead of relying on v after the run.
  const double moved = audio.mixer().find(s.voice())->clipSeconds() - before;
  EXPECT_NEAR(moved, 0.22, 0.03);
}

TEST_F(AudioSourceTest, ASourceGoneWithItsObjectFallsSilent) {
  AudioSource& s = source("Heartbeat");
  s.loop = true;
  s.play();
  // The id is copied first, because s goes away with its object and must not be read after the
  // destroy.
  const VoiceId id = s.voice();
  engine.destroy(s.object());
  frames(2);
  EXPECT_FALSE(audio.voicePlaying(id));
}

TEST_F(AudioSourceTest, APlacedSourceAndAClipAtAPointArePannedFromTheListener) {
  SceneObject& cam = engine.createObject("Camera");
  cam.addComponent<AudioListener>();
  AudioSource& s = source("Heartbeat");
  s.spatial = true;
  s.loop = true;
  // The listener is left where its object was made, and the source goes 4 units to either side of
  // the origin along x: positive x must pan right, negative x left.
  s.object().transform().setPosition({4, 0, 0});
  s.play();
  frames(1);
  EXPECT_GT(audio.mixer().find(s.voice())->params.pan, 0.3f);
  s.object().transform().setPosition({-4, 0, 0});
  frames(1);
  EXPECT_LT(audio.mixer().find(s.voice())->params.pan, -0.3f);

  audio.playClipAtPoint("Coin", {0, 0, 30});
  ASSERT_FALSE(audio.mixer().voices().empty());
  // The newest voice is last in the list. The reference is used only before the next clip is
  // played, which could change that list.
  const VoiceState& coin = audio.mixer().voices().back();
  EXPECT_EQ(coin.params.clip->name, "Coin");
  EXPECT_LT(coin.params.volume, 0.3f);
  const std::size_t before = audio.mixer().voices().size();
  audio.playClipAtPoint("Coin", {0, 0, 500});  // out of earshot: nothing
  EXPECT_EQ(audio.mixer().voices().size(), before);
}

TEST_F(AudioSourceTest, AnUnknownClipWarnsOnceAndPlaysNothing) {
  AudioSource& s = source("NoSuchClip");
  s.play();
  // The second call fails like the first but adds no second line to the log.
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(engine.log().count("Audio: no sound named \"NoSuchClip\""), 1);
}

TEST_F(AudioSourceTest, TheEventPlayerStartsItsEventAndStopsItWhenDisabled) {
  engine.scenes().addSceneText("Menu", R"({"objects": [{"name": "Music", "components": [
      {"type": "AudioEventPlayer", "event": "MenuMusic", "fadeOut": 0}]}]})");
  ASSERT_TRUE(engine.scenes().loadNow("Menu"));
  frames(1);
  EXPECT_TRUE(audio.isPlaying("MenuMusic"));
  engine.find("Music")->setActive(false);
  // Switching the object off stops the event without waiting for a frame.
  EXPECT_FALSE(audio.isPlaying("MenuMusic"));
}

}  // namespace
}  // namespace hf::test
