/*
 * Runs a program in a forked child and waits for it to end. The child's two output streams go to
 * files in a fresh folder, which the parent reads back and deletes after the wait. Environment
 * changes are made after the fork, so the test process keeps its own.
 */
#include "support/run_game.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/source_tree.h"

namespace hf::test {

namespace {
// A file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

GameRun runGame(const std::vector<std::string>& args, const EnvChanges& env) {
  return runProgram(gameBinary(), args, env);
}

GameRun runProgram(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env) {
  GameRun r;
  const std::string dir = makeTempDir("hf-run-");
  const std::string outPath = dir + "/out", errPath = dir + "/err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [name, value] : env) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::vector<char*> argv;
    std::string bin = program;
    argv.push_back(bin.data());
    // execv wants mutable strings, so the pointers refer to this copy, which must stay alive until
    // the call.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and buffers inherited from the
    // test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  rmdir(dir.c_str());
  return r;
}

}  // namespace hf::test
