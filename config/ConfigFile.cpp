#include "config/ConfigFile.h"

#include <fcntl.h>
#include <fnmatch.h>

#include <toml++/toml.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "posix/Files.h"

namespace declank::config {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCaseKey = "case";
constexpr std::string_view kIncludeKey = "include";
constexpr std::string_view kExcludeKey = "exclude";

std::vector<std::string_view> AllKeys() {
  std::vector<std::string_view> keys{kCaseKey};
  for (const SwitchKey& key : kSwitchKeys) keys.push_back(key.name);
  keys.push_back(kIncludeKey);
  keys.push_back(kExcludeKey);
  return keys;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string_view NearestKey(std::string_view unknown) {
  const std::vector<std::string_view> keys = AllKeys();
  return *std::min_element(keys.begin(), keys.end(), [unknown](std::string_view a, std::string_view b) {
    return EditDistance(unknown, a) < EditDistance(unknown, b);
  });
}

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

// In messages.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

// In a written file: a basic string, as the keys' documentation shows them.
std::string TomlString(std::string_view text) {
  std::ostringstream out;
  const toml::value<std::string> value{std::string(text)};
  out << toml::toml_formatter{value, toml::format_flags::allow_unicode_strings};
  return out.str();
}

// A message stays one line whatever its path, key or toml++'s quote of the file holds: control
// characters are written as escapes.
std::string OneLine(std::string_view text) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string line;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else if (c == '\r') {
      line += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      line.append("\\x").push_back(kHex[byte >> 4]);
      line.push_back(kHex[byte & 0xF]);
    } else {
      line.push_back(c);
    }
  }
  return line;
}

bool MatchesGlob(const std::string& pattern, const std::string& subject) {
  return ::fnmatch(pattern.c_str(), subject.c_str(), FNM_CASEFOLD) == 0;
}

// Reads one file's table into a Settings, stopping at the first problem.
class SettingsReader {
 public:
  explicit SettingsReader(std::string path) : path_(std::move(path)) {}

  ConfigResult Read(const toml::table& table) {
    ConfigFile file{path_, AbsoluteNormal(path_).parent_path(), {}};
    // The table is sorted by key; problems are reported in the order of the file.
    std::vector<std::pair<const toml::key*, const toml::node*>> entries;
    for (const auto& [key, node] : table) entries.emplace_back(&key, &node);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      const toml::source_position& x = a.first->source().begin;
      const toml::source_position& y = b.first->source().begin;
      return x.line != y.line ? x.line < y.line : x.column < y.column;
    });
    for (const auto& [key, node] : entries) {
      if (!ReadKey(*key, *node, file.settings)) return error_;
    }
    return file;
  }

 private:
  bool ReadKey(const toml::key& key, const toml::node& node, Settings& settings) {
    const std::string_view name = key.str();
    if (name == kCaseKey) return ReadCase(node, settings);
    if (name == kIncludeKey) return ReadPatterns(name, node, settings.include, false);
    if (name == kExcludeKey) return ReadPatterns(name, node, settings.exclude, true);
    for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
      if (name == kSwitchKeys[i].name) return ReadSwitch(name, node, settings.switches[i]);
    }
    return Fail(key.source(),
                "unknown key " + Quoted(name) + "; did you mean " + Quoted(NearestKey(name)) + "?");
  }

  bool ReadCase(const toml::node& node, Settings& settings) {
    const auto* value = node.as_string();
    const std::string expected = "expected \"lower\", \"upper\" or \"keep\"";
    if (value == nullptr) return Fail(node.source(), Wrong(kCaseKey, expected, node));
    settings.keywordCase = CaseFromName(value->get());
    if (!settings.keywordCase)
      return Fail(node.source(), std::string(kCaseKey) + ": " + expected + ", got " + Quoted(value->get()));
    return true;
  }

  bool ReadSwitch(std::string_view name, const toml::node& node, std::optional<bool>& value) {
    const auto* flag = node.as_boolean();
    if (flag == nullptr) return Fail(node.source(), Wrong(name, "expected true or false", node));
    value = flag->get();
    return true;
  }

  bool ReadPatterns(std::string_view name, const toml::node& node,
                    std::optional<std::vector<std::string>>& patterns, bool mayBeEmpty) {
    const auto* array = node.as_array();
    const std::string expected = "expected an array of glob patterns";
    if (array == nullptr) return Fail(node.source(), Wrong(name, expected, node));
    if (array->empty() && !mayBeEmpty)
      return Fail(node.source(), std::string(name) + ": needs at least one pattern");
    patterns.emplace();
    for (const toml::node& element : *array) {
      const auto* pattern = element.as_string();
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

  bool Fail(const toml::source_region& where, std::string reason) {
    error_ = ConfigError{path_, static_cast<int>(where.begin.line), static_cast<int>(where.begin.column),
                         std::move(reason)};
    return false;
  }

  std::string path_;
  ConfigError error_;
};

// The file's text, or the reason it cannot be read.
std::string ReadFileText(const std::string& path, std::string& text) {
  const posix::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  const int error = file.valid() ? posix::ReadAll(file.get(), text) : errno;
  return error != 0 ? std::strerror(error) : std::string();
}

std::string TomlArray(const std::vector<std::string>& patterns) {
  std::string text = "[";
  for (const std::string& pattern : patterns) text += (text.size() > 1 ? ", " : "") + TomlString(pattern);
  return text + "]";
}

}  // namespace

std::string_view CaseName(KeywordCase keywordCase) {
  return kCaseNames[static_cast<std::size_t>(keywordCase)];
}

std::optional<KeywordCase> CaseFromName(std::string_view name) {
  const auto it = std::find(kCaseNames.begin(), kCaseNames.end(), name);
  if (it == kCaseNames.end()) return std::nullopt;
  return static_cast<KeywordCase>(it - kCaseNames.begin());
}

KeywordCase CaseOf(const ConversionOptions& options) {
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

void Settings::ApplyTo(ConversionOptions& options) const {
  if (keywordCase) SetCase(*keywordCase, options);
  for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
    if (switches[i]) options.*kSwitchKeys[i].field = *switches[i];
  }
}

Settings Settings::Over(const Settings& below) const {
  Settings merged = below;
  if (keywordCase) merged.keywordCase = keywordCase;
  for (std::size_t i = 0; i < kSwitchKeys.size(); ++i) {
    if (switches[i]) merged.switches[i] = switches[i];
  }
  if (include) merged.include = include;
  if (exclude) merged.exclude = exclude;
  return merged;
}

fs::path AbsoluteNormal(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? path : absolute).lexically_normal();
}

bool ConfigFile::Excludes(const fs::path& path) const {
  if (path.empty() || !settings.exclude || settings.exclude->empty() || folder.empty()) return false;
  const fs::path relative = path.lexically_relative(folder);
  if (relative.empty() || *relative.begin() == ".." || relative == ".") return false;
  std::string prefix;
  for (const fs::path& part : relative) {
    if (!prefix.empty()) prefix.push_back('/');
    prefix += part.string();
    for (const std::string& pattern : *settings.exclude) {
      if (MatchesGlob(pattern, prefix)) return true;
    }
  }
  return false;
}

std::string ConfigError::Message() const {
  if (line <= 0) return OneLine(path + ": " + reason);
  return OneLine(path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason);
}

ConfigResult ParseConfig(std::string_view text, const std::string& path) {
  try {
    const toml::table table = toml::parse(text, path);
    return SettingsReader(path).Read(table);
  } catch (const toml::parse_error& error) {
    return ConfigError{path, static_cast<int>(error.source().begin.line),
                       static_cast<int>(error.source().begin.column), std::string(error.description())};
  }
}

ConfigResult ReadConfig(const std::string& path) {
  std::string text;
  if (std::string error = ReadFileText(path, text); !error.empty())
    return ConfigError{path, 0, 0, std::move(error)};
  return ParseConfig(text, path);
}

std::string FormatConfig(const ConversionOptions& options, const std::vector<std::string>& include,
                         const std::vector<std::string>& exclude, std::string_view origin) {
  std::string text = "# " + std::string(origin) + "\n";
  text += std::string(kCaseKey) + " = " + TomlString(CaseName(CaseOf(options))) + "\n";
  for (const SwitchKey& key : kSwitchKeys) {
    text += std::string(key.name) + " = " + (options.*key.field ? "true" : "false") + "\n";
  }
  text += std::string(kIncludeKey) + " = " + TomlArray(include) + "\n";
  text += std::string(kExcludeKey) + " = " + TomlArray(exclude) + "\n";
  return text;
}

}  // namespace declank::config
