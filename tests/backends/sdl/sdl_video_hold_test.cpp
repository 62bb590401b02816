// The display check keeps SDL's video up for the window that follows, and only while its hold lives.
#include <gtest/gtest.h>

#include <SDL.h>

#include "backends/sdl/sdl_gl_window.h"

namespace hf {
namespace {

TEST(SdlVideoHoldTest, TheCheckKeepsVideoUpWhileItsHoldLivesAndNoLonger) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "something else holds SDL's video in this process";
  if (!sdlDisplayAvailable()) GTEST_SKIP() << "no display here (run under xvfb-run)";
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "a check without a hold leaves video down";
  {
    SdlVideoHold hold;
    ASSERT_TRUE(sdlDisplayAvailable(nullptr, &hold));
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
    ASSERT_TRUE(sdlDisplayAvailable(nullptr, &hold));  // checked again: still one start to give back
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();  // as a window's open does
    SDL_QuitSubSystem(SDL_INIT_VIDEO);                                  // and its close
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO)) << "the hold's start outlives the window's";
  }
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "the hold gave its start back";
}

}  // namespace
}  // namespace hf
