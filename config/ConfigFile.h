// The project configuration file (declank.toml): its keys, which are the command line's flag names
// without the dashes, one layer of settings read from a file or a command line, and the file's text.
// Layers apply over the built-in defaults in order (file, then command line), each key it sets
// replacing what came before.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "conversion/Conversion.h"

namespace declank::config {

// The two names a configuration file may have; one folder holds at most one of them.
inline constexpr std::array<std::string_view, 2> kFileNames{"declank.toml", ".declank.toml"};

// An on/off key and the option it sets.
struct SwitchKey {
  std::string_view name;
  bool ConversionOptions::*field;
};

inline constexpr std::array kSwitchKeys{
    SwitchKey{"hex", &ConversionOptions::cbAlterHex},
    SwitchKey{"octal", &ConversionOptions::cbAlterOctal},
    SwitchKey{"bin", &ConversionOptions::cbAlterBin},
    SwitchKey{"all-to-hex", &ConversionOptions::cbAllToHex},
    SwitchKey{"strip-dots", &ConversionOptions::cbStripSpuriousDPs},
    SwitchKey{"fix-colons", &ConversionOptions::cbFixColons},
    SwitchKey{"strip-comments", &ConversionOptions::cbStripLineComments},
    SwitchKey{"tidy", &ConversionOptions::cbTidyText},
    SwitchKey{"tab-operands", &ConversionOptions::cbTabOperands},
    SwitchKey{"empty-comment", &ConversionOptions::emptyComment},
};

// A number key of the tidy layout, the option it sets and the values it may take.
struct NumberKey {
  std::string_view name;
  std::int32_t ConversionOptions::*field;
  std::int32_t least;
  std::int32_t most;
};

inline constexpr std::array kNumberKeys{
    NumberKey{"code-column", &ConversionOptions::codeColumn, 0, kFarthestLayoutColumn},
    NumberKey{"comment-column", &ConversionOptions::commentColumn, 0, kFarthestLayoutColumn},
    NumberKey{"block-indent", &ConversionOptions::blockIndent, 0, kWidestBlockIndent},
};

// The index of the number key called `name` in kNumberKeys; kNumberKeys.size() when there is none.
constexpr std::size_t NumberIndex(std::string_view name) {
  std::size_t index = 0;
  while (index < kNumberKeys.size() && kNumberKeys[index].name != name) ++index;
  return index;
}

// The blank rule's names: each blank and tab as one blank, or as it stands.
inline constexpr std::array<std::string_view, 2> kBlankRuleNames{"single", "keep"};

// Why the layout of `options` cannot be, and the two keys that part: a comment column left of the code
// column, or kept blanks with the tidy layout; no message when it can be.
struct LayoutConflict {
  std::string message;
  std::array<std::string_view, 2> keys;
};
LayoutConflict LayoutProblem(const ConversionOptions& options);

// The index of the switch called `name` in kSwitchKeys; kSwitchKeys.size() when there is none.
constexpr std::size_t SwitchIndex(std::string_view name) {
  std::size_t index = 0;
  while (index < kSwitchKeys.size() && kSwitchKeys[index].name != name) ++index;
  return index;
}

enum class KeywordCase { Lower, Upper, Keep };

inline constexpr std::array<std::string_view, 3> kCaseNames{"lower", "upper", "keep"};
std::string_view CaseName(KeywordCase keywordCase);
std::optional<KeywordCase> CaseFromName(std::string_view name);
KeywordCase CaseOf(const ConversionOptions& options);
void SetCase(KeywordCase keywordCase, ConversionOptions& options);

// The file patterns a directory walk takes when nothing sets include.
const std::vector<std::string>& DefaultIncludes();

// The one exclude rule of the command line and the file alike: a pattern (a shell glob, any case, "*"
// matching "/" too) excludes `path` ("/"-separated, relative to where the patterns apply) when it
// matches the path or any folder above it; a pattern that ends in "/" matches folders only (the folders
// above, and the path itself when `isFolder`), so "vendor/" takes a folder with everything below it.
bool PatternsExclude(const std::vector<std::string>& patterns, std::string_view path, bool isFolder);

// `path` made absolute (from the working directory) and normal, without following links.
std::filesystem::path AbsoluteNormal(const std::filesystem::path& path);

// What one file or one command line sets; every member left empty keeps the value before it.
struct Settings {
  std::optional<KeywordCase> keywordCase;
  // Unset, a file that shows a mark of another assembler's source is left alone (see DialectMarks.h).
  std::optional<TDialect> dialect;
  std::array<std::optional<bool>, kSwitchKeys.size()> switches{};
  std::array<std::optional<std::int32_t>, kNumberKeys.size()> numbers{};
  std::optional<bool> keepBlanks;  // the key blanks: "keep" or "single"
  std::optional<std::vector<std::string>> include;
  std::optional<std::vector<std::string>> exclude;
  std::optional<std::string> verifyWith;  // the command that judges each conversion (cli/Verifier.h)

  void ApplyTo(ConversionOptions& options) const;
  // This layer over `below`: what this one sets wins.
  Settings Over(const Settings& below) const;
};

// A file's settings and the folder its include and exclude patterns are relative to.
struct ConfigFile {
  std::string path;  // empty: no file, the built-in defaults
  std::filesystem::path folder;
  Settings settings;

  // `path` is absolute and normal, below `folder`, and its exclude patterns take it (PatternsExclude).
  bool Excludes(const std::filesystem::path& path, bool isFolder = false) const;
};

// A file that cannot be used. Line and column count from 1; 0 when the problem has no place in it.
struct ConfigError {
  std::string path;
  int line = 0;
  int column = 0;
  std::string reason;

  // "PATH:LINE:COLUMN: reason", or "PATH: reason" without a place.
  std::string Message() const;
};

using ConfigResult = std::variant<ConfigFile, ConfigError>;

// `text` is the file's content; `path` names it in errors and gives the folder its patterns are
// relative to.
ConfigResult ParseConfig(std::string_view text, const std::string& path);
ConfigResult ReadConfig(const std::string& path);

// A complete configuration file of `options` and the patterns, which reads back as the same settings;
// `origin` becomes its first line, a comment. Without `dialectSet` the dialect stays unset, in a comment.
std::string FormatConfig(const ConversionOptions& options, bool dialectSet, const std::vector<std::string>& include,
                         const std::vector<std::string>& exclude, std::string_view verifyWith,
                         std::string_view origin);

}  // namespace declank::config
