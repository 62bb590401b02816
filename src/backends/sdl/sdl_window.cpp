// SDL events to engine calls and input events.
#include "backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/sdl_keys.h"
#include "platform/core/engine.h"
#include "platform/input/pad_names.h"

namespace hf {

namespace {
// As a share of full travel; sticks at rest seldom read exactly 0.
constexpr float kStickDeadZone = 0.2f;

// Maps a raw stick reading to -1..1. For example, 16384 is about 0.5, and (0.5 - 0.2) / 0.8 gives
// about 0.375.
float stickValue(Sint16 raw) {
  const float v = static_cast<float>(raw) / 32767.f;
  if (std::fabs(v) < kStickDeadZone) return 0.f;
  // Rescaled so the value starts at 0 just outside the dead zone.
  const float sign = v < 0 ? -1.f : 1.f;
  // The limit of 1 matters at the negative end: -32768 / 32767 is slightly beyond -1.
  return sign * std::fmin((std::fabs(v) - kStickDeadZone) / (1.f - kStickDeadZone), 1.f);
}
}  // namespace

// Failing to start game pads is only logged; keys, mouse and touch work without them.
SdlWindow::SdlWindow(Engine& engine, std::shared_ptr<SdlGlWindow> window) : engine_(engine), window_(std::move(window)) {
  // Pads already plugged in arrive as "device added" events on the first pump.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    engine_.log().warning(std::string("game pads are not available: ") + SDL_GetError());
  // The mouse must not make touch events too: the mouse is pointer 0, fingers are 1..n. (Mouse events
  // that SDL makes from touches are dropped in handle().)
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// The pads are closed while their subsystem is still up. One close each is enough, because
// handlePadDevice keeps a single reference per pad.
SdlWindow::~SdlWindow() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Empties SDL's queue, so all input that has arrived is passed on before the frame goes on. SDL
// wants this on the thread that started video.
void SdlWindow::beginFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

// A sink replaces the InputSystem rather than listening alongside it. With neither, the event is
// dropped.
void SdlWindow::send(const InputEvent& e) {
  if (sink_) {
    sink_(e);
    return;
  }
  if (InputSystem* input = engine_.system<InputSystem>()) input->pushEvent(e);
}

// Sends only changes. A name not seen before starts at 0, so a stick at rest sends nothing at
// first, and the -0 that a negated y value can give equals 0 and is not sent either.
void SdlWindow::axis(const char* name, float value) {
  float& last = axisValues_[name];
  if (last == value) return;
  last = value;
  InputEvent e;
  e.type = InputEvent::Type::Axis;
  e.name = name;
  e.value = value;
  send(e);
}

// Sends only changes, which lets the triggers call it on every small movement. A name not seen
// before counts as up, so a release without a press is dropped.
void SdlWindow::button(const char* name, bool down) {
  bool& last = buttonsDown_[name];
  if (last == down) return;
  last = down;
  InputEvent e;
  e.type = down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
  e.name = name;
  send(e);
}

// Mouse events come in window units, which are fewer than the pixels on high-DPI screens: with a
// 1280 x 720 window and a 2560 x 1440 surface, (100, 50) becomes (200, 100).
Vec2 SdlWindow::toDrawable(float x, float y) const {
  if (!window_) return {x, y};
  const Vec2 scale = window_->drawableSize() / window_->windowSize();
  return {x * scale.x, y * scale.y};
}

// Gives a finger's pointer number, or 0 for an unknown finger when `allocate` is false; 0 can mean
// this because it belongs to the mouse. New fingers take the lowest free number: with 1 and 2
// down, lifting 1 lets the next finger become 1 while the other stays 2.
int SdlWindow::fingerPointer(std::int64_t finger, bool allocate) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!allocate) return 0;
  int n = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == n; })) ++n;
  fingers_[finger] = n;
  return n;
}

// Sorts events by type only; types not listed are ignored.
void SdlWindow::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
    case SDL_WINDOWEVENT: handleAppEvent(e); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: handleKey(e); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handleMouse(e); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: handleFinger(e); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: handlePadDevice(e); break;
    case SDL_CONTROLLERAXISMOTION: handlePadAxis(e); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: handlePadButton(e); break;
    default: break;
  }
}

// Quitting, going to the background and back, focus and minimising.
void SdlWindow::handleAppEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: engine_.requestQuit(); break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: engine_.setAppPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: engine_.setAppPaused(false); break;
    case SDL_WINDOWEVENT:
      // Losing focus and minimising both pause, and either focus or a restore resumes. Repeated
      // calls with the same value are therefore normal here.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        engine_.setAppPaused(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        engine_.setAppPaused(false);
      // A restore counts as a move too, because the place is not read while the window is
      // minimised or maximised.
      if (window_ && (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                      e.window.event == SDL_WINDOWEVENT_RESTORED))
        window_->placementMayHaveChanged();
      break;
    default: break;
  }
}

void SdlWindow::handleKey(const SDL_Event& e) {
  InputEvent ie;
  // Typed text comes as its own event beside the key events, so one key press can send both a
  // KeyDown and a Text.
  if (e.type == SDL_TEXTINPUT) {
    ie.type = InputEvent::Type::Text;
    ie.name = e.text.text;
    send(ie);
    return;
  }
  // Dropped before the F11 check as well, so holding F11 switches full screen once.
  if (e.key.repeat) return;
  ie.key = keyFromSdl(e.key.keysym.sym);
  if (ie.key == Key::Unknown) return;
  // F11 is not swallowed: the KeyDown still goes out below.
  if (ie.key == Key::F11 && e.type == SDL_KEYDOWN && window_) window_->setFullscreen(!window_->fullscreen());
  ie.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  send(ie);
}

// The mouse is pointer 0; the mouse events SDL makes from touches are dropped (fingers come apart).
void SdlWindow::handleMouse(const SDL_Event& e) {
  InputEvent ie;
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    ie.type = InputEvent::Type::MouseMove;
    ie.position = toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    send(ie);
    ie.type = InputEvent::Type::MouseDelta;
    // The motion stays in window units, unlike the position sent just before, which is scaled to
    // drawable pixels.
    ie.position = {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
    send(ie);
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  ie.position = toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
  // The left button sends two events, first as pointer 0 and then, further down, as the key
  // MouseLeft. Other buttons send only the key, and those beyond the middle one send nothing.
  if (e.button.button == SDL_BUTTON_LEFT) {
    ie.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    send(ie);
  }
  ie.key = e.button.button == SDL_BUTTON_LEFT    ? Key::MouseLeft
           : e.button.button == SDL_BUTTON_RIGHT ? Key::MouseRight
           : e.button.button == SDL_BUTTON_MIDDLE ? Key::MouseMiddle
                                                  : Key::Unknown;
  if (ie.key == Key::Unknown) return;
  ie.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  send(ie);
}

void SdlWindow::handleFinger(const SDL_Event& e) {
  InputEvent ie;
  const Vec2 screen = window_ ? window_->drawableSize() : Vec2(1.f);
  // SDL gives finger positions as shares from 0 to 1 of the window, so they are multiplied by the
  // drawable size directly. Without a window the factor is 1 and they stay shares.
  ie.position = {e.tfinger.x * screen.x, e.tfinger.y * screen.y};
  // Only a finger going down may get a new number; moves and lifts must find the one it has.
  ie.pointer = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
  if (ie.pointer == 0) return;  // a finger that went down before we were listening
  ie.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
            : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                     : InputEvent::Type::MouseMove;
  // The number was read above, so the lift still carries it, while the finger's entry is already
  // free when the receiver runs.
  if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
  send(ie);
}

// Pads plugged in and out mid-game.
void SdlWindow::handlePadDevice(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
      // The "added" event carries a device index, which can shift as pads come and go, while
      // "removed" and the input events carry the instance id. The map therefore uses the id.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id)) SDL_GameControllerClose(pad);  // already open (SDL gives a reference each time)
      else pads_[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      engine_.log().info(std::string("game pad connected: ") + (name ? name : "unnamed"));
    }
    return;
  }
  // Here `which` is the instance id. A pad that was never opened has no entry and is ignored.
  auto it = pads_.find(e.cdevice.which);
  if (it == pads_.end()) return;
  SDL_GameController* pad = static_cast<SDL_GameController*>(it->second);
  pads_.erase(it);
  SDL_GameControllerClose(pad);
  engine_.log().info("game pad disconnected");
  // No further events come from the pad, so without this a held stick or button would stay held in
  // the game. Values already at rest send nothing.
  for (const char* a : {pad::LeftX, pad::LeftY, pad::RightX, pad::RightY}) axis(a, 0.f);
  // Goes over a copy because button() writes to buttonsDown_ as it sends.
  for (auto& [name, down] : std::map<std::string, bool>(buttonsDown_))
    if (down) button(name.c_str(), false);
}

void SdlWindow::handlePadAxis(const SDL_Event& e) {
  // Triggers run from 0 to 32767. The test is strict, so 16000 is still up and 16001 is down.
  constexpr Sint16 kTriggerDown = 16000;  // about half way
  switch (e.caxis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: axis(pad::LeftX, stickValue(e.caxis.value)); break;
    // SDL's y axis grows downwards; the sign is turned so that up is positive.
    case SDL_CONTROLLER_AXIS_LEFTY: axis(pad::LeftY, -stickValue(e.caxis.value)); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: axis(pad::RightX, stickValue(e.caxis.value)); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: axis(pad::RightY, -stickValue(e.caxis.value)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: button(pad::LeftTrigger, e.caxis.value > kTriggerDown); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: button(pad::RightTrigger, e.caxis.value > kTriggerDown); break;
    default: break;
  }
}

void SdlWindow::handlePadButton(const SDL_Event& e) {
  static const std::map<int, const char*> kNames = {
      {SDL_CONTROLLER_BUTTON_A, pad::A},
      {SDL_CONTROLLER_BUTTON_B, pad::B},
      {SDL_CONTROLLER_BUTTON_X, pad::X},
      {SDL_CONTROLLER_BUTTON_Y, pad::Y},
      {SDL_CONTROLLER_BUTTON_BACK, pad::Back},
      {SDL_CONTROLLER_BUTTON_GUIDE, pad::Guide},
      {SDL_CONTROLLER_BUTTON_START, pad::Start},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, pad::LeftStick},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, pad::RightStick},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad::RightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, pad::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad::Right},
  };
  // Buttons without a name in the table are ignored.
  if (auto it = kNames.find(e.cbutton.button); it != kNames.end())
    button(it->second, e.type == SDL_CONTROLLERBUTTONDOWN);
}

}  // namespace hf
