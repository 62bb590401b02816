// The log file: appended to when it is a plain file, refused (and never followed) when it is not.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/prefs/scratch_dir.h"
#include "platform/core/log.h"

namespace hf {
namespace {

using test::readBytes;
using test::writeBytes;

TEST(LogFile, AppendsToAPlainFile) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  writeBytes(path, "earlier run\n");
  {
    Log log;
    ASSERT_TRUE(log.openFile(path));
    log.info("started");
    log.warning("odd");
  }
  EXPECT_EQ(readBytes(path), "earlier run\nstarted\nwarning: odd\n");
}

TEST(LogFile, ALinkOrAFifoAtItsNameIsRefused) {
  test::ScratchDir dir;
  const std::string path = dir.file("hornfield.log");
  const std::string victim = dir.file("victim");
  writeBytes(victim, "not yours");
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"it is a symbolic link", [&] { ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0); }},
      // Opening a FIFO for writing waits for a reader: the start would hang here.
      {"it is not a regular file", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const auto& [reason, make] : cases) {
    SCOPED_TRACE(reason);
    ::unlink(path.c_str());
    make();
    Log log;
    std::string why;
    EXPECT_FALSE(log.openFile(path, &why));
    EXPECT_EQ(why, reason);
    log.info("a line that must go nowhere");
    EXPECT_EQ(readBytes(victim), "not yours");
  }
}

}  // namespace
}  // namespace hf
