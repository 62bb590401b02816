// The game's window and its OpenGL context (3.3 core, or GLES 3.0 when that fails), from SDL: resizable,
// high-DPI aware, windowed or full screen, or hidden for drawing off-screen. No event handling here
// (see SdlWindow). Shared by the window system and the renderer, so either may go first.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/device/window_placement.h"

struct SDL_Window;

namespace hf {

struct WindowSettings {
  std::string title;  // the app names its window
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool hidden = false;  // off-screen drawing (headless screenshots, picture tests)
  bool vsync = true;
  std::vector<std::uint8_t> icon;  // iconSize × iconSize RGBA pixels, rows from the top; none: the system's
  int iconSize = 0;
  // A remembered place on the desktop (screen coordinates); without one the window is centred. A
  // visible window is brought onto the displays there are (placeOnDisplays), its size included.
  bool hasPosition = false;
  int x = 0, y = 0;
  // Told of every move, resize and switch of full screen of a visible window (see SdlWindow).
  std::shared_ptr<WindowPlacementListener> placementListener;
};

// Keeps SDL's video subsystem up while it lives (SDL counts its starts and stops).
class SdlVideoHold {
 public:
  SdlVideoHold() = default;
  ~SdlVideoHold();
  SdlVideoHold(const SdlVideoHold&) = delete;
  SdlVideoHold& operator=(const SdlVideoHold&) = delete;

 private:
  friend bool sdlDisplayAvailable(std::string*, SdlVideoHold*);
  bool held_ = false;
};

// Whether SDL can open windows here (an X11 or Wayland display is reachable); if not, `why` says why.
// When it can and `keep` is given, video stays up while `keep` lives: a window opened meanwhile
// starts on it, where SDL's stop and second start of video would cost tens of ms (X11).
bool sdlDisplayAvailable(std::string* why = nullptr, SdlVideoHold* keep = nullptr);

class SdlGlWindow {
 public:
  // The window with its context made current; null with `error` when either cannot be made.
  static std::shared_ptr<SdlGlWindow> open(const WindowSettings& settings, std::string& error);
  ~SdlGlWindow();
  SdlGlWindow(const SdlGlWindow&) = delete;
  SdlGlWindow& operator=(const SdlGlWindow&) = delete;

  Vec2 drawableSize() const;  // pixels of the GL surface (larger than the window on high-DPI screens)
  Vec2 windowSize() const;    // the window in screen coordinates (what mouse events use)
  void swap();
  void makeCurrent();
  bool gles() const { return gles_; }
  bool hidden() const { return hidden_; }
  bool fullscreen() const;
  void setFullscreen(bool on);
  std::uint32_t id() const;
  SDL_Window* handle() const { return window_; }
  // Where the window is now; while full screen, the windowed place it goes back to.
  const WindowPlacement& placement() const { return placement_; }
  // Reads the window's place again and tells the listener when it changed (SdlWindow calls it on
  // the window's move, resize and full-screen events).
  void placementMayHaveChanged(bool tellAnyway = false);

 private:
  SdlGlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool hidden_ = false;
  WindowPlacement placement_;
  std::shared_ptr<WindowPlacementListener> listener_;
};

// The usable area of every display SDL knows of, the primary one first.
std::vector<ScreenRect> sdlDisplayAreas();

}  // namespace hf
