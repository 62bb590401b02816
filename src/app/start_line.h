// The line that opens every log file of a run: what ran, where and on what, so that a log sent with a
// bug report says which build and backends it came from and where its save data is.
#pragma once
#include <string>

#include "app/backend_table.h"
#include "app/command_line.h"

namespace hf {

// "hornfield 0.1.0 (release build) on Linux (SDL 2.26.5), kernel 6.1.0-18-amd64 x86_64; backends:
//  display window, audio sdl, device sdl, physics bullet; seed 1; data folder /home/me/.local/share/..."
std::string startLine(const CommandLine& options, const BackendNames& backends, const std::string& dataDir);

}  // namespace hf
