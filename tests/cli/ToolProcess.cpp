/*
 * Starts the built tool and collects its exit status and both output streams. RunTool returns once
 * the process has ended; BackgroundTool forks and returns at once, and the child can then be
 * signalled and watched until Wait reaps it. Its streams go to files in streams_, so they can be
 * read during the run. pid_ is positive while there is a child to reap and -1 after Wait.
 */
#include "ToolProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <string>

namespace declank::cli::test {

ToolRun RunTool(const ToolInvocation& invocation) {
  // A directory of its own, so these files do not show up in a listing of the tool's working
  // directory.
  const TemporaryDirectory streams;
  WriteFileBytes(streams / "in", invocation.standardInput);
  std::vector<std::string> argv = declank::test::ProgramCommand(DECLANK_BINARY, "DECLANK_TOOL_COMMAND");
  argv.insert(argv.end(), invocation.arguments.begin(), invocation.arguments.end());
  const declank::test::ProgramResult result = declank::test::RunProgram(
      argv, streams / "in", streams / "out", {invocation.workingDirectory, invocation.fileSizeLimit});
  ToolRun run;
  run.status = result.exitStatus >= 0 ? result.exitStatus : 128 + result.signal;
  run.standardOutput = ReadFileBytes(streams / "out");
  run.standardError = result.standardError;
  return run;
}

ToolRun RunTool(std::vector<std::string> arguments, std::string standardInput) {
  return RunTool(ToolInvocation{std::move(arguments), std::move(standardInput), {}, 0});
}

BackgroundTool::BackgroundTool(const std::vector<std::string>& arguments, const std::string& standardInput) {
  std::vector<std::string> argv = declank::test::ProgramCommand(DECLANK_BINARY, "DECLANK_TOOL_COMMAND");
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::string out = (streams_ / "out").string();
  const std::string err = (streams_ / "err").string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + argv[0]);
  // From here on only the child runs, and it ends in execv or _exit, never returning into the
  // test's code.
  if (pid_ > 0) return;
  ::setsid();  // a terminal given as standard input may then become the controlling one
  const int inFd = ::open(standardInput.c_str(), O_RDONLY);
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit skips the exit handlers and the buffered output copied from the test process.
  if (inFd < 0 || outFd < 0 || errFd < 0) ::_exit(125);
  // As a shell starts a job in the foreground, whatever the test runner ignores.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  ::dup2(inFd, 0);
  ::dup2(outFd, 1);
  ::dup2(errFd, 2);
  std::vector<char*> args;
  for (std::string& argument : argv) args.push_back(argument.data());
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(126);
}

BackgroundTool::~BackgroundTool() {
  // Needed after Wait: kill with a pid of -1 would signal every process it may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

void BackgroundTool::Signal(int signal) const { ::kill(pid_, signal); }

// Reads the "name: number" pairs of Linux's /proc entry up to "rchar:"; gives 0 when the entry
// cannot be read.
std::uintmax_t BackgroundTool::BytesRead() const {
  std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
  std::string key;
  std::uintmax_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

std::string BackgroundTool::StandardErrorSoFar() const { return ReadFileBytes(streams_ / "err"); }

ToolRun BackgroundTool::Wait() {
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // Once reaped, the pid may go to another process, so the destructor must not signal it.
  pid_ = -1;
  ToolRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.standardOutput = ReadFileBytes(streams_ / "out");
  run.standardError = ReadFileBytes(streams_ / "err");
  return run;
}

std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no set order, so tests can compare lists only after
  // sorting.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace declank::cli::test
