/*
 * Reads and writes settings as strings in a hive, with integers and booleans stored as text. The
 * key names are built from a base, a version and a section. Reading tries four keys from the most
 * specific to the bare base, and writing goes to the most specific, so a value just written is the
 * first one met by a read with the same arguments. The integer calls rest on the string calls, and
 * the boolean calls on the integer ones.
 */
#include "settings/HalvekRegistry.h"

#include <array>
#include <limits>

#include "text/Chars.h"

namespace declank {

namespace {

using text::HexDigitValue;
using text::IsBlank;

std::string BaseOrDummy(std::string_view base) {
  return std::string(base.empty() ? kDummySettingsBase : base);
}

void AppendVersion(std::string& key, std::string_view version) {
  if (!version.empty()) {
    key.append("\\_").append(version);
  }
}

void AppendSection(std::string& key, std::string_view section) {
  if (!section.empty()) {
    key.append("\\_users\\").append(section);
  }
}

// The digits as an unsigned 64-bit pattern; leading zeros do not count towards the 16 digits.
std::optional<std::uint64_t> ParseHexPattern(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t pattern = 0;
  int significant = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Counting starts at the first digit that is not 0, so "$0000000000000000FF" is accepted; a
    // seventeenth significant digit would push the top bits out of the pattern.
    if (pattern != 0 || digit != 0) ++significant;
    if (significant > 16) return std::nullopt;
    pattern = (pattern << 4) | static_cast<std::uint64_t>(digit);
  }
  return pattern;
}

// The magnitude, which may be 2^63 so that the most negative value parses with its sign.
std::optional<std::uint64_t> ParseDecimalMagnitude(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  constexpr std::uint64_t limit = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying that the result stays within 2^63, as the product itself could
    // overflow. After 922337203685477580 the digit 8 gives exactly 2^63 and passes; the digit 9
    // lowers the bound to 922337203685477579 and is refused.
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  return magnitude;
}

bool StartsWithHexPrefix(std::string_view text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

// The base "Base", version "7.1" and section "ann" give "Base\\_7.1\\_users\\ann"; an empty
// version or section drops out together with its prefix.
std::string FullSettingsKey(std::string_view base, std::string_view version, std::string_view section) {
  std::string key = BaseOrDummy(base);
  AppendVersion(key, version);
  AppendSection(key, section);
  return key;
}

std::string SectionSettingsKey(std::string_view base, std::string_view section) {
  std::string key = BaseOrDummy(base);
  AppendSection(key, section);
  return key;
}

std::string VersionSettingsKey(std::string_view base, std::string_view version) {
  std::string key = BaseOrDummy(base);
  AppendVersion(key, version);
  return key;
}

// Writes "$" and the 16 hex digits of the two's complement pattern, filled from the right: 255
// gives "$00000000000000FF" and -1 gives "$FFFFFFFFFFFFFFFF". ParseSettingInt reads both back
// unchanged.
std::string EncodeSettingInt(std::int64_t value) {
  static constexpr std::string_view digits = "0123456789ABCDEF";
  auto pattern = static_cast<std::uint64_t>(value);
  std::string text(17, '0');
  text[0] = '$';
  for (std::size_t i = 16; i >= 1; --i) {
    text[i] = digits[pattern & 0xF];
    pattern >>= 4;
  }
  return text;
}

std::optional<std::int64_t> ParseSettingInt(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::optional<std::uint64_t> pattern;
  if (!text.empty() && text.front() == '$') {
    pattern = ParseHexPattern(text.substr(1));
  } else if (StartsWithHexPrefix(text)) {
    pattern = ParseHexPattern(text.substr(2));
  } else {
    pattern = ParseDecimalMagnitude(text);
    // A magnitude of 2^63 is valid only with a minus sign. Hex digits are not checked this way
    // because they are a bit pattern: "$FFFFFFFFFFFFFFFF" is -1.
    if (pattern && !negative && *pattern > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) {
      return std::nullopt;
    }
  }
  if (!pattern) return std::nullopt;
  // Two's complement: negating the unsigned pattern wraps exactly as the signed negation would.
  return static_cast<std::int64_t>(negative ? ~*pattern + 1 : *pattern);
}

HalvekRegistry::HalvekRegistry(SettingsHive& hive) : hive_(hive) {}

bool HalvekRegistry::TryReadString(std::string_view key, std::string_view name, std::string& value) {
  const std::unique_ptr<HiveKey> opened = hive_.OpenKey(key);
  if (!opened || !opened->HasValue(name)) return false;
  value = opened->ReadString(name);
  return true;
}

std::string HalvekRegistry::ReadSettingString(std::string_view base, std::string_view version,
                                              std::string_view name, std::string_view defaultValue,
                                              std::string_view section) {
  const std::array<std::string, 4> keys = {
      FullSettingsKey(base, version, section),
      SectionSettingsKey(base, section),
      VersionSettingsKey(base, version),
      std::string(base),
  };
  std::string value;
  // The first key that holds the name decides, even when its value is an empty string; the default
  // is used only when none of the four has it.
  for (const std::string& key : keys) {
    if (TryReadString(key, name, value)) return value;
  }
  return std::string(defaultValue);
}

std::int64_t HalvekRegistry::ReadSettingInt(std::string_view base, std::string_view version,
                                            std::string_view name, std::int64_t defaultValue,
                                            std::string_view section) {
  try {
    const std::string text = ReadSettingString(base, version, name, "", section);
    // An empty or malformed text gives the default at once. A less specific key is not consulted
    // for it, as the search has already ended.
    return text.empty() ? defaultValue : ParseSettingInt(text).value_or(defaultValue);
  } catch (const std::exception&) {
    return defaultValue;
  }
}

bool HalvekRegistry::ReadSettingBool(std::string_view base, std::string_view version, std::string_view name,
                                     bool defaultValue, std::string_view section) {
  // The default travels as the same -1 or 0 that WriteSettingBool stores, and any stored number
  // but 0 reads as true.
  return ReadSettingInt(base, version, name, defaultValue ? -1 : 0, section) != 0;
}

void HalvekRegistry::WriteSettingString(std::string_view base, std::string_view version,
                                        std::string_view name, std::string_view value,
                                        std::string_view section) {
  const std::unique_ptr<HiveKey> key = hive_.CreateKey(FullSettingsKey(base, version, section));
  // When no key comes back nothing is written, and the caller is not told.
  if (key) key->WriteString(name, value);
}

void HalvekRegistry::WriteSettingInt(std::string_view base, std::string_view version, std::string_view name,
                                     std::int64_t value, std::string_view section) {
  WriteSettingString(base, version, name, EncodeSettingInt(value), section);
}

void HalvekRegistry::WriteSettingBool(std::string_view base, std::string_view version, std::string_view name,
                                      bool value, std::string_view section) {
  WriteSettingInt(base, version, name, value ? -1 : 0, section);
}

}  // namespace declank
