// The creature's clips: idle or walking by the body's speed with one looping footstep sound, one-shot
// bite and jump clips whose holds drop other one-shot requests, and a creature switched off in the
// middle of a hold that comes back free to play.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/engine_setup.h"
#include "backends/headless/null_audio.h"
#include "gameflow/game_manager.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/rigidbody.h"
#include "player/fake_trex_anim.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

class FakeTrexAnimTest : public EngineTest {
 protected:
  AudioSystem* audio = nullptr;
  SceneObject* creature = nullptr;
  Rigidbody* body = nullptr;
  Animation* clips = nullptr;
  FakeTrexAnim* anim = nullptr;

  void SetUp() override {
    registerAllTypes();
    audio = &engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>()));
    creature = &engine.createObject("Player");
    body = creature->addComponent<Rigidbody>();  // no physics world: its velocity is what the test sets
    SceneObject& model = engine.createObject("UVX", creature);
    model.setActive(false);
    clips = model.addComponent<Animation>();
    clips->preset = "creature";
    model.setActive(true);
    anim = creature->addComponent<FakeTrexAnim>();
    anim->playerBody = body;
    GameManager::hasGameStarted = true;
    frames(1);
  }
  int footVoices() { return static_cast<int>(audio->eventVoices("Foot").size()); }
  bool heading(const char* clip) { return clips->state(clip)->enabled && clips->state(clip)->targetWeight == 1.f; }
};

TEST_F(FakeTrexAnimTest, ItFindsTheShownModelsClipsAndStartsIdle) {
  EXPECT_EQ(anim->animation.get(), clips) << "the level holds every model; the one on show is animated";
  EXPECT_TRUE(clips->isPlaying("idle"));
}

TEST_F(FakeTrexAnimTest, OneShotClipsHoldOffOtherRequestsUntilTheirHoldEnds) {
  struct Case {
    const char* call;
    const char* clip;
    float hold;
    const char* dropped;      // asked for during the hold
    const char* droppedClip;
    int bleats;
  } cases[] = {{"Bite", "attack", 0.45f, "Jump", "Jump", 1},
               {"BiteDown", "attack", 0.8f, "Jump", "Jump", 0},
               {"Jump", "Jump", 0.5f, "Bite", "attack", 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(anim->canPlay());
    audio->clearPlayedEvents();
    anim->call(c.call);
    EXPECT_TRUE(heading(c.clip)) << c.call;
    EXPECT_EQ(std::count(audio->playedEvents().begin(), audio->playedEvents().end(), "Bleat"), c.bleats) << c.call;
    run(c.hold - 0.1);
    anim->call(c.dropped);
    EXPECT_FALSE(heading(c.droppedClip)) << c.call << " then " << c.dropped;
    EXPECT_FALSE(anim->canPlay()) << c.call;
    run(0.15);
    EXPECT_TRUE(anim->canPlay()) << c.call << " holds " << c.hold << " s";
    run(1.0);
  }
  EXPECT_FLOAT_EQ(clips->speed("attack"), 0.75f) << "the bite plays its clip at 0.75";
}

TEST_F(FakeTrexAnimTest, ItWalksAboveTheSquareRootOfTwoWithOneFootstepLoopAndFadesItOut) {
  body->setVelocity({1, 1, 0});  // a squared speed of exactly 2 is standing
  run(0.5);
  EXPECT_TRUE(heading("idle"));
  EXPECT_EQ(footVoices(), 0);
  body->setVelocity({1.1f, 1, 0});
  run(1.0);
  EXPECT_TRUE(heading("move"));
  EXPECT_FLOAT_EQ(clips->speed("move"), 0.5f);
  EXPECT_EQ(footVoices(), 1) << "one footstep loop, however long it walks";
  EXPECT_TRUE(audio->isPlaying("Foot"));
  body->setVelocity(Vec3(0.f));
  frames(1);
  EXPECT_TRUE(heading("idle"));
  ASSERT_EQ(footVoices(), 1);
  EXPECT_TRUE(audio->eventVoices("Foot")[0].fading());
  EXPECT_NEAR(audio->eventVoices("Foot")[0].fadeLength / AudioSystem::kSampleRate, 0.2, 1e-3);
  run(0.3);
  EXPECT_EQ(footVoices(), 0);
}

TEST_F(FakeTrexAnimTest, WithoutAGameTheLastClipStaysOn) {
  body->setVelocity({3, 0, 0});
  run(0.5);
  ASSERT_TRUE(heading("move"));
  GameManager::hasGameStarted = false;
  body->setVelocity(Vec3(0.f));
  run(0.5);
  EXPECT_TRUE(heading("move"));
}

TEST_F(FakeTrexAnimTest, ACreatureSwitchedOffDuringAHoldComesBackFreeToPlay) {
  anim->Bite();
  frames(2);
  creature->setActive(false);  // game over, or the companion leaving, ends the hold routine
  run(1.0);
  creature->setActive(true);
  EXPECT_TRUE(anim->canPlay());
  anim->Jump();
  EXPECT_TRUE(heading("Jump"));
}

}  // namespace
}  // namespace hf::test
