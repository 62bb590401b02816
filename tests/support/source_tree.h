// Where this checkout and its build are: the source folder, its data folder, the built game and the
// cmake that configured it. Only source_tree.cpp is compiled with these paths.
#pragma once
#include <string>

namespace hf::test {
std::string sourceDir();
std::string dataDir();  // sourceDir() + "/data"
std::string gameBinary();
std::string cmakeCommand();
std::string buildDir();  // the build folder the tests were built in
}  // namespace hf::test
