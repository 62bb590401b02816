// The backends of a run come from one table by name; the command line only picks the names.
#include <gtest/gtest.h>

#include "app/backend_table.h"
#include "app/command_line.h"
#include "backends/headless/null_audio.h"
#include "backends/headless/null_physics.h"
#include "backends/headless/null_renderer.h"
#include "backends/headless/recording_device.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace hf {
namespace {

// The tests follow a run's backends through two stages: parseCommandLine and backendNamesFor turn
// flags into four names, then makeBackends turns names into objects. The parameterised suite
// covers the first stage and also looks each name up in backendChoices, so the flags cannot lead
// to a name that its service does not list. The plain tests hand names straight to makeBackends,
// checking what was made by its concrete type and a refusal by its message.
struct NamesCase {
  std::vector<std::string> args;
  BackendNames names;
};

class BackendNamesTest : public testing::TestWithParam<NamesCase> {};

TEST_P(BackendNamesTest, TheCommandLinePicksTheNames) {
  const ParseResult r = parseCommandLine(GetParam().args);
  ASSERT_EQ(r.error, "");
  const BackendNames n = backendNamesFor(r.options);
  const BackendNames& want = GetParam().names;
  EXPECT_EQ(n.display, want.display);
  EXPECT_EQ(n.audio, want.audio);
  EXPECT_EQ(n.device, want.device);
  EXPECT_EQ(n.physics, want.physics);
  // Only the first element spells out std::pair. The bare braces after it have no type of their
  // own and take the one deduced from the first, so that one must stay explicit.
  for (const auto& [service, name] : {std::pair{"display", n.display}, {"audio", n.audio}, {"device", n.device},
                                      {"physics", n.physics}}) {
    const auto choices = backendChoices(service);
    EXPECT_NE(std::find(choices.begin(), choices.end(), name), choices.end()) << service << " " << name;
  }
}

// Adding a screenshot to a headless run changes the display alone, from "none" to "offscreen";
// physics stays "bullet" in all four cases.
INSTANTIATE_TEST_SUITE_P(
    Runs, BackendNamesTest,
    testing::Values(NamesCase{{}, {"window", "sdl", "sdl", "bullet"}},
                    NamesCase{{"--fullscreen"}, {"window", "sdl", "sdl", "bullet"}},
                    NamesCase{{"--headless"}, {"none", "null", "recording", "bullet"}},
                    NamesCase{{"--headless", "--screenshot", "a.png"}, {"offscreen", "null", "recording", "bullet"}}));

TEST(BackendTableTest, EachNameMakesItsBackend) {
  Engine engine;
  Backends made;
  std::string error;
  // The command line is left at its defaults here, so the names passed in decide what is made.
  ASSERT_TRUE(makeBackends(engine, CommandLine{}, {"none", "null", "recording", "null"}, made, error)) << error;
  EXPECT_EQ(made.display.events, nullptr);
  EXPECT_EQ(made.display.renderer, nullptr);
  EXPECT_EQ(made.display.why, "the run is headless");
  // A dynamic_cast yields null for a missing object as well as for one of another type, so each of
  // these lines checks both.
  EXPECT_NE(dynamic_cast<NullAudioOutput*>(made.audio.get()), nullptr);
  EXPECT_NE(dynamic_cast<RecordingDevice*>(made.device.get()), nullptr);
  // This has to stop the test on failure, because the next line dereferences physics.
  ASSERT_NE(made.physics, nullptr);
  EXPECT_NE(dynamic_cast<NullPhysicsBackend*>(&made.physics->backend()), nullptr);

  // "frames": no window, a renderer that is handed every frame (benches time frames built as drawn).
  Backends frames;
  ASSERT_TRUE(makeBackends(engine, CommandLine{}, {"frames", "null", "recording", "null"}, frames, error)) << error;
  EXPECT_EQ(frames.display.events, nullptr);
  ASSERT_NE(dynamic_cast<NullRenderer*>(frames.display.renderer.get()), nullptr);
  EXPECT_TRUE(frames.display.renderer->wantsFrames());

  Backends onBullet;
  ASSERT_TRUE(makeBackends(engine, CommandLine{}, {"none", "null", "recording", "bullet"}, onBullet, error)) << error;
  // This rules out the null backend without naming the type that stands in its place.
  EXPECT_EQ(dynamic_cast<NullPhysicsBackend*>(&onBullet.physics->backend()), nullptr);
}

TEST(BackendTableTest, AnUnknownNameIsRefusedWithTheNamesThereAre) {
  Engine engine;
  struct Case {
    BackendNames names;
    const char* message;
  };
  // Each case has one wrong name among three good ones, so the message must single out that
  // service. The names in brackets are compared in order, so adding, renaming or reordering a
  // backend means changing the text here.
  const Case cases[] = {
      {{"vga", "null", "recording", "null"}, "there is no display backend named \"vga\" (window, offscreen, none, frames)"},
      {{"none", "alsa", "recording", "null"}, "there is no audio backend named \"alsa\" (sdl, null)"},
      {{"none", "null", "phone", "null"}, "there is no device backend named \"phone\" (sdl, recording)"},
      {{"none", "null", "recording", "havok"}, "there is no physics backend named \"havok\" (bullet, null)"},
  };
  for (const Case& c : cases) {
    Backends made;
    std::string error;
    EXPECT_FALSE(makeBackends(engine, CommandLine{}, c.names, made, error));
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace hf
