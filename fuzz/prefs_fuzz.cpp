// Feeds arbitrary bytes as the preference file and checks the store's promise for each: at most
// one line, a damaged file kept aside byte for byte (a sound one left as it is), what was read
// already on disk so that a restart after a kill reads the same values quietly, and a store that
// still saves. Any broken promise stops the fuzzer like a crash.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_game.h"
#include "platform/core/log.h"
#include "platform/prefs/file_pref_store.h"

namespace {
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void check(bool promise) {
  if (!promise) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string dir = hf::fuzz::freshScratchFolder("hf-prefs-fuzz");
  const std::string path = dir + "/prefs.json";
  hf::fuzz::writeFile(path, bytes);

  hf::Log log;
  hf::FilePrefStore store(path, log);
  const hf::PrefLoadReport& report = store.loadReport();
  check(log.lines().size() <= 1);
  if (report.foundDamage) {
    check(report.keptAside.size() == 1 && readAll(report.keptAside[0]) == bytes);
    check(log.lines().size() == 1 && log.lines()[0] == report.message);
  } else {
    check(log.lines().empty() && report.keptAside.empty() && readAll(path) == bytes);
  }

  hf::Log restartLog;
  hf::FilePrefStore restarted(path, restartLog);
  check(restartLog.lines().empty());
  check(restarted.toJson() == store.toJson());

  const std::int32_t money = store.getInt("Player.Money", -1);
  store.setInt("Fuzz.Saved", 1);
  check(store.save());
  hf::FilePrefStore later(path, restartLog);
  check(later.getInt("Player.Money", -1) == money && later.getInt("Fuzz.Saved") == 1);
  return 0;
}
