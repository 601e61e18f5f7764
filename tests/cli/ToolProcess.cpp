#include "ToolProcess.h"

#include <algorithm>

namespace declank::cli::test {

ToolRun RunTool(const ToolInvocation& invocation) {
  const TemporaryDirectory streams;
  WriteFileBytes(streams / "in", invocation.standardInput);
  std::vector<std::string> argv{DECLANK_BINARY};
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

std::vector<std::string> Listing(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace declank::cli::test
