// What the fuzzers share: a headless game put together as `hornfield --headless` does it (every
// registered type, the real systems with null outputs, the content in data/), and a scratch folder
// in memory for inputs that must be files.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "platform/core/engine.h"

namespace hf::fuzz {

// A fresh engine with fresh statics, its scenes opened, its systems added for `options` (headless).
// Null with `error` when the setup refused the options (a bad --script, for instance).
std::unique_ptr<Engine> makeHeadlessGame(const CommandLine& options, std::string& error);

// A folder of this process's own, emptied on every call.
std::string freshScratchFolder(const char* name);
void writeFile(const std::string& path, std::string_view bytes);

}  // namespace hf::fuzz
