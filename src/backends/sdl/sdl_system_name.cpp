/*
 * Joins SDL's platform name and the version of the SDL library in use at run time, which may
 * differ from the headers'.
 */
#include "backends/sdl/sdl_system_name.h"

#include <SDL.h>

namespace hf {

std::string systemName() {
  SDL_version v;
  SDL_GetVersion(&v);
  return std::string(SDL_GetPlatform()) + " (SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
         std::to_string(v.patch) + ")";
}

}  // namespace hf
