// --verify-with: the team's own assembler judges a conversion. The command runs on the original text and
// on the converted one, each in turn written to the same file beside the original (so that includes
// resolve, and a name the assembler writes into its output is the same both times), and what it writes
// must be the same byte for byte. The command is a template of shell-like words with {input} and
// {output} (a file in a temporary folder of declank's own; without {output}, its standard output is
// compared); it runs without a shell, with a time limit, and both files are removed afterwards.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace declank::cli {

// The command's words, split as a shell would split them (blanks; '...', "..." and \ quote), without
// running one; or the reason they cannot be split.
std::variant<std::vector<std::string>, std::string> SplitCommandWords(std::string_view command);

struct Verdict {
  enum class Kind {
    Same,             // the assembler writes the same for both
    OriginalFails,    // it fails on the original (status, signal or time limit): nothing is known
    ConvertedFails,   // it fails on the converted text only
    Differs,          // it writes something else; firstDifference is the first byte that differs
    CannotRun,        // the command cannot be run at all (reason)
  };
  Kind kind = Kind::Same;
  std::size_t firstDifference = 0;
  std::string reason;
};

// Runs `command` on `original` and on `converted` for the file at `path` ("" for standard input, which is
// taken to lie in the working directory).
Verdict VerifyConversion(const std::string& path, std::string_view original, std::string_view converted,
                         const std::string& command, std::chrono::seconds timeout);

// The message for a verdict other than Same, with the file's name.
std::string VerdictMessage(std::string_view name, const Verdict& verdict);

}  // namespace declank::cli
