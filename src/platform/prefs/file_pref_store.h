// Preferences kept in one JSON file, saved so that a crash at any moment leaves a loadable file,
// with the previous save kept as "<path>.bak" and damaged files kept aside instead of overwritten.
// Saves never follow a link planted at the file's names; only regular files are read.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/prefs/memory_pref_store.h"

namespace hf {

class Log;

// What the load at construction found, so the game can tell the player.
struct PrefLoadReport {
  bool usedBackup = false;   // the values came from "<path>.bak"
  bool foundDamage = false;  // a file could not be read as preferences and was kept aside
  std::string message;       // the line that was logged; empty after a clean load or a first start
  std::vector<std::string> keptAside;  // where damaged files were moved, untouched
};

// ReadOnly looks without touching the disk at all (the --prefs dump): nothing is kept aside,
// removed or written, and save() refuses.
enum class PrefAccess { ReadWrite, ReadOnly };

class FilePrefStore final : public MemoryPrefStore {
 public:
  // Loads `path` now (falling back to its backup); problems go to `log` and to loadReport().
  // When neither file is whole, every entry that still reads is kept, from both files (the newer
  // file first), and written to disk at once, so that a kill straight after the start loses none.
  // With a whole backup, its values are used, plus entries only the damaged file holds.
  // Values that did not come from an intact main file leave the store dirty, so that the
  // engine's next save writes a good main file (and then a good backup) again.
  FilePrefStore(std::string path, Log& log, PrefAccess access = PrefAccess::ReadWrite);

  bool save() override;

  const PrefLoadReport& loadReport() const { return report_; }
  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }

  // The points save() passes, in order; tests stop a process at each one to kill it there, and the
  // browser build writes the folder to the browser's storage at the last (SyncedFolder).
  enum class SaveStep { CreatedTemp, WroteTemp, ClosedTemp, RemovedBackup, MadeBackup, Replaced, SyncedFolder };
  void setSaveStepHook(std::function<void(SaveStep)> hook) { saveStepHook_ = std::move(hook); }

 private:
  void load();
  bool logSaveFailure(const std::string& line);
  void reached(SaveStep step) const {
    if (saveStepHook_) saveStepHook_(step);
  }

  std::string path_;
  Log& log_;
  PrefLoadReport report_;
  // Only a file known to hold good preferences may become the backup.
  bool mainIsGood_ = false;
  PrefAccess access_;
  // A failing disk fails every autosave the same way: said once, and again when it mends.
  std::string lastSaveFailure_;
  std::function<void(SaveStep)> saveStepHook_;
};

}  // namespace hf
