// The per-user data folder, from SDL (save data, the log and crash reports live there).
#pragma once
#include <string>

namespace hf {
// The folder for `maker`'s game `game` (SDL_GetPrefPath's organisation and application); empty when
// SDL cannot name one.
std::string userDataFolder(const char* maker, const char* game);
// The folder the running program lies in, from SDL; empty when SDL cannot say.
std::string programFolder();
}
