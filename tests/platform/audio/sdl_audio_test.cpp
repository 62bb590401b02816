// The SDL sound-card output, on SDL's dummy driver (no sound card needed) and on a driver that
// does not exist (the no-device path).
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "backends/sdl/sdl_audio.h"

namespace hf {
namespace {

class SdlAudioTest : public testing::Test {
 protected:
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

TEST_F(SdlAudioTest, OpensOnTheDummyDriverAndTakesSamplesUpToItsDelay) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioOutput out;
  ASSERT_TRUE(out.open(44100, 2)) << out.failureReason();
  EXPECT_TRUE(out.wantsSamples());
  const int first = out.framesToMix(0);
  EXPECT_GE(first, 44100 * 50 / 1000) << "an empty queue is topped up to the delay";
  EXPECT_LE(first, 44100 * 200 / 1000);
  std::vector<float> block(static_cast<std::size_t>(first) * 2, 0.25f);
  out.write(block.data(), first);
  EXPECT_LE(out.queuedFrames(), first);
  EXPECT_LE(out.framesToMix(100000), 2 * first) << "never far past the delay";
  out.setPaused(true);
  out.setPaused(false);
  out.close();
  EXPECT_FALSE(out.wantsSamples());
  EXPECT_EQ(out.framesToMix(1000), 0);
}

TEST_F(SdlAudioTest, NoDeviceFailsWithAReason) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  SdlAudioOutput out;
  EXPECT_FALSE(out.open(44100, 2));
  EXPECT_FALSE(out.failureReason().empty());
  EXPECT_FALSE(out.wantsSamples());
  out.close();  // harmless
}

// A device that will not open leaves SDL's audio up until the output goes (quitting it at once waits
// for ALSA's device watcher and holds up the start), and every open is matched by one quit.
TEST_F(SdlAudioTest, AFailedOpenKeepsSdlAudioUpUntilTheOutputGoes) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/out.raw", 1);
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  {
    SdlAudioOutput out;
    EXPECT_FALSE(out.open(44100, 2));
    EXPECT_FALSE(out.failureReason().empty());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(out.open(44100, 2));  // tried again on the same subsystem
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace hf
