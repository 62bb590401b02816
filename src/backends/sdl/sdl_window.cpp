// SDL events to engine calls and input events.
#include "backends/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/sdl_keys.h"
#include "platform/core/engine.h"

namespace hf {

namespace {
constexpr float kStickDeadZone = 0.2f;

float stickValue(Sint16 raw) {
  const float v = static_cast<float>(raw) / 32767.f;
  if (std::fabs(v) < kStickDeadZone) return 0.f;
  // Rescaled so the value starts at 0 just outside the dead zone.
  const float sign = v < 0 ? -1.f : 1.f;
  return sign * std::fmin((std::fabs(v) - kStickDeadZone) / (1.f - kStickDeadZone), 1.f);
}
}  // namespace

SdlWindow::SdlWindow(Engine& engine, std::shared_ptr<SdlGlWindow> window) : engine_(engine), window_(std::move(window)) {
  // Pads already plugged in arrive as "device added" events on the first pump.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    engine_.log().warning(std::string("game pads are not available: ") + SDL_GetError());
  // The mouse must not make touch events too: the mouse is pointer 0, fingers are 1..n. (Mouse events
  // that SDL makes from touches are dropped in handle().)
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlWindow::~SdlWindow() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlWindow::beginFrame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void SdlWindow::send(const InputEvent& e) {
  if (sink_) {
    sink_(e);
    return;
  }
  if (InputSystem* input = engine_.system<InputSystem>()) input->pushEvent(e);
}

// Every pad button by its place on the pad (see pad:: in input_system.h).
void SdlWindow::padButton(int sdlButton, bool down) {
  std::string_view name;
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: name = pad::kA; break;
    case SDL_CONTROLLER_BUTTON_B: name = pad::kB; break;
    case SDL_CONTROLLER_BUTTON_X: name = pad::kX; break;
    case SDL_CONTROLLER_BUTTON_Y: name = pad::kY; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: name = pad::kUp; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: name = pad::kDown; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: name = pad::kLeft; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: name = pad::kRight; break;
    case SDL_CONTROLLER_BUTTON_START: name = pad::kStart; break;
    case SDL_CONTROLLER_BUTTON_BACK: name = pad::kBack; break;
    default: return;
  }
  button(std::string(name).c_str(), down);
}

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

void SdlWindow::button(const char* name, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
  e.name = name;
  send(e);
}

Vec2 SdlWindow::toDrawable(float x, float y) const {
  const Vec2 scale = window_->drawableSize() / window_->windowSize();
  return {x * scale.x, y * scale.y};
}

int SdlWindow::fingerPointer(std::int64_t finger, bool allocate) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!allocate) return 0;
  int n = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == n; })) ++n;
  fingers_[finger] = n;
  return n;
}

void SdlWindow::handle(const SDL_Event& e) {
  InputEvent ie;
  switch (e.type) {
    case SDL_QUIT:
      engine_.requestQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      engine_.setAppPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine_.setAppPaused(false);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        engine_.setAppPaused(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        engine_.setAppPaused(false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      ie.key = keyFromSdl(e.key.keysym.sym);
      if (ie.key == Key::Unknown) break;
      if (ie.key == Key::F11 && e.type == SDL_KEYDOWN) window_->setFullscreen(!window_->fullscreen());
      ie.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      send(ie);
      break;
    case SDL_TEXTINPUT:
      ie.type = InputEvent::Type::Text;
      ie.name = e.text.text;
      send(ie);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      ie.type = InputEvent::Type::MouseMove;
      ie.position = toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      send(ie);
      ie.type = InputEvent::Type::MouseDelta;
      ie.position = {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
      send(ie);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      ie.position = toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        ie.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        send(ie);
      }
      ie.key = e.button.button == SDL_BUTTON_LEFT    ? Key::MouseLeft
               : e.button.button == SDL_BUTTON_RIGHT ? Key::MouseRight
               : e.button.button == SDL_BUTTON_MIDDLE ? Key::MouseMiddle
                                                      : Key::Unknown;
      if (ie.key == Key::Unknown) break;
      ie.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      send(ie);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const Vec2 screen = window_->drawableSize();
      ie.position = {e.tfinger.x * screen.x, e.tfinger.y * screen.y};
      ie.pointer = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (ie.pointer == 0) break;  // a finger that went down before we were listening
      ie.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                         : InputEvent::Type::MouseMove;
      if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
      send(ie);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) SDL_GameControllerClose(pad);  // already open (SDL gives a reference each time)
        else pads_[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        engine_.log().info(std::string("game pad connected: ") + (name ? name : "unnamed"));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        pads_.erase(it);
        engine_.log().info("game pad disconnected");
        for (const char* a : {"Horizontal", "Vertical", "CamHorizontal", "CamVertical"}) axis(a, 0.f);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: axis("Horizontal", stickValue(e.caxis.value)); break;
        case SDL_CONTROLLER_AXIS_LEFTY: axis("Vertical", -stickValue(e.caxis.value)); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: axis("CamHorizontal", stickValue(e.caxis.value)); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: axis("CamVertical", -stickValue(e.caxis.value)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
          const bool down = e.caxis.value > 16000;
          if (down != rightTriggerDown_) button("Bite", down);
          rightTriggerDown_ = down;
          break;
        }
        default: break;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      padButton(e.cbutton.button, down);
      // The game's own names for the same buttons, as the level reads them.
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: button("Jump", down); break;
        case SDL_CONTROLLER_BUTTON_X: button("Bite", down); break;
        case SDL_CONTROLLER_BUTTON_B: button("Spit", down); break;
        case SDL_CONTROLLER_BUTTON_Y: button("Invisible", down); break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: button("Camera", down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: axis("Horizontal", down ? -1.f : 0.f); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: axis("Horizontal", down ? 1.f : 0.f); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: axis("Vertical", down ? 1.f : 0.f); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: axis("Vertical", down ? -1.f : 0.f); break;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
          ie.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
          ie.key = e.cbutton.button == SDL_CONTROLLER_BUTTON_START ? Key::P : Key::Escape;
          send(ie);
          break;
        default: break;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace hf
