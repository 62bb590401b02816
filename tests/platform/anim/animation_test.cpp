// The clip player: poses from rest, cross-fade weights, speed, wrap modes, presets and scene files.
#include <gtest/gtest.h>

#include "platform/anim/anim_presets.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animation.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

// A model with a jaw at rest 1 unit up and tilted 10 degrees; clips turn it about X.
class AnimationTest : public EngineTest {
 protected:
  // Objects belong to the engine; these are plain pointers into the model that SetUp builds afresh
  // for each test.
  SceneObject* model = nullptr;
  SceneObject* jaw = nullptr;
  Animation* anim = nullptr;

  void SetUp() override {
    registerAnimTypes();
    model = &engine.createObject("Model");
    jaw = &engine.createObject("Jaw", model);
    // The rest pose differs from the identity in both position and rotation, so a clip that wrote
    // absolute values instead of offsets would show: 45 degrees on top of rest is 55 in the jaw's
    // own angle, not 45.
    jaw->transform().setLocalPosition({0, 1, 0});
    jaw->transform().setLocalEulerAngles({10, 0, 0});
    anim = model->addComponent<Animation>();
    anim->addClip(turn("open", 90.f, WrapMode::Clamp));
    anim->addClip(turn("shut", -90.f, WrapMode::Clamp));
  }
  // Turns the jaw from 0 to `degrees` about X over one second.
  static AnimClip turn(const char* name, float degrees, WrapMode wrap) {
    // The keys run in a straight line over one second, so the expected angle at time t is
    // `degrees` times t, which the tests below rely on. The track finds its part by the name "Jaw"
    // under the model.
    AnimClip c;
    c.name = name;
    c.length = 1.f;
    c.wrap = wrap;
    c.tracks.push_back(keyTrack("Jaw", AnimChannel::Rotation, {{0.f, Vec3(0.f)}, {1.f, {degrees, 0, 0}}}));
    return c;
  }
  float jawAngle() const {  // the offset from rest, about X, in -180..180
    // Taking the inverse of the rest rotation off the left leaves only what the clips added. The
    // 10 degrees here must match those in SetUp.
    const Quat offset = glm::inverse(quatFromEulerDegrees({10, 0, 0})) * jaw->transform().localRotation();
    float x = eulerDegreesFromQuat(offset).x;
    // An angle given as 342 comes back as -18, so backward turns compare with plain negative
    // numbers.
    return x > 180.f ? x - 360.f : x;
  }
};

TEST_F(AnimationTest, AClipPosesItsPartAsAnOffsetFromRest) {
  ASSERT_TRUE(anim->play("open"));
  anim->advance(0.5f);
  EXPECT_NEAR(jawAngle(), 45.f, 0.05f);
  EXPECT_EQ(jaw->transform().localPosition(), Vec3(0, 1, 0)) << "channels a clip does not move stay at rest";
  anim->stop();
  // A step of zero applies the pose without moving time on, so the check does not depend on stop()
  // itself moving the jaw.
  anim->advance(0.f);
  EXPECT_NEAR(jawAngle(), 0.f, 0.05f) << "stopped: back to rest";
}

TEST_F(AnimationTest, CrossFadeMovesTheWeightsOverItsLength) {
  anim->play("open");
  // The head start keeps the two clips at different times. Without it both would stand at 0.2 s,
  // where +18 and -18 cancel out and the blend would look just like rest.
  anim->advance(0.1f);
  ASSERT_TRUE(anim->crossFade("shut", 0.4f));
  anim->advance(0.2f);
  EXPECT_NEAR(anim->weight("open"), 0.5f, 1e-5f);
  EXPECT_NEAR(anim->weight("shut"), 0.5f, 1e-5f);
  EXPECT_TRUE(anim->isPlaying("open"));
  EXPECT_TRUE(anim->isPlaying("shut"));
  // open at 0.3 s is +27 degrees, shut at 0.2 s is -18: half of each.
  EXPECT_NEAR(jawAngle(), 4.5f, 0.1f);
  // This completes the 0.4 s fade. "open" must stop because it has faded out, since its Clamp wrap
  // would otherwise keep it playing.
  anim->advance(0.2f);
  EXPECT_FLOAT_EQ(anim->weight("shut"), 1.f);
  EXPECT_FLOAT_EQ(anim->weight("open"), 0.f);
  EXPECT_FALSE(anim->isPlaying("open"));
  EXPECT_TRUE(anim->isPlaying("shut"));
  anim->crossFade("shut", 0.4f);  // already in: goes on where it is
  // 0.2 s and 0.2 s of play; a restart would put the time back to 0.
  EXPECT_NEAR(anim->state("shut")->time, 0.4f, 1e-5f);
}

TEST_F(AnimationTest, SpeedScalesHowFastAClipRuns) {
  struct Case {
    float speed, after, angle;
  };
  // The angle is 90 times speed times seconds: 2 x 0.25 and 0.5 x 1 both reach the middle of the
  // clip, 45 degrees.
  for (Case c : {Case{1.f, 0.25f, 22.5f}, Case{2.f, 0.25f, 45.f}, Case{0.5f, 1.f, 45.f}}) {
    anim->setSpeed("open", c.speed);
    anim->play("open");
    anim->advance(c.after);
    EXPECT_NEAR(jawAngle(), c.angle, 0.05f) << c.speed;
    EXPECT_FLOAT_EQ(anim->speed("open"), c.speed);
    anim->stop();
  }
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensPastTheEnd) {
  struct Case {
    WrapMode wrap;
    bool playing;
    float angle;  // 1.25 s into a one-second clip
  };
  // At 1.25 s Loop is 0.25 s into its second round (22.5), Once has ended and let the jaw go back
  // to rest, Clamp holds the last key and still counts as playing, and PingPong is on its way back
  // at 0.75 s (67.5).
  for (Case c : {Case{WrapMode::Loop, true, 22.5f}, Case{WrapMode::Once, false, 0.f},
                 Case{WrapMode::Clamp, true, 90.f}, Case{WrapMode::PingPong, true, 67.5f}}) {
    anim->setWrapMode("open", c.wrap);
    anim->play("open");
    // The first step stays inside the clip and the second crosses its end.
    anim->advance(0.5f);
    anim->advance(0.75f);
    EXPECT_EQ(anim->isPlaying("open"), c.playing) << static_cast<int>(c.wrap);
    EXPECT_NEAR(jawAngle(), c.angle, 0.1f) << static_cast<int>(c.wrap);
    anim->stop();
  }
}

TEST_F(AnimationTest, FramesAdvanceOnScaledTime) {
  anim->play("open");
  frames(15);  // half a second
  EXPECT_NEAR(anim->state("open")->time, 0.5f, 1e-4f);
  // Fifteen more frames of unscaled time would take the clip to 1.0 s.
  engine.time().setTimeScale(Time::kPausedScale);
  frames(15);
  EXPECT_NEAR(anim->state("open")->time, 0.5f, 1e-4f);
}

TEST_F(AnimationTest, AnUnknownClipOrAMissingPartWarnsOnce) {
  EXPECT_FALSE(anim->play("roar"));
  // The second request for the same missing name fails too, but adds no line to the log.
  EXPECT_FALSE(anim->crossFade("roar"));
  EXPECT_EQ(engine.log().lines().size(), 1u);
  EXPECT_TRUE(engine.log().contains("no such clip"));
  AnimClip wag;
  wag.name = "wag";
  wag.tracks.push_back(sineTrack("Tail", AnimChannel::Rotation, {0, 20, 0}, 1.f));
  anim->addClip(wag);
  anim->play("wag");
  anim->advance(0.1f);
  // The missing part is met again on this step, and the count must stay at one.
  anim->advance(0.1f);
  EXPECT_EQ(engine.log().count("Animation on \"Model\": clip \"wag\" moves \"Tail\", which is not there"), 1);
}

TEST_F(AnimationTest, AClipReplacedAfterItPlayedMovesTheNewClipsParts) {
  SceneObject& tail = engine.createObject("Tail", model);
  ASSERT_TRUE(anim->play("open"));
  anim->advance(0.5f);
  AnimClip wag;  // the same name, another part
  wag.name = "open";
  wag.wrap = WrapMode::Clamp;
  wag.tracks.push_back(keyTrack("Tail", AnimChannel::Rotation, {{0.f, Vec3(0.f)}, {1.f, {0, 90, 0}}}));
  anim->addClip(wag);
  // The replacement takes over at the time already played: 0.5 + 0.25 = 0.75 s, so 67.5 degrees.
  // Starting over would give 22.5.
  anim->advance(0.25f);
  EXPECT_NEAR(eulerDegreesFromQuat(tail.transform().localRotation()).y, 67.5f, 0.05f);
  EXPECT_NEAR(jawAngle(), 0.f, 0.05f) << "the part the old clip moved goes back to rest";
}

TEST_F(AnimationTest, SineTracksAndKeysAddUp) {
  // The sine swings y by 2 at half a cycle a second, and the last argument is a constant added to
  // it, which gives x its 1.
  AnimTrack t = sineTrack("Jaw", AnimChannel::Position, {0, 2, 0}, 0.5f, 0.f, {1, 0, 0});
  t.keys = {{0.f, {0, 0, 0}}, {2.f, {0, 0, 4}}};
  // The keys add their own share: a quarter of the way from 0 to 4 in z is 1.
  const Vec3 v = t.sample(0.5f);  // sin(2 pi * 0.25) = 1
  EXPECT_NEAR(v.x, 1.f, 1e-5f);
  EXPECT_NEAR(v.y, 2.f, 1e-5f);
  EXPECT_NEAR(v.z, 1.f, 1e-5f);
  EXPECT_EQ(t.sample(5.f).z, 4.f) << "held after the last key";
}

TEST(AnimationPresetTest, TheCreatureHasTheClipsTheGamePlays) {
  Engine engine;
  SceneObject& model = engine.createObject("Creature");
  SceneObject& jaw = engine.createObject("Jaw", &model);
  // The model is off while the fields are filled in, so that switching it on finds the preset and
  // the default clip already set.
  model.setActive(false);
  Animation* a = model.addComponent<Animation>();
  a->preset = "creature";
  a->defaultClip = "idle";
  model.setActive(true);
  for (const char* clip : {"idle", "move", "attack", "Jump", "death"}) EXPECT_TRUE(a->hasClip(clip)) << clip;
  EXPECT_TRUE(a->isPlaying("idle"));
  a->crossFade("attack", 0.1f);
  // This step completes the fade, so the next one shows the attack alone. The jaw was made without
  // a rotation, so the identity is its rest.
  a->advance(0.1f);
  a->advance(0.05f);
  EXPECT_NE(jaw.transform().localRotation(), Quat(1, 0, 0, 0)) << "the bite opens the jaw";
  // The attack has now had 0.65 s in all, enough for it to end.
  a->advance(0.5f);
  EXPECT_FALSE(a->isPlaying("attack")) << "a bite plays once";
  EXPECT_TRUE(engine.log().lines().empty()) << "a preset skips parts a model lacks quietly";
  for (std::string_view p : animationPresetNames()) EXPECT_FALSE(animationPreset(p).empty()) << p;
}

TEST(AnimationSceneTest, ClipsComeFromTheSceneFileAndABadOneIsReportedWithItsPlace) {
  // The scene text names the component by a string, so its type is registered before anything is
  // loaded.
  registerAnimTypes();
  Engine engine;
  engine.scenes().addSceneText("Good", R"({"objects": [{"name": "Flag", "components": [
      {"type": "Animation", "defaultClip": "flap", "clips": [
        {"name": "flap", "length": 2, "wrap": "pingpong", "tracks": [
          {"path": "Cloth", "channel": "scale", "keys": [[0, [0,0,0]], [2, [1,0,0]]]}]}]}],
      "children": [{"name": "Cloth"}]}]})");
  std::string error;
  ASSERT_TRUE(engine.scenes().loadNow("Good", &error)) << error;
  Animation* a = engine.find("Flag")->getComponent<Animation>();
  EXPECT_TRUE(a->isPlaying("flap"));
  EXPECT_EQ(a->state("flap")->wrap, WrapMode::PingPong);
  a->advance(1.f);
  // Halfway between the keys the offset is 0.5, on top of a rest scale of 1.
  EXPECT_NEAR(engine.find("Flag/Cloth")->transform().localScale().x, 1.5f, 1e-5f);

  engine.scenes().addSceneText("Bad", R"({"objects": [{"name": "Flag", "components": [
      {"type": "Animation", "clips": [{"name": "flap", "wrap": "sometimes"}]}]}]})");
  EXPECT_FALSE(engine.scenes().loadNow("Bad", &error));
  EXPECT_NE(error.find("sometimes"), std::string::npos) << error;
  EXPECT_NE(engine.find("Flag"), nullptr) << "the current scene stays";
}

}  // namespace
}  // namespace hf::test
