// What a character is to every part of the tool, once. Every test is on ASCII bytes, so a UTF-8
// sequence or a stray byte is never a blank, a digit or part of a word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace declank::text {

// A blank separates fields: a space or a tab.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The one case change of the tool: ASCII letters only, so a UTF-8 sequence never changes. For bytes and
// for the keyword table's UTF-16 code units alike.
template <typename Char>
constexpr Char AsciiUpper(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 32) : c;
}
template <typename Char>
constexpr Char AsciiLower(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c + 32) : c;
}

// `text` in any case is `lower`, which is in lower case.
constexpr bool EqualsLowerCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (AsciiLower(text[i]) != lower[i]) return false;
  }
  return true;
}

// A word (keyword, label, name) starts with a letter or "_" and goes on with letters, digits, "_", "$"
// and "%".
constexpr bool IsWordStart(char c) { return IsAsciiLetter(c) || c == '_'; }
constexpr bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c) || c == '$' || c == '%'; }

namespace detail {
constexpr std::array<std::int8_t, 256> MakeHexDigitValues() {
  std::array<std::int8_t, 256> values{};
  for (int c = 0; c < 256; ++c) {
    values[c] = c >= '0' && c <= '9'   ? static_cast<std::int8_t>(c - '0')
                : c >= 'A' && c <= 'F' ? static_cast<std::int8_t>(c - 'A' + 10)
                : c >= 'a' && c <= 'f' ? static_cast<std::int8_t>(c - 'a' + 10)
                                       : std::int8_t{-1};
  }
  return values;
}
inline constexpr std::array<std::int8_t, 256> kHexDigitValues = MakeHexDigitValues();
}  // namespace detail

// The value of a hexadecimal digit in either case, or -1 for any other byte; one table look-up.
constexpr int HexDigitValue(char c) { return detail::kHexDigitValues[static_cast<unsigned char>(c)]; }

}  // namespace declank::text
