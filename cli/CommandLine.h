// The command line of declank: the conversion flags, the inputs, the mode and the run's knobs, parsed
// into one RunOptions. Help and version requests and usage errors come back as an EarlyExit with the
// text to print and the exit status.
#pragma once

#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "config/ConfigFile.h"

namespace declank::cli {

// The exit statuses of a run. When several apply, the larger wins: an unreadable file (3) outranks
// differences found (1).
enum ExitStatus : int {
  kExitDone = 0,
  kExitDiffers = 1,
  kExitUsage = 2,
  kExitFileError = 3,
  kExitRefused = 4,  // --verify-with: the assembler refused a conversion, or could not judge it
};

enum class OutputMode { Stdout, OutputFile, InPlace, Check, Diff };
enum class ProgressChoice { Auto, On, Off };
enum class ColorChoice { Auto, Always, Never };
// Where each input's configuration file comes from: the nearest one above it, the one named, or none.
enum class ConfigChoice { Search, Named, None };

struct RunOptions {
  // The conversion flags and --include given; they win over a configuration file's settings.
  config::Settings commandLine;
  ConfigChoice configChoice = ConfigChoice::Search;
  std::string configFile;       // for ConfigChoice::Named
  bool printConfig = false;     // print the settings in force for printConfigPath and exit
  std::string printConfigPath;  // empty: the working directory
  std::string stdinFilename;    // standard input's name, for its configuration and in messages
  OutputMode mode = OutputMode::Stdout;
  std::string outputFile;             // for OutputMode::OutputFile
  std::vector<std::string> paths;     // empty: standard input
  std::vector<std::string> excludes;  // relative to each directory named; a configuration's apply as well
  std::vector<LineRange> lines;       // --lines, 0-based; empty: every line
  bool changed = false;               // --changed: only the lines that differ from changedRevision
  std::string changedRevision;        // empty: the index
  bool noIgnore = false;              // walks take what git ignores too
  std::chrono::seconds verifyTimeout{30};  // for each run of the --verify-with command
  unsigned jobs = 1;
  ProgressChoice progress = ProgressChoice::Auto;
  bool quiet = false;
  bool verbose = false;  // -i lists each file it rewrites and sums up the run
  ColorChoice color = ColorChoice::Auto;
  bool colorDiff = false;  // the choice, resolved for this run's standard output
};

// Auto colours only a terminal, and not when NO_COLOR is set to anything but the empty string.
bool UseColor(ColorChoice choice, bool standardOutputIsTerminal, const char* noColor);

struct EarlyExit {
  int status = kExitDone;
  std::string standardOutput;  // help or version
  std::string standardError;   // a one-line usage error
};

// `argv[0]` is the program name; `cores` is the default of --jobs.
[[nodiscard]] std::variant<RunOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv,
                                                                   unsigned cores);

// The one-line usage error for `reason`, as every usage error is printed.
EarlyExit UsageError(const std::string& reason);

}  // namespace declank::cli
