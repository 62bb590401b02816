#include "platform/core/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hf {

LogFile::~LogFile() { close(); }

void LogFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {
// Why a name that is there may not be written to or moved; empty when it is missing or a regular file.
std::string refusalOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? std::string() : std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  return {};
}
}  // namespace

bool LogFile::open(const std::string& path, const LogFileRules& rules, std::string* why) {
  close();
  path_ = path;
  rules_ = rules;
  firstLine_.clear();
  const std::string refusal = refusalOf(path);
  if (!refusal.empty()) {
    if (why) *why = refusal;
    return false;
  }
  if (rules_.newFileEachRun && !moveDown(why)) return false;
  return openHere(why);
}

// NAME.(k-1) to NAME.k for the kept files, NAME to NAME.1. A rename moves a name, never what a link
// points to, so a planted link among the kept names harms nothing.
bool LogFile::moveDown(std::string* why) {
  for (int k = rules_.keptFiles; k >= 1; --k) {
    const std::string from = k == 1 ? path_ : path_ + "." + std::to_string(k - 1);
    const std::string to = path_ + "." + std::to_string(k);
    if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
      if (why) *why = "cannot move " + from + " to " + to + " (" + std::strerror(errno) + ")";
      return false;
    }
  }
  if (rules_.keptFiles <= 0 && ::unlink(path_.c_str()) != 0 && errno != ENOENT) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  return true;
}

bool LogFile::openHere(std::string* why) {
  const auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // Non-blocking so that a FIFO at the name cannot hang the start; O_NOFOLLOW so that a planted
  // link cannot make the game append to some other file.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == ELOOP) return fail("it is a symbolic link");
    if (errno == ENXIO) return fail("it is not a regular file");  // a FIFO nobody reads
    return fail(std::strerror(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("it is not a regular file");
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  fd_ = fd;
  size_ = static_cast<std::size_t>(st.st_size);
  return true;
}

void LogFile::setFirstLine(std::string line) {
  firstLine_ = std::move(line);
  write(firstLine_);
}

void LogFile::put(std::string_view bytes) {
  while (!bytes.empty() && fd_ >= 0) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk: the line is lost, the game goes on
    bytes.remove_prefix(static_cast<std::size_t>(n));
    size_ += static_cast<std::size_t>(n);
  }
}

void LogFile::write(std::string_view line) {
  if (fd_ < 0) return;
  if (size_ > 0 && size_ + line.size() > rules_.maxFileBytes) {
    close();
    std::string why;
    if (!refusalOf(path_).empty() || !moveDown(&why) || !openHere(&why)) {
      std::fprintf(stderr, "warning: the log file %s is full and cannot be moved on (%s); no more is logged there\n",
                   path_.c_str(), why.empty() ? "something else is at its name" : why.c_str());
      close();
      return;
    }
    if (!firstLine_.empty() && line.data() != firstLine_.data()) put(firstLine_);
  }
  put(line);
}

}  // namespace hf
