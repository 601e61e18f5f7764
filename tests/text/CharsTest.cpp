/*
 * Checks the byte classifiers over all 256 values against plainly written sets, and the hex digit
 * reader over its digits and the bytes beside them.
 */
#include "text/Chars.h"

#include <gtest/gtest.h>

#include <string_view>

namespace declank::text {
namespace {

// Every byte's classes against the sets they are meant to be.
TEST(Chars, EachClassHoldsExactlyItsAsciiBytes) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  constexpr std::string_view kDigits = "0123456789";
  const auto in = [](std::string_view set, char c) { return set.find(c) != std::string_view::npos; };
  for (int byte = 0; byte < 256; ++byte) {
    // Where char is signed, bytes from 0x80 up turn negative here, so the classifiers are tried
    // with negative arguments too.
    const char c = static_cast<char>(byte);
    const bool letter = byte < 0x80 && in(kLetters, c);
    const bool digit = byte < 0x80 && in(kDigits, c);
    EXPECT_EQ(IsBlank(c), c == ' ' || c == '\t') << byte;
    EXPECT_EQ(IsDigit(c), digit) << byte;
    EXPECT_EQ(IsAsciiLetter(c), letter) << byte;
    EXPECT_EQ(IsWordStart(c), letter || c == '_') << byte;
    EXPECT_EQ(IsWordChar(c), letter || digit || c == '_' || c == '$' || c == '%') << byte;
  }
}

TEST(Chars, HexDigitValueReadsBothCasesAndRefusesTheRest) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int value = 0; value < 16; ++value) {
    EXPECT_EQ(HexDigitValue(kDigits[value]), value);
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61); '0' to '9' (0x30 to 0x39) already have it
    // and stay the same.
    EXPECT_EQ(HexDigitValue(static_cast<char>(kDigits[value] | 0x20)), value);
  }
  // '/' and ':' border the digits, '@' and 'G' the capitals, '`' and 'g' the small letters.
  for (const char c : {'G', 'g', ' ', '/', ':', '@', '`', '\0', '\xC6'}) EXPECT_EQ(HexDigitValue(c), -1) << c;
}

}  // namespace
}  // namespace declank::text
