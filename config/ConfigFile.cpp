/*
 * Turns the text of a TOML configuration file into optional settings, merges such settings in
 * layers, and writes a configuration back as TOML. The text passes a bounds scan, then the toml++
 * parser, then a reader that takes the top-level keys in file order and checks the resulting
 * layout last; the first problem ends the work and comes back as a ConfigError. Settings a file
 * does not name stay unset, which lets Over and ApplyTo tell an absent key from one set to its
 * default. The tables kSwitchKeys and kNumberKeys drive reading, merging, applying and printing
 * alike.
 */
#include "config/ConfigFile.h"

#include <toml++/toml.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "posix/Files.h"
#include "posix/Paths.h"
#include "text/Display.h"
#include "text/Nearest.h"

namespace declank::config {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCaseKey = "case";
constexpr std::string_view kBlanksKey = "blanks";
constexpr std::string_view kDialectKey = "dialect";
constexpr std::string_view kIncludeKey = "include";
constexpr std::string_view kExcludeKey = "exclude";
constexpr std::string_view kVerifyWithKey = "verify-with";

// The candidates for the "did you mean" hint. A key handled in ReadKey but left out here would
// still be read, yet never suggested.
std::vector<std::string_view> AllKeys() {
  std::vector<std::string_view> keys{kCaseKey, kDialectKey};
  for (const SwitchKey& key : kSwitchKeys) keys.push_back(key.name);
  for (const NumberKey& key : kNumberKeys) keys.push_back(key.name);
  keys.push_back(kBlanksKey);
  keys.push_back(kIncludeKey);
  keys.push_back(kExcludeKey);
  keys.push_back(kVerifyWithKey);
  return keys;
}

// The article is part of each phrase because it is put straight after "got " in a message.
std::string_view TypeName(toml::node_type type) {
  switch (type) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a floating-point number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// In messages; a long value is cut, so that a hostile file cannot make a message of megabytes.
std::string Quoted(std::string_view text) { return '"' + text::Shortened(text) + '"'; }

// In a written file: a basic string, as the keys' documentation shows them.
std::string TomlString(std::string_view text) {
  std::ostringstream out;
  const toml::value<std::string> value{std::string(text)};
  // The library's formatter adds the quotes and escapes, so a pattern or command with quotes or
  // backslashes reads back as the same string.
  out << toml::toml_formatter{value, toml::format_flags::allow_unicode_strings};
  return out.str();
}

// No configuration file comes near these, and the parser recurses once per key part and per nesting
// level, so a hostile file could otherwise exhaust the stack before any error is seen.
constexpr std::size_t kMaxBytes = 1u << 20;
// The scanner counts dots, one fewer than parts: 63 dots make 64 parts and pass, and the 64th dot
// is reported.
constexpr std::size_t kMaxKeyParts = 64;
constexpr std::size_t kMaxNesting = 64;

// Finds, before the parser sees the text, the first place where a key has too many dotted parts, tables
// and arrays nest too deep, or the text grows too long. Strings and comments are passed over, so their
// dots and brackets do not count; a dot in a value (1.5) counts as one part, which no value exceeds.
class BoundsScanner {
 public:
  explicit BoundsScanner(std::string_view text) : text_(text) {}

  // The place and the reason of the first bound crossed.
  std::optional<std::pair<toml::source_position, std::string>> FirstExcess() {
    // Only the first kMaxBytes are scanned, so a key or nesting problem within them is reported
    // ahead of the file's length.
    const std::string_view text = text_.substr(0, std::min(text_.size(), kMaxBytes));
    while (at_ < text.size()) {
      const char c = text[at_];
      if (c == '#') {
        // Stops on the newline itself, which the loop then handles; a comment on the last line
        // gives npos, which SkipTo cuts to the end.
        SkipTo(text.find('\n', at_));
      } else if (c == '"' || c == '\'') {
        SkipString(text, c);
      } else if (c == '.' && ++dots_ >= kMaxKeyParts) {
        return Excess("a key has more than " + std::to_string(kMaxKeyParts) + " dotted parts");
      } else if ((c == '[' || c == '{') && ++depth_ > kMaxNesting) {
        return Excess("tables and arrays nest more than " + std::to_string(kMaxNesting) + " deep");
      } else {
        // A dot or opening bracket within its bound also arrives here, already counted by the
        // conditions above. A surplus closing bracket must not take the unsigned depth below zero,
        // where it would wrap to a huge value; the parser reports it later.
        if (c == ']' || c == '}') depth_ -= depth_ > 0 ? 1 : 0;
        // These characters end a key or a value, so the count starts again: in "a.b = 1.5" the dot
        // of the key is forgotten at "=", and 1.5 counts one of its own.
        if (c == '[' || c == '{' || c == ']' || c == '}' || c == '=' || c == ',' || c == '\n') dots_ = 0;
        Step();
      }
    }
    // Checked after the loop, when the position stands at the first byte past the bound, which is
    // the place reported.
    if (text_.size() > kMaxBytes)
      return Excess("the file is larger than " + std::to_string(kMaxBytes) + " bytes");
    return std::nullopt;
  }

 private:
  std::pair<toml::source_position, std::string> Excess(std::string reason) const {
    return {position_, std::move(reason)};
  }

  // Lines and columns as the parser counts them: a column is a character, not a byte.
  void Step() {
    // The only place where at_ moves, so that the position stays in step with it; skipping must go
    // through here too.
    const auto byte = static_cast<unsigned char>(text_[at_++]);
    if (byte == '\n') {
      ++position_.line;
      position_.column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      // UTF-8 continuation bytes (10xxxxxx) are left out, so a two-byte letter moves the column by
      // one.
      ++position_.column;
    }
  }

  void SkipTo(std::size_t end) {
    // The cut lets callers pass npos or an end beyond the text.
    end = std::min(end, std::min(text_.size(), kMaxBytes));
    while (at_ < end) Step();
  }

  // A basic string ends at an unescaped quote, a literal one at the next apostrophe; either kind, unless
  // tripled, also ends at the line's end, where the parser reports it.
  void SkipString(std::string_view text, char quote) {
    const std::string triple(3, quote);
    // An empty string "" is not mistaken for a tripled quote unless a third one follows: the first
    // quote opens it and the second closes it below.
    const bool multiLine = text.substr(at_, 3) == triple;
    for (std::size_t i = 0; i < (multiLine ? 3 : 1); ++i) Step();
    while (at_ < text.size()) {
      if (quote == '"' && text[at_] == '\\') {
        SkipTo(at_ + 2);
      } else if (multiLine ? text.substr(at_, 3) == triple : text[at_] == quote) {
        SkipTo(at_ + (multiLine ? 3 : 1));
        return;
      } else if (!multiLine && text[at_] == '\n') {
        // The newline is left for FirstExcess, where it resets the count of dots.
        return;
      } else {
        Step();
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  toml::source_position position_{1, 1};
  std::size_t dots_ = 0;
  // Brackets of table headers count as well: "[[a]]" goes two levels deep and comes back to 0.
  std::size_t depth_ = 0;
};

// The parser's complaint ("Error while parsing boolean: expected 'true', saw 'tru'") in the tool's own
// words, from what it was reading and what it says went wrong there.
std::string SyntaxProblem(std::string_view description) {
  constexpr std::string_view kLead = "Error while parsing ";
  std::string_view what;
  std::string_view detail = description;
  if (description.starts_with(kLead)) {
    const std::size_t colon = description.find(':', kLead.size());
    what = description.substr(
        kLead.size(), colon == std::string_view::npos ? std::string_view::npos : colon - kLead.size());
    // For "Error while parsing boolean: expected 'true'", what is "boolean" and detail the text
    // after the colon. A description without the lead leaves what empty and is searched whole.
    detail = colon == std::string_view::npos ? std::string_view() : description.substr(colon + 1);
  }
  const auto says = [detail](std::string_view words) { return detail.find(words) != std::string_view::npos; };
  if (what == "boolean") return "expected true or false (in lower case)";
  // Matched by its ending, so that a kind of string named with a word in front is covered too.
  if (what.ends_with("string")) {
    return says("control characters") ? "a string that does not end on its line"
                                      : "a string that cannot be read";
  }
  if (what.ends_with("integer") || what.ends_with("float") || what == "floating-point") return "not a number";
  if (what == "array") return "an array that does not end with \"]\", or lacks a \",\" between its values";
  if (what == "table header" || what == "array-of-tables header")
    return "a table header that does not end with \"]\"";
  if (what == "inline table") return "an inline table that does not end with \"}\"";
  if (what == "value") return "not a value; a word needs quotes (\"upper\")";
  // These contexts are too broad to name the mistake, so the detail decides; if none of its
  // phrases matches, the more general answers below apply.
  if (what == "key-value pair" || what == "root table" || what.empty()) {
    if (says("redefine")) return "a key set twice";
    if (says("expected '='")) return "expected \"=\" and a value after the key";
    if (says("expected value")) return "expected a value after \"=\"";
    if (says("comment or whitespace")) return "more after the value; one key = value a line";
  }
  if (says("date") || says("time")) return "not a date or time";
  return "not a key = value line, a table header or a comment";
}

// Reads one file's table into a Settings, stopping at the first problem.
class SettingsReader {
 public:
  explicit SettingsReader(std::string path) : path_(std::move(path)) {}

  ConfigResult Read(const toml::table& table) {
    // The folder is made absolute here because ConfigFile::Excludes takes paths relative to it.
    ConfigFile file{path_, AbsoluteNormal(posix::PathFromUtf8(path_)).parent_path(), {}};
    // The table is sorted by key; problems are reported in the order of the file.
    std::vector<std::pair<const toml::key*, const toml::node*>> entries;
    // The pointers lead into the table, which must therefore outlive both the reading and
    // CheckLayout.
    for (const auto& [key, node] : table) entries.emplace_back(&key, &node);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      const toml::source_position& x = a.first->source().begin;
      const toml::source_position& y = b.first->source().begin;
      return x.line != y.line ? x.line < y.line : x.column < y.column;
    });
    for (const auto& [key, node] : entries) {
      if (!ReadKey(*key, *node, file.settings)) return error_;
    }
    // Runs only after all keys are read, since a conflict lies between two keys and either may
    // come first.
    if (!CheckLayout(entries, file.settings)) return error_;
    return file;
  }

 private:
  // Returns false with error_ set on a problem. Only top-level names arrive here: both "[a]" and
  // "a.b = 1" come as a table named a, which is why the message below distinguishes tables from
  // keys.
  bool ReadKey(const toml::key& key, const toml::node& node, Settings& settings) {
    const std::string_view name = key.str();
    if (name == kCaseKey) return ReadCase(node, settings);
    if (name == kBlanksKey) return ReadBlanks(node, settings);
    if (name == kDialectKey) return ReadDialect(node, settings);
    if (name == kIncludeKey) return ReadPatterns(name, node, settings.include, false);
    if (name == kExcludeKey) return ReadPatterns(name, node, settings.exclude, true);
    if (name == kVerifyWithKey) return ReadCommand(node, settings.verifyWith);
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
      // Slot i of switches belongs to entry i of kSwitchKeys; ApplyTo and Over rely on the same
      // pairing, as they do for numbers.
      if (name == kSwitchKeys[i].name) return ReadSwitch(name, node, settings.switches[i]);
    }
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i) {
      if (name == kNumberKeys[i].name) return ReadNumber(kNumberKeys[i], node, settings.numbers[i]);
    }
    const std::vector<std::string_view> keys = AllKeys();
    const std::optional<std::string_view> nearest = text::NearestName(name, keys);
    // The error stands at the key, whereas the readers of single values point at the value.
    return Fail(key.source(), std::string(node.is_table() ? "unknown table " : "unknown key ") +
                                  Quoted(name) + (nearest ? "; did you mean " + Quoted(*nearest) + "?" : ""));
  }

  bool ReadCase(const toml::node& node, Settings& settings) {
    const auto* value = node.as_string();
    const std::string expected = "expected \"lower\", \"upper\" or \"keep\"";
    if (value == nullptr) return Fail(node.source(), Wrong(kCaseKey, expected, node));
    // An unknown name gives nullopt, which is stored and then tested; that does no harm, as Read
    // drops the settings when a key fails.
    settings.keywordCase = CaseFromName(value->get());
    if (!settings.keywordCase)
      return Fail(node.source(), std::string(kCaseKey) + ": " + expected + ", got " + Quoted(value->get()));
    return true;
  }

  bool ReadBlanks(const toml::node& node, Settings& settings) {
    const auto* value = node.as_string();
    const std::string expected = "expected \"single\" or \"keep\"";
    if (value == nullptr) return Fail(node.source(), Wrong(kBlanksKey, expected, node));
    const auto it = std::find(kBlankRuleNames.begin(), kBlankRuleNames.end(), value->get());
    if (it == kBlankRuleNames.end())
      return Fail(node.source(), std::string(kBlanksKey) + ": " + expected + ", got " + Quoted(value->get()));
    // The first name in the table means false and any other true; FormatConfig picks index 0 or 1
    // by the same order.
    settings.keepBlanks = it != kBlankRuleNames.begin();
    return true;
  }

  bool ReadCommand(const toml::node& node, std::optional<std::string>& command) {
    const auto* value = node.as_string();
    const std::string expected = "expected a command (\"pasmo --bin {input} {output}\")";
    if (value == nullptr) return Fail(node.source(), Wrong(kVerifyWithKey, expected, node));
    // A value of blanks alone would hold no command word. The command is otherwise stored as
    // written and not split here, so a quoting mistake does not show at this point.
    if (value->get().find_first_not_of(" \t") == std::string::npos) {
      return Fail(node.source(), std::string(kVerifyWithKey) + ": " + expected + ", got an empty one");
    }
    command = value->get();
    return true;
  }

  bool ReadDialect(const toml::node& node, Settings& settings) {
    // Builds the list from the table, so that a new dialect appears in the message by itself: a
    // blank before the first name, " or " before the last and ", " before those between.
    std::string expected = "expected";
    for (const std::string_view name : kDialectNames)
      expected += (name == kDialectNames.front()  ? " "
                   : name == kDialectNames.back() ? " or "
                                                  : ", ") +
                  Quoted(name);
    const auto* value = node.as_string();
    if (value == nullptr) return Fail(node.source(), Wrong(kDialectKey, expected, node));
    settings.dialect = DialectFromName(value->get());
    if (!settings.dialect)
      return Fail(node.source(),
                  std::string(kDialectKey) + ": " + expected + ", got " + Quoted(value->get()));
    return true;
  }

  bool ReadSwitch(std::string_view name, const toml::node& node, std::optional<bool>& value) {
    const auto* flag = node.as_boolean();
    if (flag == nullptr) return Fail(node.source(), Wrong(name, "expected true or false", node));
    value = flag->get();
    return true;
  }

  bool ReadNumber(const NumberKey& key, const toml::node& node, std::optional<std::int32_t>& value) {
    const auto* number = node.as_integer();
    const std::string range = std::to_string(key.least) + " to " + std::to_string(key.most);
    if (number == nullptr)
      return Fail(node.source(), Wrong(key.name, "expected a number from " + range, node));
    // Compared in 64 bits before the cast below: 4294967297 would become 1 if narrowed first, and
    // might then pass for a valid number.
    if (number->get() < key.least || number->get() > key.most) {
      return Fail(node.source(), std::string(key.name) + ": expected a number from " + range + ", got " +
                                     std::to_string(number->get()));
    }
    value = static_cast<std::int32_t>(number->get());
    return true;
  }

  // The file's settings over the defaults must make a layout; the error stands at the later of the two
  // keys that part, the one that made it impossible.
  bool CheckLayout(const std::vector<std::pair<const toml::key*, const toml::node*>>& entries,
                   const Settings& settings) {
    ConversionOptions options;
    settings.ApplyTo(options);
    const LayoutConflict conflict = LayoutProblem(options);
    if (conflict.message.empty()) return true;
    const toml::node* last = nullptr;
    for (const auto& [key, node] : entries) {
      if (key->str() == conflict.keys[0] || key->str() == conflict.keys[1]) last = node;
    }
    return Fail(last->source(), conflict.message);
  }

  bool ReadPatterns(std::string_view name, const toml::node& node,
                    std::optional<std::vector<std::string>>& patterns, bool mayBeEmpty) {
    const auto* array = node.as_array();
    const std::string expected = "expected an array of glob patterns";
    if (array == nullptr) return Fail(node.source(), Wrong(name, expected, node));
    if (array->empty() && !mayBeEmpty)
      return Fail(node.source(), std::string(name) + ": needs at least one pattern");
    // Sets the optional even for an empty array, so "exclude = []" counts as given and in Over
    // replaces the patterns of the layer below, while a missing key leaves them.
    patterns.emplace();
    for (const toml::node& element : *array) {
      const auto* pattern = element.as_string();
      // Points at the element, not at the array, so that the bad entry in a long list is found at
      // once.
      if (pattern == nullptr) return Fail(element.source(), Wrong(name, expected + " (strings)", element));
      if (pattern->get().empty())
        return Fail(element.source(), std::string(name) + ": a pattern cannot be empty");
      patterns->push_back(pattern->get());
    }
    return true;
  }

  static std::string Wrong(std::string_view name, std::string_view expected, const toml::node& node) {
    return std::string(name) + ": " + std::string(expected) + ", got " + std::string(TypeName(node.type()));
  }

  // Always returns false, so that a reader can record the error and leave in one statement.
  bool Fail(const toml::source_region& where, std::string reason) {
    error_ = ConfigError{path_, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column),
                         std::move(reason)};
    return false;
  }

  std::string path_;
  // Has meaning only after a reader has returned false.
  ConfigError error_;
};

// The file's text, or the reason it cannot be read.
std::string ReadFileText(const std::string& path, std::string& text) {
  const posix::Descriptor file(posix::OpenForReading(path));
  // One byte past the bound is enough to report it.
  const int error = file.valid() ? posix::ReadAtMost(file.get(), kMaxBytes + 1, text) : errno;
  return error != 0 ? std::strerror(error) : std::string();
}

std::string TomlArray(const std::vector<std::string>& patterns) {
  std::string text = "[";
  // A size above 1 means that something already follows the "[", so a comma is due; no patterns at
  // all give "[]".
  for (const std::string& pattern : patterns) text += (text.size() > 1 ? ", " : "") + TomlString(pattern);
  return text + "]";
}

}  // namespace

std::string_view CaseName(KeywordCase keywordCase) {
  // The names must stand in the order of the enumerators; CaseFromName turns an index back into a
  // case by the same order.
  return kCaseNames[static_cast<std::size_t>(keywordCase)];
}

std::optional<KeywordCase> CaseFromName(std::string_view name) {
  const auto it = std::find(kCaseNames.begin(), kCaseNames.end(), name);
  if (it == kCaseNames.end()) return std::nullopt;
  return static_cast<KeywordCase>(it - kCaseNames.begin());
}

KeywordCase CaseOf(const ConversionOptions& options) {
  // Lower case wins if both flags are set, a state SetCase does not produce.
  if (options.cbTokensToLowerCase) return KeywordCase::Lower;
  return options.cbTokensToUpperCase ? KeywordCase::Upper : KeywordCase::Keep;
}

void SetCase(KeywordCase keywordCase, ConversionOptions& options) {
  options.cbTokensToLowerCase = keywordCase == KeywordCase::Lower;
  options.cbTokensToUpperCase = keywordCase == KeywordCase::Upper;
}

const std::vector<std::string>& DefaultIncludes() {
  static const std::vector<std::string> patterns{"*.asm", "*.z80", "*.a80", "*.s", "*.inc", "*.mac", "*.src"};
  return patterns;
}

// An empty message means no conflict. Otherwise both keys are named, so that CheckLayout can find
// them in the file.
LayoutConflict LayoutProblem(const ConversionOptions& options) {
  if (options.cbTidyText && options.keepBlanks) {
    return {"blanks \"keep\" cannot go with tidy: the layout decides the blanks", {kBlanksKey, "tidy"}};
  }
  // Equal columns are allowed; a code-column of 24 with a comment-column of 20 is a conflict.
  if (options.commentColumn >= options.codeColumn) return {};
  return {"comment-column " + std::to_string(options.commentColumn) + " is left of code-column " +
              std::to_string(options.codeColumn),
          {"code-column", "comment-column"}};
}

// Unset settings leave the options as they are, so the caller decides the defaults by what it
// passes in. The patterns and the verify command are not applied here.
void Settings::ApplyTo(ConversionOptions& options) const {
  if (keywordCase) SetCase(*keywordCase, options);
  if (dialect) options.dialect = *dialect;
  for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
    if (switches[i]) options.*kSwitchKeys[i].field = *switches[i];
  }
  for (std::size_t i = 0; i < kNumberKeys.size(); ++i) {
    if (numbers[i]) options.*kNumberKeys[i].field = *numbers[i];
  }
  if (keepBlanks) options.keepBlanks = *keepBlanks;
}

// The values set here win and those of below fill the gaps. Lists are replaced whole, not joined:
// an include list set here drops the one below.
Settings Settings::Over(const Settings& below) const {
  Settings merged = below;
  if (keywordCase) merged.keywordCase = keywordCase;
  if (dialect) merged.dialect = dialect;
  for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
    if (switches[i]) merged.switches[i] = switches[i];
  }
  for (std::size_t i = 0; i < kNumberKeys.size(); ++i) {
    if (numbers[i]) merged.numbers[i] = numbers[i];
  }
  if (keepBlanks) merged.keepBlanks = keepBlanks;
  if (include) merged.include = include;
  if (exclude) merged.exclude = exclude;
  if (verifyWith) merged.verifyWith = verifyWith;
  return merged;
}

fs::path AbsoluteNormal(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  // Works on the text of the path alone, without resolving symbolic links; if the current
  // directory cannot be had, the path stays relative.
  return (error ? path : absolute).lexically_normal();
}

// Tests each leading part of the path, so that a matched folder excludes all below it:
// "src/gen/a.asm" is tried as "src", "src/gen" and "src/gen/a.asm".
bool PatternsExclude(const std::vector<std::string>& patterns, std::string_view path, bool isFolder) {
  if (patterns.empty()) return false;
  std::string prefix;
  std::size_t pos = 0;
  while (pos < path.size()) {
    const std::size_t end = static_cast<std::size_t>(
        std::find_if(path.begin() + pos, path.end(), posix::IsSeparator) - path.begin());
    // A path's own leading "/" stays with its first part; a doubled "/" adds no part.
    if (end > pos) {
      prefix.assign(path.substr(0, end));
      // A part with a separator after it must be a folder; for the last part the caller's isFolder
      // decides.
      const bool folder = end < path.size() || isFolder;
      for (const std::string& pattern : patterns) {
        // A pattern ending in "/" matches folders only and is compared without the slash: "build/"
        // excludes "build/a.asm" but not a plain file named build. A lone "/" matches nothing.
        if (pattern.ends_with('/')) {
          if (folder && pattern.size() > 1 &&
              posix::MatchesGlob(pattern.substr(0, pattern.size() - 1), prefix))
            return true;
        } else if (posix::MatchesGlob(pattern, prefix)) {
          return true;
        }
      }
    }
    pos = end + 1;
  }
  return false;
}

bool ConfigFile::Excludes(const fs::path& path, bool isFolder) const {
  if (path.empty() || !settings.exclude || settings.exclude->empty() || folder.empty()) return false;
  // A comparison of text only, so path must be absolute and normal like folder; otherwise the
  // result can be empty or start with "..".
  const fs::path relative = path.lexically_relative(folder);
  // Paths outside the folder are beyond the reach of its patterns, and the folder itself is never
  // excluded.
  if (relative.empty() || *relative.begin() == ".." || relative == ".") return false;
  return PatternsExclude(*settings.exclude, posix::Utf8FromPath(relative), isFolder);
}

// A line of 0 marks an error without a place, as ReadConfig gives for a file it cannot read.
std::string ConfigError::Message() const {
  // One line whatever its path, key or toml++'s quote of the file holds.
  if (line <= 0) return text::EscapeControls(path + ": " + reason);
  return text::EscapeControls(path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                              reason);
}

// The path serves for messages and for the folder of the patterns; no file is opened here.
ConfigResult ParseConfig(std::string_view text, const std::string& path) {
  if (const auto excess = BoundsScanner(text).FirstExcess()) {
    return ConfigError{path, static_cast<int>(excess->first.line), static_cast<int>(excess->first.column),
                       excess->second};
  }
  try {
    const toml::table table = toml::parse(text, path);
    return SettingsReader(path).Read(table);
  } catch (const toml::parse_error& error) {
    return ConfigError{path, static_cast<int>(error.source().begin.line),
                       static_cast<int>(error.source().begin.column), SyntaxProblem(error.description())};
  }
}

ConfigResult ReadConfig(const std::string& path) {
  std::string text;
  if (std::string error = ReadFileText(path, text); !error.empty())
    return ConfigError{path, 0, 0, std::move(error)};
  return ParseConfig(text, path);
}

// Writes text meant to be read back by ParseConfig. The origin must be a single line, since only
// its start gets the "#".
std::string FormatConfig(const ConversionOptions& options, bool dialectSet, const std::vector<std::string>& include,
                         const std::vector<std::string>& exclude, std::string_view verifyWith,
                         std::string_view origin) {
  std::string text = "# " + std::string(origin) + "\n";
  text += std::string(kCaseKey) + " = " + TomlString(CaseName(CaseOf(options))) + "\n";
  for (const SwitchKey& key : kSwitchKeys) {
    text += std::string(key.name) + " = " + (options.*key.field ? "true" : "false") + "\n";
  }
  for (const NumberKey& key : kNumberKeys) {
    text += std::string(key.name) + " = " + std::to_string(options.*key.field) + "\n";
  }
  text += std::string(kBlanksKey) + " = " + TomlString(kBlankRuleNames[options.keepBlanks ? 1 : 0]) + "\n";
  const std::string dialect = std::string(kDialectKey) + " = " + TomlString(DialectName(options.dialect));
  // An unset dialect is written as a comment: the reader sees its value, yet reading the text back
  // leaves it unset.
  text += dialectSet ? dialect + "\n"
                     : "# " + dialect +
                           " (unset: a file that looks like another assembler's source is left alone)\n";
  text += std::string(kIncludeKey) + " = " + TomlArray(include) + "\n";
  text += std::string(kExcludeKey) + " = " + TomlArray(exclude) + "\n";
  // Left out when empty, because ReadCommand refuses an empty command.
  if (!verifyWith.empty()) text += std::string(kVerifyWithKey) + " = " + TomlString(verifyWith) + "\n";
  return text;
}

}  // namespace declank::config
