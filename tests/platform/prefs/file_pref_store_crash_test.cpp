// Kills a process in the middle of saving and checks the preferences still load whole: each time
// either the save before or the one being written, never a mix, never damage, never nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/file_pref_store.h"
#include "scratch_dir.h"

namespace hf {
namespace {

using SaveStep = FilePrefStore::SaveStep;

// A payload that only matches the counter it was saved with, of a length that varies so files of
// different sizes follow each other; quotes and newlines make the writer escape.
std::string payloadFor(std::int32_t counter) {
  const std::string piece = "\"save " + std::to_string(counter) + "\"\n";
  std::string out;
  const std::size_t length = 20000 + static_cast<std::size_t>(counter) * 7919 % 30000;
  while (out.size() < length) out += piece;
  return out;
}

bool readAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Runs `body` in a child process that talks back through a pipe, and SIGKILLs it once `waitFor`
// has read what it needs from that pipe. Blocking reads only: nothing here waits on a clock.
void runAndKill(const std::function<void(int toParent)>& body, const std::function<bool(int fromChild)>& waitFor) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that died early
    ::close(fds[0]);
    body(fds[1]);
    ::_exit(3);  // the body never finishes by itself; if it does, the parent sees it
  }
  ::close(fds[1]);
  const bool heard = waitFor(fds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(fds[0]);
  ASSERT_TRUE(heard) << "the saving process stopped by itself, status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// The store a restarted game would load; it must be whole and undamaged.
std::int32_t loadCounterAfterCrash(const std::string& path) {
  Log log;
  FilePrefStore store(path, log);
  EXPECT_FALSE(store.loadReport().foundDamage) << store.loadReport().message;
  const std::int32_t counter = store.getInt("Counter");
  EXPECT_EQ(store.getString("Payload"), payloadFor(counter)) << "counter " << counter;
  return counter;
}

void saveNext(FilePrefStore& store) {
  const std::int32_t next = store.getInt("Counter") + 1;
  store.setInt("Counter", next);
  store.setString("Payload", payloadFor(next));
  if (!store.save()) ::_exit(2);
}

TEST(FilePrefStoreCrash, KilledWhileSavingInALoop) {
  test::ScratchDir dir;
  const std::string path = dir.file("prefs.json");
  std::int32_t lastLoaded = 0;

  for (int round = 0; round < 20; ++round) {
    const int savesBeforeKill = 1 + round * 7 % 13;  // 1 to 13, in a scattered order
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(savesBeforeKill) + " saves");

    std::int32_t reported = 0;
    runAndKill(
        [&](int toParent) {
          Log log;
          log.setKeepLines(false);
          FilePrefStore store(path, log);
          for (;;) {
            saveNext(store);
            const std::int32_t done = store.getInt("Counter");
            if (::write(toParent, &done, sizeof done) != sizeof done) return;
          }
        },
        [&](int fromChild) {
          for (int i = 0; i < savesBeforeKill; ++i) {
            if (!readAll(fromChild, &reported, sizeof reported)) return false;
          }
          return true;  // the child is already busy with the next save
        });
    if (HasFatalFailure()) return;

    const std::int32_t counter = loadCounterAfterCrash(path);
    EXPECT_GE(counter, reported);  // a save that returned is never lost
    EXPECT_GT(counter, lastLoaded);
    lastLoaded = counter;
  }
}

TEST(FilePrefStoreCrash, KilledAtEachStepOfASave) {
  test::ScratchDir dir;
  const std::string path = dir.file("prefs.json");
  {
    Log log;
    FilePrefStore store(path, log);
    saveNext(store);
    saveNext(store);  // now there is a main file and a backup, as in a long-played game
  }
  const SaveStep steps[] = {SaveStep::CreatedTemp,   SaveStep::WroteTemp,  SaveStep::ClosedTemp,
                            SaveStep::RemovedBackup, SaveStep::MadeBackup, SaveStep::Replaced,
                            SaveStep::SyncedFolder};
  for (const SaveStep step : steps) {
    SCOPED_TRACE("killed after step " + std::to_string(static_cast<int>(step)));
    const std::int32_t before = loadCounterAfterCrash(path);
    runAndKill(
        [&](int toParent) {
          Log log;
          FilePrefStore store(path, log);
          store.setSaveStepHook([&](SaveStep reached) {
            if (reached != step) return;
            const char stopped = '!';
            if (::write(toParent, &stopped, 1) != 1) ::_exit(4);
            for (;;) ::pause();  // held here until the kill
          });
          saveNext(store);
        },
        [&](int fromChild) {
          char stopped = 0;
          return readAll(fromChild, &stopped, 1);
        });
    if (HasFatalFailure()) return;

    // The new save counts from the moment it replaces the main file, not before.
    const std::int32_t expected = step < SaveStep::Replaced ? before : before + 1;
    EXPECT_EQ(loadCounterAfterCrash(path), expected);
  }
}

}  // namespace
}  // namespace hf
