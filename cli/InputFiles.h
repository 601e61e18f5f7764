// The inputs of a run: standard input, the files named, and the source files found below the
// directories named (recursively, in sorted order, skipping hidden directories and symbolic links to
// directories).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Failure.h"

namespace declank::cli {

// A temporary file that a killed run of -i may have left beside an input.
struct Leftover {
  std::string path;
  pid_t owner = 0;  // the process that made it
};

struct InputFile {
  std::string path;         // as named or found ("src/a.asm"); empty for standard input
  std::uintmax_t size = 0;  // as far as known, for the progress line
  ConversionOptions conversion;
  bool excluded = false;            // named, but its configuration excludes it: it comes back unchanged
  std::string stdinName;            // standard input's name from --stdin-filename
  LineSelection lines;              // the lines converted: --lines, --changed, or all of them
  std::vector<Leftover> leftovers;  // with -i: the temporary files of earlier runs beside it
  std::string verifyWith;           // the command that judges the conversion (--verify-with); empty: none
  bool dialectSet = false;          // else a file that looks like another assembler's source is left alone
  bool IsStandardInput() const { return path.empty(); }
  // The name in messages, listings and diffs.
  std::string_view DisplayName() const {
    if (!IsStandardInput()) return path;
    return stdinName.empty() ? std::string_view("<stdin>") : std::string_view(stdinName);
  }
};

// Which files below a directory are taken, by the command line's patterns. Patterns are shell globs matched
// without regard to case; exclude patterns follow config::PatternsExclude.
class SourcePatterns {
 public:
  SourcePatterns(std::vector<std::string> includes, std::vector<std::string> excludes);
  static const std::vector<std::string>& DefaultIncludes();
  // `name` is a file's name without its directory.
  bool Includes(std::string_view name) const;
  // `path` is a file's or directory's path relative to the directory named on the command line, or as
  // shown (that directory joined with the relative path, or a file as named).
  bool Excludes(std::string_view path, bool isFolder) const;

 private:
  std::vector<std::string> includes_;
  std::vector<std::string> excludes_;
};

// A path below `directory` as it is shown: joined with one "/", and without a leading "./" for ".".
std::string JoinPath(std::string_view directory, std::string_view name);

struct InputList {
  std::vector<InputFile> files;
  std::vector<Failure> failures;     // the paths that could not be read
  std::vector<std::string> notices;  // lines that change no status: a directory without sources, a flag
                                     // without effect
};

// The inputs of `options`, each with its settings, or a usage error ("PATH: is a directory ...", a bad
// configuration file), which the run prints as such. Every configuration file is read here, before any
// input is touched. A walk takes the files its directory's configuration includes and excludes neither
// it nor the command line; a file named, or standard input named by --stdin-filename, that its
// configuration excludes is taken but left unchanged.
[[nodiscard]] std::variant<InputList, EarlyExit> CollectInputs(const RunOptions& options);

}  // namespace declank::cli
