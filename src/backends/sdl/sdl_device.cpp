/*
 * Passes the URL to SDL_OpenURL; on failure, why receives SDL's error text.
 */
#include "backends/sdl/sdl_device.h"

#include <SDL.h>

namespace hf {

bool SdlDevice::launchBrowser(const std::string& url, std::string& why) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  why = SDL_GetError();
  return false;
}

}  // namespace hf
