// What the suites that drive built programs share: running a program with its standard streams in
// files, a scratch directory, and whole-file reads and writes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace declank::test {

struct ProgramResult {
  int exitStatus = -1;  // -1 when it did not exit normally
  int signal = 0;       // the signal that ended it, 0 when it exited
  std::string standardError;
};

struct ProgramSetting {
  std::filesystem::path workingDirectory;  // empty: the test's own
  off_t fileSizeLimit = 0;                 // RLIMIT_FSIZE in bytes; 0: none
};

// The command that runs a built program: `builtPath`, or, where the environment variable `variable` is
// set, its words separated by ";" (an emulator and the program it runs: the Windows build under wine).
std::vector<std::string> ProgramCommand(const std::string& builtPath, const char* variable);

// Runs argv[0] with standard input from `stdinPath` (empty: /dev/null) and standard output into
// `stdoutPath`; standard error is captured. The streams go through files, so no pipe can fill up.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& stdinPath,
                         const std::filesystem::path& stdoutPath, const ProgramSetting& setting = {});

// A fresh directory, removed with everything in it at the end of the scope.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  std::string File(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace declank::test
