#include "platform/prefs/pref_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hf {

std::string errnoText(int err) { return std::strerror(err); }

FileBytes readRegularFile(const std::string& path, std::size_t limit) {
  FileBytes out;
  // Non-blocking, so that a FIFO at this name cannot hold the start up waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.state = errno == ENOENT ? FileBytes::State::Missing : FileBytes::State::Unreadable;
    out.error = errnoText(errno);
    return out;
  }
  const auto refuse = [&](std::string why) {
    ::close(fd);
    out.state = FileBytes::State::Unreadable;
    out.error = std::move(why);
    return out;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(errnoText(errno));
  if (S_ISDIR(st.st_mode)) return refuse(errnoText(EISDIR));
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  const auto tooLarge = [&] { return "larger than " + std::to_string(limit >> 20) + " MB"; };
  if (static_cast<std::size_t>(st.st_size) > limit) return refuse(tooLarge());

  out.bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.bytes.append(buf, static_cast<std::size_t>(n));
      if (out.bytes.size() > limit) return refuse(tooLarge());  // it grew while being read
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      return refuse(errnoText(errno));
    }
  }
  ::close(fd);
  out.state = FileBytes::State::Read;
  return out;
}

int createFreshFile(const std::string& path) {
  // unlink() removes a link itself, never its target; O_EXCL then refuses anything that appears
  // at the name in between, links included.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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

KeptAside keepAside(const std::string& path) {
  for (int n = 1; n <= 9999; ++n) {
    const std::string candidate = path + ".damaged-" + std::to_string(n);
    // link() refuses to replace an existing name, so an earlier kept copy is never lost; on Linux
    // it links a symbolic link itself, not what it points at.
    if (::link(path.c_str(), candidate.c_str()) == 0) return {true, true, candidate};
    if (errno == EEXIST) continue;
    // No hard links here (some file systems, folders): rename to a name that is free right now.
    struct stat st {};
    if (::lstat(candidate.c_str(), &st) == 0 || errno != ENOENT) continue;
    if (::rename(path.c_str(), candidate.c_str()) == 0) return {true, false, candidate};
    return {false, false, errnoText(errno)};
  }
  return {false, false, "too many kept copies already"};
}

void removeFile(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace hf
