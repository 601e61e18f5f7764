// UTF-8 and UTF-16 for every part of the tool: reading a code point under a stated rule, writing one,
// and converting between UTF-16 and UTF-8.
//
// The command line keeps every byte of a file, so its UTF-16 decoder writes a lone surrogate as its own
// value and an odd last byte as kOddByteBase plus the byte, both in the shortest UTF-8 form; only the
// generalized rule reads those back. Everything else holds to Unicode's well-formed rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace declank::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
// The value that stands for an odd last byte of UTF-16 is this plus the byte.
inline constexpr char32_t kOddByteBase = 0x110000;
// What ReadCodePoint gives for a byte that starts no sequence.
inline constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

enum class Utf8Rule : std::uint8_t {
  // Unicode's well-formed sequences: the shortest form, no surrogate, nothing above U+10FFFF.
  kWellFormed,
  // The shortest form of any value up to kOddByteBase + 0xFF, surrogates included.
  kGeneralized,
};

struct CodePoint {
  char32_t value;      // kNoCodePoint for a byte that starts no sequence under the rule
  std::size_t length;  // 1 for such a byte, so that it is a character of its own
};

// The sequence at `pos` (< text.size()) under `rule`.
CodePoint ReadCodePoint(std::string_view text, std::size_t pos, Utf8Rule rule);

// Bytes of the well-formed character at `pos` (< text.size()); 1 for a byte that starts none.
inline std::size_t Utf8CharLength(std::string_view text, std::size_t pos) {
  return static_cast<unsigned char>(text[pos]) < 0x80
             ? 1
             : ReadCodePoint(text, pos, Utf8Rule::kWellFormed).length;
}

// Every byte belongs to a well-formed sequence.
bool IsWellFormedUtf8(std::string_view text);

// Appends `value` (at most kOddByteBase + 0xFF) in the shortest UTF-8 form.
void AppendUtf8(char32_t value, std::string& out);

enum class Endian : std::uint8_t { kLittle, kBig };

// What the UTF-16 decoder makes of a lone surrogate and of an odd last byte.
enum class Utf16Faults : std::uint8_t {
  kKeep,  // the surrogate's value, kOddByteBase plus the byte: EncodeUtf16 under kGeneralized restores them
  kReplace,  // U+FFFD
};

// UTF-16 code units (no byte-order mark is skipped) as UTF-8.
std::string DecodeUtf16(std::string_view units, Endian endian, Utf16Faults faults);

// UTF-8 as UTF-16 code units. A byte that starts no sequence under `rule` becomes U+FFFD; under
// kGeneralized a surrogate is written as its unit and an odd-byte value as its byte.
std::string EncodeUtf16(std::string_view text, Endian endian, Utf8Rule rule);

}  // namespace declank::text
