/*
 * Sums a Roman numeral from right to left, in either letter case; empty text gives 0.
 */
#include "lexer/Common.h"

#include "text/Chars.h"

namespace declank {

namespace {

std::int32_t RomanValue(char letter) {
  switch (text::AsciiLower(letter)) {
    case 'i':
      return 1;
    case 'v':
      return 5;
    case 'x':
      return 10;
    case 'l':
      return 50;
    case 'c':
      return 100;
    case 'd':
      return 500;
    case 'm':
      return 1000;
    default:
      // A foreign character adds nothing but still becomes the right neighbour, so "I?X" gives 11,
      // not 9.
      return 0;
  }
}

}  // namespace

std::int32_t RomanToInt(std::string_view text) {
  // Unsigned, so a very long numeral wraps around instead of overflowing a signed integer.
  std::uint32_t result = 0;
  std::int32_t prev = 0;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const std::int32_t value = RomanValue(*it);
    // "XIV" runs 5, then 5 - 1 = 4, then 4 + 10 = 14.
    result = prev > value ? result - value : result + value;
    prev = value;
  }
  return static_cast<std::int32_t>(result);
}

}  // namespace declank
