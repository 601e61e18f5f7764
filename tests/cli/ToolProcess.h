// Runs the built declank binary as a child process, with given standard input and working directory,
// and captures its output and exit status.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace declank::cli::test {

using declank::test::ReadFileBytes;
using declank::test::TemporaryDirectory;
using declank::test::WriteFileBytes;

struct ToolRun {
  int status = -1;  // the exit status; 128 + the signal when one ended the process
  std::string standardOutput;
  std::string standardError;
};

struct ToolInvocation {
  std::vector<std::string> arguments;
  std::string standardInput;
  std::filesystem::path workingDirectory;  // empty: the test's own
  off_t fileSizeLimit = 0;                 // RLIMIT_FSIZE in bytes; 0: none
};

ToolRun RunTool(const ToolInvocation& invocation);
ToolRun RunTool(std::vector<std::string> arguments, std::string standardInput = {});

// A run of the tool in the background, for the tests that send it signals or talk to it through a
// terminal. Standard input is `standardInput` (a terminal's device, say); the output streams go to files.
class BackgroundTool {
 public:
  explicit BackgroundTool(const std::vector<std::string>& arguments, const std::string& standardInput = "/dev/null");
  // What the tool has written to standard error so far.
  std::string StandardErrorSoFar() const;
  BackgroundTool(const BackgroundTool&) = delete;
  BackgroundTool& operator=(const BackgroundTool&) = delete;
  ~BackgroundTool();  // kills a run that was not waited for
  void Signal(int signal) const;
  // The bytes the tool has read so far, by any read call (the kernel's count of the process).
  std::uintmax_t BytesRead() const;
  ToolRun Wait();

 private:
  TemporaryDirectory streams_;
  pid_t pid_ = -1;
};

// The names in a directory, sorted, hidden ones included.
std::vector<std::string> Listing(const std::filesystem::path& directory);

}  // namespace declank::cli::test
