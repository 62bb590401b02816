#include "backends/sdl/sdl_paths.h"

#include <SDL.h>

namespace hf {

std::string userDataFolder() {
  char* p = SDL_GetPrefPath("Quarrelbrook", "Hornfield");
  if (!p) return {};
  std::string out = p;
  SDL_free(p);
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

std::string systemName() {
  SDL_version v;
  SDL_GetVersion(&v);
  return std::string(SDL_GetPlatform()) + " (SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
         std::to_string(v.patch) + ")";
}

}  // namespace hf
