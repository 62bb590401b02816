// Window and GL context creation with SDL, with a GLES 3.0 fallback.
#include "backends/sdl/sdl_gl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace hf {

namespace {

// SDL counts the starts of a subsystem, so each success here must be matched by one
// SDL_QuitSubSystem(SDL_INIT_VIDEO); after a failure there is nothing to give back.
bool initVideo(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  error = std::string("cannot start SDL video: ") + SDL_GetError();
  return false;
}

// The window and context of one kind of GL; false (everything released) when that kind fails.
bool tryCreate(const WindowSettings& s, bool gles, SDL_Window*& window, SDL_GLContext& context, std::string& error) {
  // The attributes are global to SDL and shape the next window, so they are reset and set before
  // SDL_CreateWindow; otherwise values from an earlier attempt would carry over into this one.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Hidden wins over full screen. The "desktop" kind keeps the display's current resolution
  // instead of switching its mode.
  if (s.fullscreen && !s.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Each side falls back on its own: a width of 0 with a height of 900 gives 1280 x 900.
  const int w = s.width > 0 ? s.width : 1280, h = s.height > 0 ? s.height : 720;
  const int x = s.hasPosition ? s.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = s.hasPosition ? s.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window = SDL_CreateWindow(s.title.c_str(), x, y, w, h, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // The icon is used only when its byte count fits its size, 4 bytes a pixel: 32 x 32 needs
  // exactly 4096. Otherwise, or when the surface cannot be made, the window still opens without
  // it.
  if (s.iconSize > 0 && s.icon.size() == static_cast<std::size_t>(s.iconSize) * static_cast<std::size_t>(s.iconSize) * 4) {
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(s.icon.data()), s.iconSize,
                                                           s.iconSize, 32, s.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    }
  }
  // SDL also makes the new context current on this thread.
  context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("cannot create an OpenGL ") + (gles ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
    // The window was made for this kind of GL, so it goes too, and a second attempt starts with a
    // fresh one.
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

// Gives back the one start that sdlDisplayAvailable handed over; a hold that never got one does
// nothing.
SdlVideoHold::~SdlVideoHold() {
  if (held_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool sdlDisplayAvailable(std::string* why, SdlVideoHold* keep) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Without an X11 or Wayland display there is nothing to open; asking SDL would only probe (noisily).
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as missing.
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    if (why) *why = "DISPLAY is not set";
    return false;
  }
#endif
  std::string error;
  if (!initVideo(error)) {
    if (why) *why = error;
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL's "dummy" and "offscreen" drivers start without trouble but show nothing, so a successful
  // start alone does not prove there is a display.
  const bool real = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
  if (!real && why) *why = std::string("SDL has only the \"") + (driver ? driver : "?") + "\" video driver";
  // The start made above is either handed to `keep` or given back here. A hold that already has
  // one takes no second, because its destructor stops video only once.
  if (real && keep && !keep->held_) keep->held_ = true;
  else SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

// Video must be up when this is called. The usable bounds leave out task bars and the like; the
// full bounds stand in when SDL cannot tell them. A display that gives neither is skipped, so
// positions in the list may differ from SDL's display numbers, and an error count below 0 gives an
// empty list.
std::vector<ScreenRect> sdlDisplayAreas() {
  std::vector<ScreenRect> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

// Takes one start of SDL's video for the window's whole life: the destructor gives it back, or the
// failure path below when neither kind of GL works.
std::shared_ptr<SdlGlWindow> SdlGlWindow::open(const WindowSettings& given, std::string& error) {
  if (!initVideo(error)) return nullptr;
  WindowSettings settings = given;
  if (!settings.hidden) {
    // A remembered place may be on a display that is gone, or larger than the one that is left.
    WindowPlacement p{settings.hasPosition, settings.x, settings.y, settings.width, settings.height, settings.fullscreen};
    // Needs the video started above, since it asks for the displays. Only the position and size
    // are taken back; the wish for full screen stays as given.
    p = placeOnDisplays(p, sdlDisplayAreas());
    settings.hasPosition = p.hasPosition;
    settings.x = p.x;
    settings.y = p.y;
    settings.width = p.width;
    settings.height = p.height;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // Kept apart from `error` so that a double failure can report both reasons, desktop GL first.
  // When GLES works, this text is dropped and the caller sees no error.
  std::string desktopError;
  bool gles = false;
  if (!tryCreate(settings, false, window, context, desktopError)) {
    gles = true;
    if (!tryCreate(settings, true, window, context, error)) {
      error = desktopError + "; " + error;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
  }
  // The constructor is private, so std::make_shared cannot be used.
  std::shared_ptr<SdlGlWindow> w(new SdlGlWindow());
  w->window_ = window;
  w->context_ = context;
  w->gles_ = gles;
  w->hidden_ = settings.hidden;
  // Set before the first placementMayHaveChanged: a window that opens full screen keeps these
  // values as the windowed place to return to.
  w->placement_ = {settings.hasPosition, settings.x, settings.y, settings.width, settings.height, settings.fullscreen};
  if (!settings.hidden) {
    w->listener_ = settings.placementListener;
    w->placementMayHaveChanged(true);  // the place it opened at is the one in force, whatever was stored
  }
  // A hidden window never waits for the screen's refresh.
  SDL_GL_SetSwapInterval(settings.vsync && !settings.hidden ? 1 : 0);
  return w;
}

// Runs when the last sharer lets go. The order matters: the context belongs to the window, and
// both need SDL's video, which is given back last.
SdlGlWindow::~SdlGlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Never below 1 either way, so callers can divide by the size even when SDL reports 0.
Vec2 SdlGlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w > 0 ? w : 1), static_cast<float>(h > 0 ? h : 1)};
}

// Held to at least 1 like drawableSize(); SdlWindow::toDrawable divides by it.
Vec2 SdlGlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w > 0 ? w : 1), static_cast<float>(h > 0 ? h : 1)};
}

void SdlGlWindow::swap() { SDL_GL_SwapWindow(window_); }

void SdlGlWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

// SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so the test covers both of SDL's full-screen
// kinds.
bool SdlGlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// Reads the place at once instead of waiting for SDL's events. Those events lead to another
// reading, which tells the listener again only if something differs by then.
void SdlGlWindow::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  placementMayHaveChanged();
}

// Starts from the last known place and overwrites only what can be read now. A 1280 x 720 window
// at (100, 100) that goes full screen is reported with full screen on and those same four numbers.
// `tellAnyway` reports even without a change, but hidden windows are never reported.
void SdlGlWindow::placementMayHaveChanged(bool tellAnyway) {
  if (hidden_) return;
  WindowPlacement now = placement_;
  now.fullscreen = fullscreen();
  // While full screen the window covers the display; the place it comes back to stays as it was.
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // A minimised or maximised window does not show its normal place either, so the earlier one is
  // kept.
  if (!now.fullscreen && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
    SDL_GetWindowPosition(window_, &now.x, &now.y);
    SDL_GetWindowSize(window_, &now.width, &now.height);
    now.hasPosition = true;
  }
  const bool changed = now.hasPosition != placement_.hasPosition || now.x != placement_.x || now.y != placement_.y ||
                       now.width != placement_.width || now.height != placement_.height ||
                       now.fullscreen != placement_.fullscreen;
  // Stored before the listener is told, so placement() already gives the new place during that
  // call.
  placement_ = now;
  if ((changed || tellAnyway) && listener_) listener_->windowPlaced(placement_);
}

std::uint32_t SdlGlWindow::id() const { return SDL_GetWindowID(window_); }

}  // namespace hf
