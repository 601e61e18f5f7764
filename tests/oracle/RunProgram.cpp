/*
 * Starts a child with posix_spawn, waits for it and turns its wait status into an exit status or a
 * signal. The child's standard error goes through a temporary file, which is read back with
 * ReadFileBytes and deleted before the result is returned.
 */
#include "RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace declank::testing {

// argv must not be empty. args[0] is used as a path, since posix_spawn does not search PATH.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& stdinPath,
                         const std::string& stdoutPath) {
  char errTemplate[] = "/tmp/declank-stderr-XXXXXX";
  const int errFd = mkstemp(errTemplate);
  if (errFd < 0) throw std::runtime_error("cannot make a file for standard error");
  const std::string errPath = errTemplate;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(),
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);

  // The pointers refer into argv's own strings, so argv must outlive the spawn call; the null
  // entry ends the list.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(errFd);
  // posix_spawn returns its error number instead of setting errno.
  if (spawned != 0) {
    std::remove(errPath.c_str());
    throw std::runtime_error("cannot start " + argv[0]);
  }

  int status = 0;
  // The wait comes before the read, as the child may write to standard error until it ends.
  waitpid(pid, &status, 0);
  ProgramResult result;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.standardError = ReadFileBytes(errPath);
  std::remove(errPath.c_str());
  return result;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace declank::testing
