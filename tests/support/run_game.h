// Runs the built game binary with arguments and collects its exit status and output.
#pragma once
#include <string>
#include <vector>

namespace hf::test {

struct GameRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

GameRun runGame(const std::vector<std::string>& args);
// A new empty folder under the test temp dir.
std::string makeTempDir(const std::string& prefix);

}  // namespace hf::test
