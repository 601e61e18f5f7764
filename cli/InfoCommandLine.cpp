/*
 * Turns a command line into a value instead of printing or exiting: nothing when the program is to
 * run, else the text for each stream and the status to end with. The parser is built afresh in
 * each call from the program's description.
 */
#include "cli/InfoCommandLine.h"

#include <CLI/CLI.hpp>

#include "cli/HelpFormatter.h"

namespace declank::cli {
namespace {

constexpr int kExitUsage = 2;

// One line, as declank prints its usage errors.
std::string UsageLine(std::string_view program, std::string reason) {
  // A parser message may span lines; joining them keeps the error to one.
  for (char& c : reason) {
    if (c == '\n') c = ' ';
  }
  return std::string(program) + ": " + reason + " (see --help)\n";
}

}  // namespace

std::optional<InfoExit> ParseInfoCommandLine(const InfoProgram& program, int argc, const char* const* argv) {
  const std::string version = std::string(program.name) + " " + DECLANK_VERSION;
  CLI::App app(std::string(program.description), std::string(program.name));
  UseHelpLayout(app);
  app.allow_windows_style_options(false);  // as declank: the flags are the same on every system
  app.allow_extras(program.leavesOtherArguments);
  app.set_help_flag("-h,--help", "print this help and exit")->group("Options");
  app.set_version_flag("-V,--version", version);
  app.get_version_ptr()->description("print the version and exit")->group("Options");
  if (program.takesStdio) {
    // Bound to no variable: registering the flag only keeps it from being rejected as unknown.
    app.add_flag("--stdio")
        ->description("use standard input and output, the one transport (as without it)")
        ->group("Options");
  }
  // CLI11 reports help and version by throwing types derived from ParseError, so their handlers
  // must come first, or --help would end with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return InfoExit{0, app.help() + std::string(program.footer), {}};
  } catch (const CLI::CallForVersion&) {
    return InfoExit{0, version + "\n", {}};
  } catch (const CLI::ParseError& error) {
    return InfoExit{kExitUsage, {}, UsageLine(program.name, error.what())};
  }
  return std::nullopt;
}

}  // namespace declank::cli
