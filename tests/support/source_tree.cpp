/*
 * Turns the path macros set at compile time into strings; the data folder is derived from the
 * source folder.
 */
#include "support/source_tree.h"

namespace hf::test {
std::string sourceDir() { return HF_SOURCE_DIR; }
std::string dataDir() { return sourceDir() + "/data"; }
std::string gameBinary() { return HF_GAME_BINARY; }
std::string cmakeCommand() { return HF_CMAKE_COMMAND; }
std::string buildDir() { return HF_BUILD_DIR; }
}  // namespace hf::test
