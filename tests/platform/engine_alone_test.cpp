// The engine with none of the game. This binary links only the engine and its null backends, no game
// folder and no app, and registers nothing of a game: still a scene loads and runs, input reads keys
// and pad words, audio plays what a sound bank of its own names, animation plays a scene's own clips
// and bodies take part in a physics world.
#include <gtest/gtest.h>

#include "backends/headless/null_audio.h"
#include "backends/headless/null_physics.h"
#include "platform/anim/anim_presets.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"
#include "platform/core/core_types.h"
#include "platform/core/field_codecs.h"
#include "platform/input/input_bindings.h"
#include "platform/input/pad_names.h"
#include "platform/input/standard_input.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

class Ticker : public Component {
  HF_COMPONENT(Ticker, Component)
 public:
  static void reflect(Reflector& r) { r.field("step", &Ticker::step); }
  int step = 1;
  int ticks = 0;
  void update() override { ticks += step; }
};

// The registered tables are read as the program's start-up left them. The type lookups come after
// the engine's own registrations, so they also show that those calls bring in none of the four
// game types.
TEST(EngineAloneTest, NothingOfAGameIsKnown) {
  EXPECT_TRUE(InputBindings::registered().axes.empty());
  EXPECT_TRUE(InputBindings::registered().buttons.empty());
  EXPECT_TRUE(InputBindings::registered().padKeys.empty());
  EXPECT_TRUE(SoundBank::registered().events.empty());
  EXPECT_TRUE(SoundBank::registered().clips.empty());
  EXPECT_TRUE(AnimPresets::registered().names().empty());
  registerCoreTypes();
  registerAnimTypes();
  registerPhysicsTypes();
  for (const char* gameType : {"GameManager", "Health", "SmackObject", "XPSettings"})
    EXPECT_EQ(TypeRegistry::global().find(gameType), nullptr) << gameType;
}

// A bank of one sound, kept for the whole run: an audio system only refers to its bank.
const SoundBank& beepBank() {
  // A function-local static is built on the first call and lives until the program ends, so the
  // returned reference outlasts any engine that uses it.
  static const SoundBank bank = [] {
    SoundBank b;
    // The event "Beep" names the clip "beep" of the next line. Callers play the event name, and
    // the two must stay in step.
    b.events = {{"Beep", "beep", AudioBus::Effects, 1.f, false, 1}};
    b.clips = {{"beep", [] { return synth::tone(synth::Wave::Sine, 880.f, 880.f, 0.2f, synth::kPluck); }, false}};
    return b;
  }();
  return bank;
}

class EngineAlone : public EngineTest {
 protected:
  // Both pointers are set from the references addSystem returns; the engine owns the systems, so
  // they are valid only as long as it keeps them.
  StandardInput* input = nullptr;
  AudioSystem* audio = nullptr;

  void SetUp() override {
    registerCoreTypes();
    registerAnimTypes();
    registerPhysicsTypes();
    TypeRegistry::global().add<Ticker>();
    input = &engine.addSystem(std::make_unique<StandardInput>(engine));
    engine.addSystem(makeNullPhysics(engine));
    audio = &engine.addSystem(std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>(), beepBank()));
  }
  // Shutting down here happens while the fixture's members still exist, before its destructor
  // runs.
  void TearDown() override { engine.shutdown(); }
};

TEST_F(EngineAlone, ASceneOfTheEnginesOwnPartsRuns) {
  engine.scenes().addSceneText("Yard", R"({"objects": [
    {"name": "Clock", "components": [{"type": "Ticker", "step": 2}]},
    {"name": "Crate", "position": [0, 3, 0],
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"},
                    {"type": "Animation", "defaultClip": "nod", "clips": [
                      {"name": "nod", "length": 1, "tracks": [
                        {"path": "Lid", "channel": "position", "keys": [[0, [0,0,0]], [1, [0,1,0]]]}]}]}],
     "children": [{"name": "Lid"}]},
    {"name": "Statue", "components": [{"type": "Animation", "preset": "creature"}]}]})");
  std::string error;
  ASSERT_TRUE(engine.scenes().loadNow("Yard", &error)) << error;
  frames(10);
  // Ten updates with the step of 2 read from the scene give 20. The default step of 1 would give
  // 10, so this also checks that the field was loaded.
  EXPECT_EQ(engine.find("Clock")->getComponent<Ticker>()->ticks, 20);
  EXPECT_EQ(engine.find("Crate")->transform().position(), Vec3(0, 3, 0)) << "the null world moves nothing";
  EXPECT_TRUE(engine.find("Crate")->getComponent<Rigidbody>()->inWorld());
  // Nothing calls play: the clip runs because the scene names it as defaultClip.
  EXPECT_TRUE(engine.find("Crate")->getComponent<Animation>()->isPlaying("nod"));
  EXPECT_TRUE(engine.log().contains("no clip set named \"creature\"")) << "the engine has no clip sets of its own";
}

TEST_F(EngineAlone, InputReadsKeysAndPadWordsAndNoGameNames) {
  input->pushEvent({InputEvent::Type::KeyDown, Key::Space, {}, 0.f, Vec2(0.f), 0});
  input->pushEvent({InputEvent::Type::ButtonDown, Key::Unknown, pad::A, 0.f, Vec2(0.f), 0});
  input->pushEvent({InputEvent::Type::Axis, Key::Unknown, pad::LeftX, 0.5f, Vec2(0.f), 0});
  // Pushed events are read back after a frame has run.
  frames(1);
  EXPECT_TRUE(input->getKeyDown(Key::Space));
  EXPECT_TRUE(input->getButtonDown(pad::A));
  EXPECT_FLOAT_EQ(input->getAxisRaw(pad::LeftX), 0.5f);
  // Space and pad A are both down at this point, so a built-in binding of "Jump" to either would
  // show up here.
  EXPECT_FALSE(input->getButton("Jump"));
  EXPECT_FLOAT_EQ(input->getAxisRaw("Horizontal"), 0.f);
}

TEST_F(EngineAlone, AudioPlaysTheBankItIsGivenAndKnowsNoOther) {
  audio->play("Beep");
  EXPECT_TRUE(audio->isPlaying("Beep"));
  audio->play("Track1");
  EXPECT_FALSE(audio->isPlaying("Track1"));
  EXPECT_TRUE(engine.log().contains("Audio: no audio event named \"Track1\""));
  // This audio system is never added to the engine and is given no bank. The same "Beep" that
  // played above must find nothing, so the fixture's bank has not leaked into a shared place.
  auto bare = std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioOutput>());
  bare->play("Beep");
  EXPECT_FALSE(bare->isPlaying("Beep")) << "an audio system without a bank has no sounds";
}

}  // namespace
}  // namespace hf::test
