// The per-user data folder, from SDL (save data, the log and crash reports live there).
#pragma once
#include <string>

namespace hf {
// Empty when SDL cannot name one.
std::string userDataFolder();
}
