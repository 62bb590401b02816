// Feeds arbitrary bytes to the preference file loader: it must keep the file aside and go on.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/file_pref_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    std::string t = std::filesystem::temp_directory_path().string() + "/hf-prefs-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(t);
    return t;
  }();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/prefs.json";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  hf::Log log;
  log.setKeepLines(false);
  hf::FilePrefStore store(path, log);
  store.getInt("Player.Money");
  store.save();
  return 0;
}
