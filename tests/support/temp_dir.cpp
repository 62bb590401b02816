/*
 * Creates uniquely named folders, which callers remove themselves.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace hf::test {

std::string makeTempDir(const std::string& prefix) {
  std::string tmpl = testing::TempDir() + prefix + "XXXXXX";
  // mkdtemp fills in the X's in place; on failure the caller gets an empty string.
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}

}  // namespace hf::test
