/*
 * Converts between UTF-16 bytes of either endianness and UTF-8, and checks UTF-8. The decoder
 * writes through AppendUtf8; the encoder and the check read through ReadCodePoint. Faults in
 * UTF-16, a lone surrogate or an odd last byte, can be kept as values of their own, which
 * EncodeUtf16 turns back into the same bytes when its rule lets them through.
 */
#include "text/Unicode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>

namespace declank::text {
namespace {

constexpr char32_t kGeneralizedLimit = kOddByteBase + 0xFF;

bool IsSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Needs eight readable bytes. The memcpy allows any alignment, and the mask tests the high bit of
// each byte, so the machine's byte order does not matter.
bool AllAscii(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

// The position of the first byte at or after `pos` that is not ASCII, or the text's size: 32 bytes at a
// time with SSE2, the high bits of two 16-byte loads giving the byte at once; then 8 at a time, then
// one by one.
std::size_t AsciiRunFrom(std::string_view text, std::size_t pos) {
  const char* const data = text.data();
  const std::size_t size = text.size();
#if defined(__SSE2__)
  // `pos` must not be past the size, or the unsigned difference wraps round.
  for (; size - pos >= 32; pos += 32) {
    const auto low = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos))));
    const auto high = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + 16))));
    // Bit n stands for byte pos + n: a byte at offset 19 sets bit 3 of `high`, which the shift
    // moves to bit 19.
    if (const std::uint32_t mask = low | (high << 16); mask != 0) return pos + std::countr_zero(mask);
  }
#endif
  while (size - pos >= 8 && AllAscii(data + pos)) pos += 8;
  while (pos < size && static_cast<unsigned char>(data[pos]) < 0x80) ++pos;
  return pos;
}

char16_t UnitAt(std::string_view bytes, std::size_t pos, Endian endian) {
  const auto first = static_cast<unsigned char>(bytes[pos]);
  const auto second = static_cast<unsigned char>(bytes[pos + 1]);
  return static_cast<char16_t>(endian == Endian::kBig ? (first << 8) | second : (second << 8) | first);
}

void AppendUnit(char16_t unit, Endian endian, std::string& out) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  if (endian == Endian::kBig) {
    out.push_back(high);
    out.push_back(low);
  } else {
    out.push_back(low);
    out.push_back(high);
  }
}

}  // namespace

// Needs pos < text.size(). Each failure has length 1, so a caller that skips it goes on at the
// very next byte.
CodePoint ReadCodePoint(std::string_view text, std::size_t pos, Utf8Rule rule) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return {kNoCodePoint, 1};
  }
  if (text.size() - pos < length) return {kNoCodePoint, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {kNoCodePoint, 1};
    // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  const bool wellFormed = value <= 0x10FFFF && !IsSurrogate(value);
  // The minimum turns away overlong forms: E0 80 80 gives 0, below 0x800.
  if (value < minimum || value > kGeneralizedLimit || (rule == Utf8Rule::kWellFormed && !wellFormed)) {
    return {kNoCodePoint, 1};
  }
  return {value, length};
}

bool IsWellFormedUtf8(std::string_view text) {
  std::size_t pos = 0;
  while ((pos = AsciiRunFrom(text, pos)) < text.size()) {
    const CodePoint code = ReadCodePoint(text, pos, Utf8Rule::kWellFormed);
    if (code.value == kNoCodePoint) return false;
    pos += code.length;
  }
  return true;
}

// Checks nothing: a surrogate is written as three bytes like its neighbours, which DecodeUtf16
// relies on to keep one.
void AppendUtf8(char32_t value, std::string& out) {
  if (value < 0x80) {
    out.push_back(static_cast<char>(value));
  } else if (value < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (value >> 6)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else if (value < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (value >> 12)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (value >> 18)));
    out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
  }
}

std::string DecodeUtf16(std::string_view units, Endian endian, Utf16Faults faults) {
  const bool keep = faults == Utf16Faults::kKeep;
  std::string out;
  out.reserve(units.size() / 2 + 4);
  std::size_t pos = 0;
  while (pos + 1 < units.size()) {
    const char16_t unit = UnitAt(units, pos, endian);
    pos += 2;
    // A high surrogate without a low one after it falls through alone; the unit that follows is
    // read on its own turn.
    if (IsHighSurrogate(unit) && pos + 1 < units.size()) {
      const char16_t next = UnitAt(units, pos, endian);
      if (IsLowSurrogate(next)) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        AppendUtf8(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (next - 0xDC00), out);
        pos += 2;
        continue;
      }
    }
    AppendUtf8(keep || !IsSurrogate(unit) ? char32_t{unit} : kReplacementCharacter, out);
  }
  // The loop takes two bytes at a time, so at most one is left.
  if (pos < units.size()) {
    AppendUtf8(keep ? kOddByteBase + static_cast<unsigned char>(units[pos]) : kReplacementCharacter, out);
  }
  return out;
}

std::string EncodeUtf16(std::string_view text, Endian endian, Utf8Rule rule) {
  std::string out;
  // Enough for any input: an ASCII or faulty byte becomes two bytes, and longer sequences grow by
  // less.
  out.reserve(text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [value, length] = ReadCodePoint(text, pos, rule);
    pos += length;
    if (value == kNoCodePoint) {
      AppendUnit(static_cast<char16_t>(kReplacementCharacter), endian, out);
    } else if (value >= kOddByteBase) {
      out.push_back(static_cast<char>(value - kOddByteBase));
    } else if (value >= 0x10000) {
      // For 0x1F600 the offset is 0xF600: its upper bits 0x3D give D83D, its lower ten 0x200 give
      // DE00.
      AppendUnit(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)), endian, out);
      AppendUnit(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)), endian, out);
    } else {
      AppendUnit(static_cast<char16_t>(value), endian, out);
    }
  }
  return out;
}

}  // namespace declank::text
