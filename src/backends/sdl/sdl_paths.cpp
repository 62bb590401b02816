/*
 * Asks SDL for the per-user folder and returns its path without a trailing forward slash.
 */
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

}  // namespace hf
