// The encoding layer: every detection case, what decoding makes of each form, and exact round trips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Encoding.h"

namespace declank::cli {
namespace {

using namespace std::string_literals;

// The bytes are a std::string because UTF-16 input contains NULs. Such literals need the s suffix;
// without it the text would end at the first NUL.
struct DetectionCase {
  std::string name;
  std::string bytes;
  TextEncoding expected;
};

TEST(CliEncoding, Detection) {
  // A mark decides by itself, even with an invalid byte after it. Without one, the whole input
  // must be valid UTF-8 or it counts as 8-bit: the FF after 1000 letters is enough. C0 AF is an
  // overlong form, ED A0 80 encodes the surrogate U+D800, and F4 90 80 80 would be U+110000.
  const std::vector<DetectionCase> cases = {
      {"empty", "", TextEncoding::Utf8},
      {"ascii", "  ld a,b\r\n", TextEncoding::Utf8},
      {"utf8", "; \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", TextEncoding::Utf8},
      {"utf8 mark", "\xEF\xBB\xBF  ld a,b", TextEncoding::Utf8WithMark},
      {"utf8 mark, invalid after", "\xEF\xBB\xBF\xFF", TextEncoding::Utf8WithMark},
      {"utf16le mark", "\xFF\xFEl\0d\0"s, TextEncoding::Utf16LE},
      {"utf16le mark only", "\xFF\xFE", TextEncoding::Utf16LE},
      {"utf16be mark", "\xFE\xFF\0l\0d"s, TextEncoding::Utf16BE},
      {"latin-1", "; \xE4\xF6\xFC", TextEncoding::EightBit},
      {"stray continuation", "\x81", TextEncoding::EightBit},
      {"truncated sequence", "ab\xE2\x82", TextEncoding::EightBit},
      {"overlong", "\xC0\xAF", TextEncoding::EightBit},
      {"surrogate in utf8", "\xED\xA0\x80", TextEncoding::EightBit},
      {"above U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::EightBit},
      {"invalid after a long ascii run", std::string(1000, 'a') + "\xFF", TextEncoding::EightBit},
      {"lone FF", "\xFF", TextEncoding::EightBit},
  };
  for (const DetectionCase& c : cases) EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.name;
}

struct DecodeCase {
  std::string name;
  std::string bytes;
  TextEncoding encoding;
  std::string text;
};

TEST(CliEncoding, DecodingAndRoundTrips) {
  // D83D DE00 joins to 10000 + (3D << 10) + 200 = U+1F600. A surrogate without its partner keeps
  // its value as three bytes, D83D as ED A0 BD. An odd last byte b becomes U+110000 + b, so 41
  // gives F4 90 81 81; no real character lies there, so encoding can tell it apart. Literals are
  // split where a letter such as "a" would otherwise be read as part of the hex escape before it.
  const std::vector<DecodeCase> cases = {
      {"utf8 is the bytes", "ld \xC3\xA4", TextEncoding::Utf8, "ld \xC3\xA4"},
      {"utf8 less its mark", "\xEF\xBB\xBFld", TextEncoding::Utf8WithMark, "ld"},
      {"utf16le", "\xFF\xFE" "l\0d\0\r\0\n\0\xE4\0\xAC\x20"s, TextEncoding::Utf16LE, "ld\r\n\xC3\xA4\xE2\x82\xAC"},
      {"utf16be", "\xFE\xFF\0l\0d"s, TextEncoding::Utf16BE, "ld"},
      {"utf16 pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, TextEncoding::Utf16LE, "\xF0\x9F\x98\x80"},
      {"utf16 lone high", "\xFF\xFE\x3D\xD8" "a\0"s, TextEncoding::Utf16LE, "\xED\xA0\xBD" "a"},
      {"utf16 lone low", "\xFF\xFE\x00\xDE"s, TextEncoding::Utf16LE, "\xED\xB8\x80"},
      {"utf16 high at the end", "\xFE\xFF\xD8\x3D"s, TextEncoding::Utf16BE, "\xED\xA0\xBD"},
      {"utf16 low then high", "\xFF\xFE\x00\xDE\x3D\xD8"s, TextEncoding::Utf16LE, "\xED\xB8\x80\xED\xA0\xBD"},
      {"utf16 odd byte", "\xFF\xFE" "a\0\x41"s, TextEncoding::Utf16LE, "a\xF4\x90\x81\x81"},
      {"utf16 mark and odd byte", "\xFE\xFF\xFF"s, TextEncoding::Utf16BE, "\xF4\x90\x83\xBF"},
      {"utf16 NUL", "\xFF\xFE\0\0"s, TextEncoding::Utf16LE, "\0"s},
      {"8-bit", "a\xE4\x81\xFF\0"s, TextEncoding::EightBit, "a\xC3\xA4\xC2\x81\xC3\xBF\0"s},
  };
  for (const DecodeCase& c : cases) {
    ASSERT_EQ(DetectEncoding(c.bytes), c.encoding) << c.name;
    EXPECT_EQ(DecodeToUtf8(c.bytes, c.encoding), c.text) << c.name;
    EXPECT_EQ(EncodeFromUtf8(c.text, c.encoding), c.bytes) << c.name;
    // Utf8Body is checked just for the two UTF-8 forms, where the text is the input's own bytes
    // less the mark.
    if (IsUtf8Form(c.encoding)) {
      EXPECT_EQ(Utf8Body(c.bytes, c.encoding), c.text) << c.name;
    }
  }
}

TEST(CliEncoding, EveryShortInputRoundTrips) {
  // All inputs of up to two bytes behind each mark, and all of up to three bytes with no mark.
  const std::vector<std::string> marks = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  for (const std::string& mark : marks) {
    // Three free bytes make 2^24, about 16.8 million inputs; behind a mark two bytes are enough to
    // reach a whole UTF-16 unit and an odd byte.
    for (int length = 0; length <= (mark.empty() ? 3 : 2); ++length) {
      const long count = 1L << (8 * length);
      for (long value = 0; value < count; ++value) {
        std::string bytes = mark;
        // Byte i of the counter becomes byte i of the input, lowest first: value 0x0241 with
        // length 2 gives 41 02. Counting up to 256^length therefore meets each combination once.
        for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
        // Detected afresh, not taken from the mark: unmarked inputs of two or three bytes include
        // the marks themselves.
        const TextEncoding encoding = DetectEncoding(bytes);
        ASSERT_EQ(EncodeFromUtf8(DecodeToUtf8(bytes, encoding), encoding), bytes);
      }
    }
  }
}

// An invalid byte becomes U+FFFD in UTF-16, written FD FF in little-endian order. A character
// above U+00FF, such as the euro sign, becomes "?" in 8-bit text. UTF-8 output is not checked, so
// FF passes through. The mark is added by encoding and is not part of the text.
TEST(CliEncoding, TextThatDecodingNeverYieldsHasADefinedForm) {
  EXPECT_EQ(EncodeFromUtf8("a\xFF", TextEncoding::Utf16LE), "\xFF\xFE" "a\0\xFD\xFF"s);
  EXPECT_EQ(EncodeFromUtf8("a\xE2\x82\xAC", TextEncoding::EightBit), "a?");
  EXPECT_EQ(EncodeFromUtf8("a\xFF", TextEncoding::Utf8WithMark), "\xEF\xBB\xBF" "a\xFF");
  EXPECT_EQ(EncodeFromUtf8("a", TextEncoding::Utf16BE), "\xFE\xFF\0a"s);
}

}  // namespace
}  // namespace declank::cli
