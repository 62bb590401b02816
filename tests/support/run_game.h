// Runs the built game binary with arguments and collects its exit status and output.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace hf::test {

struct GameRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Environment changes for the child's process alone: a name with a value sets it, without one unsets it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

GameRun runGame(const std::vector<std::string>& args, const EnvChanges& env = {});
// Any program, by its path, the same way.
GameRun runProgram(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env = {});

}  // namespace hf::test
