// The name of the system the game runs on, from SDL, for the log's first line.
#pragma once
#include <string>

namespace hf {
// "Linux (SDL 2.26.5)"
std::string systemName();
}
