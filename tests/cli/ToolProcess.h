// Runs the built declank binary as a child process, with given standard input and working directory,
// and captures its output and exit status; plus a temporary directory for fixtures.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace declank::cli::testing {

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

// A fresh directory, removed with everything in it at the end of the scope.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);
// The names in a directory, sorted, hidden ones included.
std::vector<std::string> Listing(const std::filesystem::path& directory);

}  // namespace declank::cli::testing
