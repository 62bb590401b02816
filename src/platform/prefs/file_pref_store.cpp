#include "platform/prefs/file_pref_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/prefs/pref_file_io.h"
#include "platform/prefs/pref_file_reader.h"

namespace hf {

FilePrefStore::FilePrefStore(std::string path, Log& log, PrefAccess access)
    : path_(std::move(path)), log_(log), access_(access) {
  load();
}

namespace {

// Adds the entries of `from` whose keys `into` lacks; returns how many.
std::size_t addMissing(MemoryPrefStore& into, const MemoryPrefStore& from) {
  std::size_t added = 0;
  for (const std::string& key : from.keys()) {
    if (into.hasKey(key)) continue;
    switch (*from.typeOf(key)) {
      case PrefType::Int: into.setInt(key, from.getInt(key)); break;
      case PrefType::Float: into.setFloat(key, from.getFloat(key)); break;
      case PrefType::String: into.setString(key, from.getString(key)); break;
    }
    ++added;
  }
  return added;
}

std::string loadedText(std::size_t loaded, std::size_t seen, const char* which) {
  return "; loaded " + std::to_string(loaded) + " of the " + std::to_string(seen) + " values in the " + which;
}

}  // namespace

void FilePrefStore::load() {
  const bool writable = access_ == PrefAccess::ReadWrite;
  const std::string bak = backupPath();
  // A save that died before its rename leaves its temporary file; that save was never finished.
  if (writable) removeFile(path_ + ".tmp");

  const FileBytes main = readRegularFile(path_);
  PrefFileRead fromMain;
  if (main.state == FileBytes::State::Read) {
    fromMain = readPrefFile(main.bytes);
    if (fromMain.clean()) {
      MemoryPrefStore::operator=(std::move(fromMain.values));
      mainIsGood_ = true;
      return;
    }
  }

  // Damaged files are kept aside under a second name; their own names are freed only once the
  // values read from them are safe in a whole file.
  std::vector<std::string> freeOnceSafe;
  const auto keepText = [&](const std::string& file) -> std::string {
    if (!writable) return "left as it is (read only)";
    const KeptAside kept = keepAside(file);
    if (!kept.ok) return "could not keep it aside (" + kept.where + ")";
    report_.keptAside.push_back(kept.where);
    if (kept.stillInPlace) freeOnceSafe.push_back(file);
    return "kept as " + kept.where;
  };

  std::string line;  // everything goes into one log line
  const bool mainDamaged = main.state != FileBytes::State::Missing;
  if (!mainDamaged) {
    line = "preferences file " + path_ + " is missing";
  } else {
    report_.foundDamage = true;
    line = main.state == FileBytes::State::Unreadable
               ? "cannot read preferences file " + path_ + " (" + main.error + ")"
               : "preferences file " + path_ + " is damaged (" + fromMain.problem + ")";
    line += "; " + keepText(path_);
  }

  const FileBytes backup = readRegularFile(bak);
  if (backup.state == FileBytes::State::Missing && main.state == FileBytes::State::Missing) return;  // first start
  PrefFileRead fromBackup;
  if (backup.state == FileBytes::State::Read) fromBackup = readPrefFile(backup.bytes);

  bool onlyInMemory = false;  // values that no whole file on disk holds any more
  if (fromBackup.clean()) {
    MemoryPrefStore::operator=(std::move(fromBackup.values));
    report_.usedBackup = true;
    line += "; using the backup " + bak;
    // Keys the backup lacks were written after it: the damaged file is the only place they are.
    if (const std::size_t extra = addMissing(*this, fromMain.values); extra > 0) {
      line += "; kept " + (extra == 1 ? std::string("1 value") : std::to_string(extra) + " values") +
              " that only the damaged file holds";
      onlyInMemory = true;
    }
  } else {
    if (backup.state == FileBytes::State::Missing) {
      line += "; there is no backup";
    } else {
      report_.foundDamage = true;
      const char* damaged = mainDamaged ? " is damaged too (" : " is damaged (";
      line += backup.state == FileBytes::State::Unreadable
                  ? "; cannot read the backup " + bak + " (" + backup.error + ")"
                  : "; the backup " + bak + damaged + fromBackup.problem + ")";
      line += "; " + keepText(bak);
    }
    // Neither file is whole: keep every entry that still reads, the newer file's first.
    MemoryPrefStore::operator=(std::move(fromMain.values));
    if (fromMain.entries > 0) line += loadedText(keys().size(), fromMain.entries, "damaged file");
    const std::size_t extra = addMissing(*this, fromBackup.values);
    if (fromMain.entries == 0 && fromBackup.entries > 0) {
      line += loadedText(extra, fromBackup.entries, "damaged backup");
    } else if (extra > 0) {
      line += "; " + std::to_string(extra) + " more from the damaged backup";
    }
    report_.usedBackup = extra > 0;
    if (keys().empty()) line += "; starting with no preferences";
    onlyInMemory = !keys().empty();
  }
  setDirty(!keys().empty() || report_.usedBackup);  // so the engine soon writes a main file again
  report_.message = line;
  // A missing main file next to a good backup is what a crash between two renames leaves.
  if (report_.foundDamage) {
    log_.error(line);
  } else {
    log_.warning(line);
  }
  if (!writable) return;

  // Rescued values go to disk now, not at the first autosave: the damaged files they came from
  // are no longer where the next start looks.
  if (onlyInMemory) {
    if (!save()) return;  // said why; the damaged files stay where they are, to be read again
    setDirty(true);       // the engine's next save also makes a whole backup of them
  }
  for (const std::string& file : freeOnceSafe)
    if (file != path_ || !mainIsGood_) removeFile(file);
}

bool FilePrefStore::logSaveFailure(const std::string& line) {
  if (line != lastSaveFailure_) {
    lastSaveFailure_ = line;
    log_.error(line);
  }
  return false;
}

bool FilePrefStore::save() {
  if (access_ == PrefAccess::ReadOnly) return false;  // looking only: the disk stays as it was
  const std::string tmp = path_ + ".tmp";
  const std::string bak = backupPath();
  const auto fail = [&](const char* what, const std::string& file, int err) {
    return logSaveFailure("cannot save preferences to " + path_ + ": " + what + " " + file + " (" +
                          errnoText(err) + ")");
  };

  const std::string text = R"({"format":1,"values":)" + toJson() + "}\n";
  const int fd = createFreshFile(tmp);
  if (fd < 0) return fail("cannot create", tmp, errno);
  reached(SaveStep::CreatedTemp);
  const auto abandonTemp = [&](const char* what, bool closeFirst) {
    const int err = errno;
    if (closeFirst) ::close(fd);
    ::unlink(tmp.c_str());
    return fail(what, tmp, err);
  };
  if (!writeAll(fd, text)) return abandonTemp("cannot write", true);
  reached(SaveStep::WroteTemp);
  // The new file must be on disk before any name points at it.
  if (::fsync(fd) != 0) return abandonTemp("cannot sync", true);
  if (::close(fd) != 0) return abandonTemp("cannot write", false);
  reached(SaveStep::ClosedTemp);

  if (mainIsGood_) {
    // The previous save becomes the backup. As a hard link the main file stays in place the whole
    // time; where links are not supported a rename leaves only the backup for a moment, and
    // load() falls back to it.
    ::unlink(bak.c_str());
    reached(SaveStep::RemovedBackup);
    if (::link(path_.c_str(), bak.c_str()) != 0 && ::rename(path_.c_str(), bak.c_str()) != 0) {
      const int err = errno;
      log_.warning("preferences: could not keep the previous save as " + bak + " (" + errnoText(err) + ")");
    }
    reached(SaveStep::MadeBackup);
  }
  if (::rename(tmp.c_str(), path_.c_str()) != 0) return abandonTemp("cannot rename", false);
  mainIsGood_ = true;
  reached(SaveStep::Replaced);

  // Makes the renames themselves survive a power cut. Some file systems cannot sync a folder.
  std::string dir = std::filesystem::path(path_).parent_path().string();
  if (dir.empty()) dir = ".";
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    if (::fsync(dirFd) != 0 && errno != EINVAL) {
      const int err = errno;
      log_.warning("preferences: could not sync folder " + dir + " (" + errnoText(err) + ")");
    }
    ::close(dirFd);
  }
  reached(SaveStep::SyncedFolder);

  if (!lastSaveFailure_.empty()) {
    lastSaveFailure_.clear();
    log_.info("preferences saved to " + path_ + " again");
  }
  setDirty(false);
  return true;
}

}  // namespace hf
