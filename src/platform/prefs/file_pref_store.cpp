#include "platform/prefs/file_pref_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace hf {

namespace {

using nlohmann::json;

std::string errnoText(int err) { return std::strerror(err); }

// Escaped so that a strange key or value can never break the one-line log message.
std::string shown(const json& j) {
  std::string text = j.dump(-1, ' ', true, json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

struct FileBytes {
  enum class State { Missing, Unreadable, Read };
  State state = State::Missing;
  std::string bytes;
  std::string error;  // why it could not be read
};

FileBytes readFile(const std::string& path) {
  FileBytes out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.state = errno == ENOENT ? FileBytes::State::Missing : FileBytes::State::Unreadable;
    out.error = errnoText(errno);
    return out;
  }
  out.state = FileBytes::State::Read;
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.bytes.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      out.state = FileBytes::State::Unreadable;
      out.error = errnoText(errno);
      break;
    }
  }
  ::close(fd);
  return out;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads one {"type": ..., "value": ...} entry into `out`; returns what is wrong with it, or "".
std::string readEntry(const std::string& key, const json& entry, MemoryPrefStore& out) {
  if (!entry.is_object()) return "is not an object with a type and a value";
  const auto type = entry.find("type");
  const auto value = entry.find("value");
  if (type == entry.end() || value == entry.end()) return "has no type or no value";
  if (!type->is_string()) return "has a type that is not a string (" + shown(*type) + ")";
  const std::string& t = type->get_ref<const std::string&>();

  if (t == "int") {
    if (value->is_number_unsigned()) {
      const auto u = value->get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT32_MAX)) return "is an int out of the 32-bit range (" + shown(*value) + ")";
      out.setInt(key, static_cast<std::int32_t>(u));
      return "";
    }
    if (value->is_number_integer()) {
      const auto i = value->get<std::int64_t>();
      if (i < INT32_MIN || i > INT32_MAX) return "is an int out of the 32-bit range (" + shown(*value) + ")";
      out.setInt(key, static_cast<std::int32_t>(i));
      return "";
    }
    return "is an int whose value is not a whole number (" + shown(*value) + ")";
  }

  if (t == "float") {
    if (value->is_number()) {
      const float f = static_cast<float>(value->get<double>());
      if (std::isinf(f)) return "is a float out of range (" + shown(*value) + ")";
      out.setFloat(key, f);
      return "";
    }
    // JSON has no numbers for these; the store writes them as strings.
    const std::string text = value->is_string() ? value->get<std::string>() : "";
    if (text == "nan" || text == "inf" || text == "-inf") {
      out.setFloat(key, text == "nan" ? NAN : text == "inf" ? INFINITY : -INFINITY);
      return "";
    }
    return "is a float whose value is not a number (" + shown(*value) + ")";
  }

  if (t == "string") {
    if (!value->is_string()) return "is a string whose value is not a string (" + shown(*value) + ")";
    out.setString(key, value->get_ref<const std::string&>());
    return "";
  }
  return "has an unknown type (" + shown(*type) + ")";
}

struct Parsed {
  bool shapeOk = false;     // the outer structure is right, whatever the entries hold
  std::string problem;      // what is wrong; empty when every entry loaded
  std::size_t entries = 0;  // how many the file holds, good or bad
  MemoryPrefStore values;
  bool clean() const { return shapeOk && problem.empty(); }
};

Parsed parse(const std::string& bytes) {
  Parsed out;
  if (bytes.empty()) {
    out.problem = "the file is empty";
    return out;
  }
  json root;
  try {
    root = json::parse(bytes);
  } catch (const json::parse_error& e) {
    out.problem = e.byte > bytes.size() ? "it ends early, after " + std::to_string(bytes.size()) + " bytes"
                                        : "syntax error at byte " + std::to_string(e.byte);
    return out;
  } catch (const json::exception&) {  // e.g. a number too large for any type
    out.problem = "it holds a number out of range";
    return out;
  }
  if (!root.is_object()) {
    out.problem = "the top level is not a JSON object";
    return out;
  }
  const auto format = root.find("format");
  if (format == root.end()) {
    out.problem = "\"format\" is missing";
    return out;
  }
  if (!format->is_number_integer() || *format != 1) {
    out.problem = "unknown format " + shown(*format);
    return out;
  }
  const auto values = root.find("values");
  if (values == root.end() || !values->is_object()) {
    out.problem = "\"values\" is missing or not an object";
    return out;
  }
  out.shapeOk = true;

  std::size_t bad = 0;
  for (const auto& [key, entry] : values->items()) {
    ++out.entries;
    const std::string wrong = readEntry(key, entry, out.values);
    if (wrong.empty()) continue;
    if (bad++ == 0) out.problem = "entry " + shown(json(key)) + " " + wrong;
  }
  if (bad > 1) out.problem += "; and " + std::to_string(bad - 1) + " more bad entries";
  out.values.save();  // what was just read is not an unsaved change
  return out;
}

struct KeptAside {
  bool ok = false;
  std::string where;  // the new name, or why it could not be moved
};

// Moves a bad file to "<path>.damaged-<n>" with the first n not already taken, leaving its bytes
// untouched. link() refuses to replace an existing name, so an earlier kept copy is never lost.
KeptAside keepAside(const std::string& path) {
  for (int n = 1; n <= 9999; ++n) {
    const std::string candidate = path + ".damaged-" + std::to_string(n);
    if (::link(path.c_str(), candidate.c_str()) == 0) {
      ::unlink(path.c_str());
      return {true, candidate};
    }
    if (errno == EEXIST) continue;
    // No hard links here (some file systems): rename to a name that is free right now.
    std::error_code ec;
    if (std::filesystem::exists(candidate, ec) || ec) continue;
    if (::rename(path.c_str(), candidate.c_str()) == 0) return {true, candidate};
    return {false, errnoText(errno)};
  }
  return {false, "too many kept copies already"};
}

std::string keepAsideText(const std::string& path, PrefLoadReport& report) {
  const KeptAside kept = keepAside(path);
  if (!kept.ok) return "could not keep it aside (" + kept.where + ")";
  report.keptAside.push_back(kept.where);
  return "kept as " + kept.where;
}

}  // namespace

FilePrefStore::FilePrefStore(std::string path, Log& log) : path_(std::move(path)), log_(log) { load(); }

void FilePrefStore::load() {
  const std::string bak = backupPath();
  const FileBytes main = readFile(path_);
  Parsed fromMain;
  if (main.state == FileBytes::State::Read) {
    fromMain = parse(main.bytes);
    if (fromMain.clean()) {
      MemoryPrefStore::operator=(std::move(fromMain.values));
      mainIsGood_ = true;
      return;
    }
  }

  std::string line;  // everything goes into one log line
  const bool mainDamaged = main.state != FileBytes::State::Missing;
  if (!mainDamaged) {
    line = "preferences file " + path_ + " is missing";
  } else {
    report_.foundDamage = true;
    line = main.state == FileBytes::State::Unreadable
               ? "cannot read preferences file " + path_ + " (" + main.error + ")"
               : "preferences file " + path_ + " is damaged (" + fromMain.problem + ")";
    line += "; " + keepAsideText(path_, report_);
  }

  const FileBytes backup = readFile(bak);
  if (backup.state == FileBytes::State::Missing && main.state == FileBytes::State::Missing) return;  // first start
  Parsed fromBackup;
  if (backup.state == FileBytes::State::Read) fromBackup = parse(backup.bytes);

  if (fromBackup.clean()) {
    MemoryPrefStore::operator=(std::move(fromBackup.values));
    setDirty(true);  // so the engine soon writes a main file again
    report_.usedBackup = true;
    report_.message = line + "; using the backup " + bak;
    // A missing main file next to a good backup is what a crash between two renames leaves.
    if (mainDamaged) {
      log_.error(report_.message);
    } else {
      log_.warning(report_.message);
    }
    return;
  }

  if (backup.state == FileBytes::State::Missing) {
    line += "; there is no backup";
  } else {
    report_.foundDamage = true;
    const char* damaged = mainDamaged ? " is damaged too (" : " is damaged (";
    line += backup.state == FileBytes::State::Unreadable
                ? "; cannot read the backup " + bak + " (" + backup.error + ")"
                : "; the backup " + bak + damaged + fromBackup.problem + ")";
    line += "; " + keepAsideText(bak, report_);
  }

  // Neither file is whole: keep whatever entries still read, newest file first.
  const auto salvage = [&](Parsed& from, const char* which) {
    line += "; loaded " + std::to_string(from.values.keys().size()) + " of the " + std::to_string(from.entries) +
            " values in the " + which;
    MemoryPrefStore::operator=(std::move(from.values));
    setDirty(true);
  };
  if (fromMain.shapeOk) {
    salvage(fromMain, "damaged file");
  } else if (fromBackup.shapeOk) {
    salvage(fromBackup, "damaged backup");
    report_.usedBackup = true;
  } else {
    line += "; starting with no preferences";
  }
  report_.message = line;
  log_.error(line);
}

bool FilePrefStore::save() {
  const std::string tmp = path_ + ".tmp";
  const std::string bak = backupPath();
  const auto fail = [&](const char* what, const std::string& file, int err) {
    log_.error("cannot save preferences to " + path_ + ": " + what + " " + file + " (" + errnoText(err) + ")");
    return false;
  };

  const std::string text = R"({"format":1,"values":)" + toJson() + "}\n";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

  setDirty(false);
  return true;
}

}  // namespace hf
