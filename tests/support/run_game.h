// Runs the built game binary with arguments and collects its exit status and output.
#pragma once
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace hf::test {

struct GameRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

GameRun runGame(const std::vector<std::string>& args);
// Any program, by its path, the same way.
GameRun runProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace hf::test
