// A fresh folder per test for preference files, removed with everything in it afterwards,
// plus whole-file read and write helpers.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace hf::test {

// Makes a folder of its own under the test temp directory on construction and deletes it with its
// contents on destruction; file() only builds paths inside it. readBytes and writeBytes fail the
// running test themselves when the file cannot be used.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "hf_prefs_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a folder from " << pattern;
    path_ = pattern;
  }
  ~ScratchDir() {
    // With an error code remove_all reports a failed delete instead of throwing, which would be
    // fatal in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string file(std::string_view name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

}  // namespace hf::test
