/*
 * Sends each message to up to three places: an open file, stderr and a list kept in memory.
 * Opening a file is optional; without one, messages still reach the other two. The read-back
 * queries look at the kept list alone, so they miss whatever was written while keeping was off.
 */
#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hf {

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::openFile(const std::string& path, std::string* why) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  const auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // Non-blocking so that a FIFO at the name cannot hang the start; O_NOFOLLOW so that a planted
  // link cannot make the game append to some other file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == ELOOP) return fail("it is a symbolic link");
    if (errno == ENXIO) return fail("it is not a regular file");  // a FIFO nobody reads
    return fail(std::strerror(errno));
  }
  struct stat st {};
  // The open can still succeed on a FIFO that has a reader, or on a device, so the type is checked
  // on the descriptor itself.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("it is not a regular file");
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  file_ = ::fdopen(fd, "a");
  if (!file_) {
    // close may overwrite errno, so it is saved first.
    const int err = errno;
    ::close(fd);
    return fail(std::strerror(err));
  }
  return true;
}

namespace {
const char* prefixOf(LogLevel level) {
  return level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  const char* prefix = prefixOf(level);
  if (file_) {
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(file_, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(file_);
  }
  if (echo_ || level == LogLevel::Error) {
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  }
  if (keep_) {
    // Lines are kept without their prefix, and both vectors must grow together because problems()
    // pairs them by index.
    lines_.emplace_back(line);
    levels_.push_back(level);
  }
}

std::vector<std::string> Log::problems() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (levels_[i] != LogLevel::Info) out.push_back(prefixOf(levels_[i]) + lines_[i]);
  return out;
}

bool Log::contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

int Log::count(std::string_view text) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), text));
}

}  // namespace hf
