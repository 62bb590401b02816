// The window's translation of SDL's events into the engine's input, with no display: events made as SDL
// makes them, handed to the window one by one or pushed on SDL's own queue and pumped, and read back
// from the engine's input as the game reads it (its bindings): the pad's sticks with their dead zone and
// their vertical inversion, the triggers' half-way point, the pad's buttons, focus and the background
// pausing the app, the back key, and SDL's key codes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/sdl_window.h"
#include "gameflow/game_controls.h"
#include "platform/input/pad_names.h"
#include "platform/input/standard_input.h"
#include "support/engine_fixture.h"

namespace hf::test {
namespace {

class SdlEventsTest : public EngineTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    input = &engine.addSystem(std::make_unique<StandardInput>(engine, gameInputBindings()));
    window = std::make_unique<SdlWindow>(engine, nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // Handed to the window, then one frame so that the input takes it in.
  void feed(const SDL_Event& e) {
    window->handle(e);
    frames(1);
  }
  static SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  }
  static SDL_Event padButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
  static SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  StandardInput* input = nullptr;
  std::unique_ptr<SdlWindow> window;
};

// Full travel reads 1; inside the dead zone (a fifth of the travel) 0; past it the value starts again at
// 0. SDL's sticks point down for a positive y: the engine's up is +1, so y is turned over.
TEST_F(SdlEventsTest, PadSticksReachTheGameAxesWithTheirDeadZoneAndUpAsPlusOne) {
  struct Case {
    Uint8 axis;
    Sint16 raw;
    const char* gameAxis;
    float value;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1.f},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1.f},
      {SDL_CONTROLLER_AXIS_LEFTX, 6000, "Horizontal", 0.f},     // inside the dead zone
      {SDL_CONTROLLER_AXIS_LEFTX, 19660, "Horizontal", 0.5f},   // 0.6 of the travel: half way past the dead zone
      {SDL_CONTROLLER_AXIS_LEFTY, -32767, "Vertical", 1.f},     // pushed away: up
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, "Vertical", -1.f},
      {SDL_CONTROLLER_AXIS_LEFTY, -19660, "Vertical", 0.5f},
      {SDL_CONTROLLER_AXIS_RIGHTX, -32767, "CamHorizontal", -1.f},
      {SDL_CONTROLLER_AXIS_RIGHTY, 32767, "CamVertical", -1.f},
      {SDL_CONTROLLER_AXIS_RIGHTY, -32767, "CamVertical", 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gameAxis) + " " + std::to_string(c.raw));
    feed(padAxis(c.axis, c.raw));
    EXPECT_NEAR(input->getAxisRaw(c.gameAxis), c.value, 1e-3f);
    feed(padAxis(c.axis, 0));
    EXPECT_FLOAT_EQ(input->getAxisRaw(c.gameAxis), 0.f);
  }
}

// A trigger counts as pressed past half its travel; the right one bites, as pad X does.
TEST_F(SdlEventsTest, ATriggerIsAButtonPastHalfItsTravel) {
  struct Step {
    Sint16 raw;
    bool held, down, up;
  };
  const Step steps[] = {{12000, false, false, false}, {16000, false, false, false}, {16001, true, true, false},
                        {32767, true, false, false},  {17000, true, false, false},  {15000, false, false, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.raw);
    feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, s.raw));
    EXPECT_EQ(input->getButton("Bite"), s.held);
    EXPECT_EQ(input->getButtonDown("Bite"), s.down);
    EXPECT_EQ(input->getButtonUp("Bite"), s.up);
    EXPECT_EQ(input->getButton(pad::RightTrigger), s.held);
  }
  feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000));
  EXPECT_TRUE(input->getButton(pad::LeftTrigger));
  EXPECT_FALSE(input->getButton("Bite")) << "the left trigger does not bite";
}

TEST_F(SdlEventsTest, PadButtonsReachTheGameButtonsAndStartAndBackActAsTheirKeys) {
  struct Case {
    Uint8 button;
    const char* gameButton;  // or null: a key
    Key key;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, "Jump", Key::Unknown},
                        {SDL_CONTROLLER_BUTTON_B, "Spit", Key::Unknown},
                        {SDL_CONTROLLER_BUTTON_X, "Bite", Key::Unknown},
                        {SDL_CONTROLLER_BUTTON_Y, "Invisible", Key::Unknown},
                        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Camera", Key::Unknown},
                        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Steering", Key::Unknown},
                        {SDL_CONTROLLER_BUTTON_START, nullptr, Key::P},
                        {SDL_CONTROLLER_BUTTON_BACK, "Cancel", Key::Escape}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    feed(padButton(c.button, true));
    if (c.gameButton) {
      EXPECT_TRUE(input->getButtonDown(c.gameButton));
    }
    if (c.key != Key::Unknown) {
      EXPECT_TRUE(input->getKeyDown(c.key));
    }
    feed(padButton(c.button, false));
    if (c.gameButton) {
      EXPECT_TRUE(input->getButtonUp(c.gameButton));
      EXPECT_FALSE(input->getButton(c.gameButton));
    }
  }
  // The d-pad steers as the left stick does.
  feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  EXPECT_FLOAT_EQ(input->getAxisRaw("Vertical"), 1.f);
  feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false));
  feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  EXPECT_FLOAT_EQ(input->getAxisRaw("Horizontal"), -1.f);
}

// Losing focus, being minimised or sent to the background pauses the app, and what was held is let go;
// focus back, restored or in the foreground again, it plays on.
TEST_F(SdlEventsTest, FocusAndTheBackgroundPauseTheAppAndLetGoOfWhatWasHeld) {
  struct Case {
    const char* what;
    SDL_Event pause, resume;
  };
  SDL_Event background{}, foreground{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  const Case cases[] = {{"focus", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
                        {"background", background, foreground}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    feed(key(SDLK_w, true));
    feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    ASSERT_TRUE(input->getKey(Key::W));
    ASSERT_TRUE(input->getButton("Bite"));
    feed(c.pause);
    EXPECT_TRUE(engine.appPaused());
    EXPECT_FALSE(input->getKey(Key::W)) << "its release would never come";
    EXPECT_FALSE(input->getButton("Bite"));
    feed(windowEvent(SDL_WINDOWEVENT_MOVED));  // other window events change nothing
    EXPECT_TRUE(engine.appPaused());
    feed(c.resume);
    EXPECT_FALSE(engine.appPaused());
    feed(key(SDLK_w, false));
    feed(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  feed(quit);
  EXPECT_TRUE(engine.quitRequested());
}

// The phone's back key goes back as Escape does; a held key's repeats are not presses again; keys the
// game has no name for are dropped.
TEST_F(SdlEventsTest, TheBackKeyGoesBackAndRepeatsAndUnknownKeysAreDropped) {
  feed(key(SDLK_AC_BACK, true));
  EXPECT_TRUE(input->getKeyDown(Key::AndroidBack));
  EXPECT_TRUE(input->getButtonDown("Cancel"));
  feed(key(SDLK_AC_BACK, true, true));
  EXPECT_FALSE(input->getButtonDown("Cancel")) << "a repeat is no new press";
  EXPECT_TRUE(input->getButton("Cancel"));
  feed(key(SDLK_AC_BACK, false));
  EXPECT_TRUE(input->getButtonUp("Cancel"));
  std::vector<InputEvent> sent;
  window->setEventSink([&](const InputEvent& e) { sent.push_back(e); });
  window->handle(key(SDLK_F1, true));
  window->handle(key(SDLK_CAPSLOCK, true));
  EXPECT_TRUE(sent.empty());
  window->handle(key(SDLK_F11, true));  // full screen, without a window: nothing but the key
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].key, Key::F11);
}

// Events on SDL's own queue reach the input through the window's pump, as a running game's do.
TEST_F(SdlEventsTest, EventsOnSdlsQueueArePumpedIntoTheInput) {
  SDL_Event a = padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767), b = key(SDLK_SPACE, true);
  ASSERT_EQ(SDL_PushEvent(&a), 1) << SDL_GetError();
  ASSERT_EQ(SDL_PushEvent(&b), 1) << SDL_GetError();
  window->beginFrame();
  frames(1);
  EXPECT_FLOAT_EQ(input->getAxisRaw("Vertical"), 1.f);
  EXPECT_TRUE(input->getButtonDown("Jump"));
  SDL_Event lost = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ASSERT_EQ(SDL_PushEvent(&lost), 1) << SDL_GetError();
  window->beginFrame();
  EXPECT_TRUE(engine.appPaused());
}

// Every SDL key code the game names, and the ones it does not.
TEST(SdlKeys, EachSdlKeyCodeIsTheEnginesKeyOfThatName) {
  for (int i = 0; i < 26; ++i) EXPECT_EQ(keyFromSdl(SDLK_a + i), static_cast<Key>(static_cast<int>(Key::A) + i)) << i;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(keyFromSdl(SDLK_0 + i), static_cast<Key>(static_cast<int>(Key::Num0) + i)) << i;
  EXPECT_EQ(keyFromSdl(SDLK_b), Key::B);
  EXPECT_EQ(keyFromSdl(SDLK_z), Key::Z);
  EXPECT_EQ(keyFromSdl(SDLK_9), Key::Num9);
  const std::pair<SDL_Keycode, Key> named[] = {
      {SDLK_SPACE, Key::Space},        {SDLK_ESCAPE, Key::Escape},         {SDLK_RETURN, Key::Return},
      {SDLK_KP_ENTER, Key::Return},    {SDLK_BACKSPACE, Key::Backspace},   {SDLK_TAB, Key::Tab},
      {SDLK_UP, Key::Up},              {SDLK_DOWN, Key::Down},             {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},        {SDLK_LSHIFT, Key::LeftShift},      {SDLK_RSHIFT, Key::RightShift},
      {SDLK_LCTRL, Key::LeftControl},  {SDLK_RCTRL, Key::RightControl},    {SDLK_LALT, Key::LeftAlt},
      {SDLK_RALT, Key::RightAlt},      {SDLK_F11, Key::F11},               {SDLK_F12, Key::F12},
      {SDLK_AC_BACK, Key::AndroidBack}, {SDLK_COMMA, Key::Comma},          {SDLK_PERIOD, Key::Period}};
  for (const auto& [code, k] : named) EXPECT_EQ(keyFromSdl(code), k) << SDL_GetKeyName(code);
  for (const SDL_Keycode code : {SDLK_F1, SDLK_CAPSLOCK, SDLK_KP_0, SDLK_SEMICOLON, SDLK_DELETE, SDLK_UNKNOWN})
    EXPECT_EQ(keyFromSdl(code), Key::Unknown) << SDL_GetKeyName(code);
}

}  // namespace
}  // namespace hf::test
