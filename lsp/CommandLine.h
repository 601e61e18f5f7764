// The command line of declank-lsp. An editor starts the server without arguments; --help and --version
// answer a person, and anything else is a usage error, so that a mistyped flag does not leave the server
// silently waiting for messages.
#pragma once

#include <optional>
#include <string>

namespace declank::lsp {

// What to print, and the status to end with, instead of serving.
struct CommandLineExit {
  int status = 0;
  std::string standardOutput;  // help or version
  std::string standardError;   // a one-line usage error
};

// Nothing when the server is to serve; `argv[0]` is the program name.
[[nodiscard]] std::optional<CommandLineExit> ParseCommandLine(int argc, const char* const* argv);

}  // namespace declank::lsp
