// Fresh folders for tests that write files (apart from run_game.h, which also starts processes).
#pragma once
#include <string>

namespace hf::test {

// A new empty folder under the test temp dir.
std::string makeTempDir(const std::string& prefix);

}  // namespace hf::test
