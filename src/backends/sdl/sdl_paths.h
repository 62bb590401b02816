// The per-user data folder and the name of the system, from SDL (save data, the log and crash reports
// live in that folder).
#pragma once
#include <string>

namespace hf {
// Empty when SDL cannot name one.
std::string userDataFolder();
// "Linux (SDL 2.26.5)"
std::string systemName();
}
