// The command line of a program that takes no flags of its own but --help and --version: the language
// server and the window. They answer in declank's help layout and usage-error form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace declank::cli {

struct InfoProgram {
  std::string_view name;         // "declank-lsp"
  std::string_view description;  // the help's first line
  std::string_view footer;       // the help's last paragraphs, after the options
  // Arguments other than --help and --version are left to the program (the window passes them on to Qt)
  // instead of being a usage error.
  bool leavesOtherArguments = false;
  // Takes --stdio and runs: language clients (VS Code's among them) pass it to name the one transport.
  bool takesStdio = false;
};

// What to print, and the status to end with, instead of running.
struct InfoExit {
  int status = 0;
  std::string standardOutput;  // help or version
  std::string standardError;   // a one-line usage error
};

// Nothing when the program is to run; `argv[0]` is the program name.
[[nodiscard]] std::optional<InfoExit> ParseInfoCommandLine(const InfoProgram& program, int argc,
                                                           const char* const* argv);

}  // namespace declank::cli
