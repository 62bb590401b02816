// The disk side of the preference file: reading a file only when it is a regular file of sane size,
// creating a new file without following a planted link, and keeping a bad file aside untouched.
// POSIX calls; knows nothing of the file's format.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hf {

// Larger files are refused unread: a real store is a few kilobytes.
constexpr std::size_t kMaxPrefFileBytes = 16u << 20;

struct FileBytes {
  enum class State { Missing, Unreadable, Read };
  State state = State::Missing;
  std::string bytes;
  std::string error;  // why it could not be read
};

// Never blocks (a FIFO is refused, not opened for reading) and never reads more than the limit.
FileBytes readRegularFile(const std::string& path, std::size_t limit = kMaxPrefFileBytes);

// A new file at `path`, opened for writing: whatever was at that name (a leftover, a link) is
// removed first, and the open refuses to follow a link. -1 with errno set on failure.
int createFreshFile(const std::string& path);
bool writeAll(int fd, std::string_view data);

struct KeptAside {
  bool ok = false;
  bool stillInPlace = false;  // kept as a second name (a hard link): the original name remains
  std::string where;          // the new name, or why it could not be kept
};

// Keeps the file at `path` as "<path>.damaged-<n>" with the first n not already taken, leaving its
// bytes untouched and never replacing an earlier kept copy. With hard links the original stays in
// place too, so the caller decides when it goes (see removeFile).
KeptAside keepAside(const std::string& path);
void removeFile(const std::string& path);

std::string errnoText(int err);

}  // namespace hf
