// Runs a program the way a shell would, for tests that drive the built tools: standard input from a
// file (or /dev/null), standard output into a file, standard error captured.
#pragma once

#include <string>
#include <vector>

namespace declank::testing {

struct ProgramResult {
  int exitStatus = -1;  // -1 when it did not exit normally
  int signal = 0;       // the signal that ended it, 0 when it exited
  std::string standardError;
};

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& stdinPath,
                         const std::string& stdoutPath);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace declank::testing
