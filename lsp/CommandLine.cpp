/*
 * Runs the arguments through CLI11 and turns the way the parse ends into a value: nothing when it
 * succeeds, else the text for one of the two streams and an exit status. Nothing is printed here.
 */
#include "lsp/CommandLine.h"

#include <CLI/CLI.hpp>

#include "cli/HelpFormatter.h"

namespace declank::lsp {
namespace {

constexpr int kExitUsage = 2;

constexpr const char* kHelpFooter =
    "\n"
    "An editor starts declank-lsp and speaks the Language Server Protocol 3.17 with\n"
    "it over standard input and output. Each document gets the settings of the\n"
    "declank.toml (or .declank.toml) found from its path, as declank would find it.\n"
    "\n"
    "Exit status: 0 after shutdown and exit; 1 when exit comes without shutdown or\n"
    "the input ends; 2 usage error.\n";

// One line, as declank prints its usage errors.
std::string UsageLine(std::string reason) {
  // A reason of several lines becomes one: each '\n' turns into a space, which leaves only the
  // newline added at the end.
  for (char& c : reason) {
    if (c == '\n') c = ' ';
  }
  return "declank-lsp: " + reason + " (see --help)\n";
}

}  // namespace

std::optional<CommandLineExit> ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app("Formats Z80 assembler source in any editor with an LSP client.", "declank-lsp");
  cli::UseHelpLayout(app);
  app.set_help_flag("-h,--help", "print this help and exit")->group("Options");
  app.set_version_flag("-V,--version", std::string("declank-lsp ") + DECLANK_VERSION);
  app.get_version_ptr()->description("print the version and exit")->group("Options");
  try {
    // CLI11 reports --help and --version by throwing too, as types derived from ParseError, so
    // their handlers must stand before the general one or both would end as usage errors.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return CommandLineExit{0, app.help() + kHelpFooter, {}};
  } catch (const CLI::CallForVersion&) {
    return CommandLineExit{0, "declank-lsp " DECLANK_VERSION "\n", {}};
  } catch (const CLI::ParseError& error) {
    return CommandLineExit{kExitUsage, {}, UsageLine(error.what())};
  }
  return std::nullopt;
}

}  // namespace declank::lsp
