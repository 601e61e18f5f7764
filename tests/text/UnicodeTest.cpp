/*
 * Checks reading, validating and writing UTF-8 and its conversion from and to UTF-16, faulty input
 * included. One table drives the reader, the length function and the validator, so that the three
 * must agree on each sequence. The generalized rule exists for round trips: what decoding keeps of
 * broken UTF-16 becomes sequences that strict UTF-8 refuses and that encoding under this rule
 * turns back into the same bytes.
 */
#include "text/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace declank::text {
namespace {

using namespace std::string_view_literals;

struct ReadCase {
  const char* name;
  std::string_view bytes;
  char32_t wellFormed;  // the value under each rule; kNoCodePoint: the first byte stands alone
  char32_t generalized;
};

// F4 90 80 80 works out to 0x110000, just past the last Unicode code point; the generalized rule
// takes the 256 values from there, up to F4 90 83 BF, as odd bytes, and surrogates as well.
const std::vector<ReadCase> kReadCases = {
    {"ASCII", "A", U'A', U'A'},
    {"two bytes", "\xC3\xA9", U'\u00E9', U'\u00E9'},
    {"three bytes", "\xE2\x94\x80", U'\u2500', U'\u2500'},
    {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', U'\U0001F600'},
    {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 0x10FFFF},
    {"a surrogate", "\xED\xA0\x80", kNoCodePoint, 0xD800},
    {"an odd-byte value", "\xF4\x90\x80\x80", kNoCodePoint, kOddByteBase},
    {"the last odd-byte value", "\xF4\x90\x83\xBF", kNoCodePoint, kOddByteBase + 0xFF},
    {"past the odd-byte values", "\xF4\x90\x84\x80", kNoCodePoint, kNoCodePoint},
    {"overlong two bytes", "\xC0\x80", kNoCodePoint, kNoCodePoint},
    {"overlong three bytes", "\xE0\x80\x80", kNoCodePoint, kNoCodePoint},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", kNoCodePoint, kNoCodePoint},
    {"a lead above F4", "\xF5\x80\x80\x80", kNoCodePoint, kNoCodePoint},
    {"a stray continuation byte", "\x80", kNoCodePoint, kNoCodePoint},
    {"a cut sequence", "\xE2\x94", kNoCodePoint, kNoCodePoint},
    {"a broken sequence", "\xE2\x41\x80", kNoCodePoint, kNoCodePoint},
};

TEST(ReadCodePoint, ReadsEachSequenceUnderEachRule) {
  for (const ReadCase& c : kReadCases) {
    for (const auto& [rule, expected] : {std::pair{Utf8Rule::kWellFormed, c.wellFormed},
                                        std::pair{Utf8Rule::kGeneralized, c.generalized}}) {
      const CodePoint code = ReadCodePoint(c.bytes, 0, rule);
      EXPECT_EQ(code.value, expected) << c.name;
      // A refused sequence takes up one byte only: the cut E2 94 gives length 1, so reading goes
      // on at 94.
      EXPECT_EQ(code.length, expected == kNoCodePoint ? 1 : c.bytes.size()) << c.name;
    }
    EXPECT_EQ(Utf8CharLength(c.bytes, 0), c.wellFormed == kNoCodePoint ? 1 : c.bytes.size()) << c.name;
    EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.wellFormed != kNoCodePoint) << c.name;
  }
}

TEST(IsWellFormedUtf8, ChecksPastLongAsciiRuns) {
  EXPECT_TRUE(IsWellFormedUtf8(""));
  EXPECT_TRUE(IsWellFormedUtf8("0123456789abcdef\xC3\xA9 and more ASCII"));
  EXPECT_FALSE(IsWellFormedUtf8("0123456789abcdef\xC3"));
}

// The ASCII runs are skipped in blocks of 32 and 8 bytes: a sequence at any offset, or cut short by the
// end of the text, is still seen.
TEST(IsWellFormedUtf8, SeesASequenceAtEveryOffset) {
  // At offset 31, C3 is the last byte of the first 32 and A9 the first of the next, so sequences
  // across a block edge are tried as well.
  for (std::size_t at = 0; at <= 70; ++at) {
    const std::string before(at, 'a');
    EXPECT_TRUE(IsWellFormedUtf8(before + "\xC3\xA9" + std::string(70 - at, 'b'))) << at;
    EXPECT_FALSE(IsWellFormedUtf8(before + "\xFF" + std::string(70 - at, 'b'))) << at;
    EXPECT_FALSE(IsWellFormedUtf8(before + "\xE2\x82")) << at;
  }
}

TEST(AppendUtf8, WritesTheShortestForm) {
  std::string out;
  // 0x7FF and 0xFFFF are the last values that fit in two and three bytes, 0x10000 the first that
  // needs four. All go into one string, so each call must append.
  for (const char32_t value : std::vector<char32_t>{0x41, 0x7FF, 0xFFFF, 0x10000, kOddByteBase + 0xFF}) {
    AppendUtf8(value, out);
  }
  EXPECT_EQ(out, "\x41\xDF\xBF\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x90\x83\xBF");
}

TEST(DecodeUtf16, PairsSurrogatesAndKeepsOrReplacesTheFaults) {
  // The `sv` suffix keeps the zero bytes, at which a plain literal would end. D83D DE00 joins to
  // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Kept, the odd byte 7F becomes 0x110000 + 0x7F, which
  // is F4 90 81 BF.
  const std::string_view le = "A\0\x3D\xD8\x00\xDE\x00\xD8Z\0\x7F"sv;  // A, U+1F600, lone D800, Z, odd byte
  EXPECT_EQ(DecodeUtf16(le, Endian::kLittle, Utf16Faults::kKeep),
            "A\xF0\x9F\x98\x80\xED\xA0\x80Z\xF4\x90\x81\xBF");
  EXPECT_EQ(DecodeUtf16(le, Endian::kLittle, Utf16Faults::kReplace),
            "A\xF0\x9F\x98\x80\xEF\xBF\xBDZ\xEF\xBF\xBD");
  // A low surrogate with no high one before it is a fault too.
  EXPECT_EQ(DecodeUtf16("\0A\xDC\x00"sv, Endian::kBig, Utf16Faults::kReplace), "A\xEF\xBF\xBD");
  EXPECT_EQ(DecodeUtf16("", Endian::kBig, Utf16Faults::kKeep), "");
}

TEST(EncodeUtf16, GivesBackWhatKeepingDecodedUnderTheGeneralizedRule) {
  const std::string_view units = "A\0\x3D\xD8\x00\xDE\x00\xD8\x00\xDCZ\0\x7F"sv;
  for (const Endian endian : {Endian::kLittle, Endian::kBig}) {
    std::string swapped(units);
    if (endian == Endian::kBig) {
      // The loop stops before the odd last byte, which belongs to no unit and keeps its place in
      // both byte orders.
      for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    }
    const std::string utf8 = DecodeUtf16(swapped, endian, Utf16Faults::kKeep);
    EXPECT_EQ(EncodeUtf16(utf8, endian, Utf8Rule::kGeneralized), swapped);
  }
}

TEST(EncodeUtf16, ReplacesEachByteThatStartsNoSequenceUnderTheRule) {
  // C0 and 80 are replaced one by one, each by U+FFFD. The literals are split before "b" because
  // it would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(EncodeUtf16("a\xC0\x80" "b", Endian::kLittle, Utf8Rule::kWellFormed),
            "a\0\xFD\xFF\xFD\xFF" "b\0"sv);
  // The same three bytes give three replacements under the strict rule but the single unit D800
  // under the generalized one.
  EXPECT_EQ(EncodeUtf16("\xED\xA0\x80", Endian::kBig, Utf8Rule::kWellFormed), "\xFF\xFD\xFF\xFD\xFF\xFD"sv);
  EXPECT_EQ(EncodeUtf16("\xED\xA0\x80", Endian::kBig, Utf8Rule::kGeneralized), "\xD8\x00"sv);
}

}  // namespace
}  // namespace declank::text
