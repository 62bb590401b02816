#include "backends/sdl/sdl_paths.h"

#include <SDL.h>

namespace hf {

std::string userDataFolder(const char* maker, const char* game) {
  char* p = SDL_GetPrefPath(maker, game);
  if (!p) return {};
  std::string out = p;
  SDL_free(p);
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

std::string programFolder() {
  char* p = SDL_GetBasePath();
  if (!p) return {};
  std::string out = p;
  SDL_free(p);
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace hf
