// The log's file on disk: bounded in size, and kept for the last few runs. At the start of a run the
// earlier logs move one name down (game.log to game.log.1, .1 to .2; the oldest goes), and so
// they do whenever the file grows past its bound, the new file opening with the run's first line again.
// Only a regular file is written to: a link, a FIFO or anything else at the name is refused, never
// followed, moved or waited on. POSIX calls.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hf {

struct LogFileRules {
  bool newFileEachRun = true;                // false: append to what is there
  std::size_t maxFileBytes = 2u << 20;       // a file moves down once the next line would pass this
  int keptFiles = 2;                         // earlier files kept beside it: NAME.1 .. NAME.keptFiles
};

class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // False, with `why`, when the file cannot be written; nothing is written then.
  bool open(const std::string& path, const LogFileRules& rules, std::string* why = nullptr);
  bool isOpen() const { return fd_ >= 0; }
  // Written now, and first in every later file of this run.
  void setFirstLine(std::string line);
  // One whole line, its newline included.
  void write(std::string_view line);
  void close();

 private:
  bool moveDown(std::string* why);
  bool openHere(std::string* why);
  void put(std::string_view bytes);

  std::string path_;
  LogFileRules rules_;
  int fd_ = -1;
  std::size_t size_ = 0;
  std::string firstLine_;
};

}  // namespace hf
