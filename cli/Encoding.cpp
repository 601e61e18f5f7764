/*
 * Detects an input's encoding and converts between its bytes and UTF-8 text. A mark decides first,
 * then UTF-8 validity, and 8-bit is the fallback. The detected encoding has to accompany the text,
 * since the decoded form no longer shows which mark or byte form to restore. Decoding and encoding
 * mirror each other case by case, so a change to one side needs its counterpart in the other.
 */
#include "cli/Encoding.h"

#include "text/Unicode.h"

namespace declank::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// The units after the mark; a lone surrogate and an odd last byte are kept, so that encoding gives back
// the very same bytes.
std::string DecodeUtf16(std::string_view bytes, text::Endian endian) {
  // One mark's size serves both byte orders, as each mark is two bytes. The input must really open
  // with a mark: substr throws on fewer than two bytes.
  return text::DecodeUtf16(bytes.substr(kUtf16LEMark.size()), endian, text::Utf16Faults::kKeep);
}

// The generalized rule is the counterpart of kKeep above: it accepts the surrogate and
// beyond-Unicode sequences that decoding may have produced.
std::string EncodeUtf16(std::string_view utf8, std::string_view mark, text::Endian endian) {
  std::string out(mark);
  out.append(text::EncodeUtf16(utf8, endian, text::Utf8Rule::kGeneralized));
  return out;
}

std::string DecodeEightBit(std::string_view bytes) {
  std::string out;
  // Bytes from 0x80 up take two bytes in UTF-8, so this is enough while at most a quarter of them
  // are high; beyond that the string grows.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char byte : bytes) text::AppendUtf8(static_cast<unsigned char>(byte), out);
  return out;
}

std::string EncodeEightBit(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto [value, length] = text::ReadCodePoint(utf8, pos, text::Utf8Rule::kGeneralized);
    pos += length;
    // Byte E9 was decoded to C3 A9, reads back here as U+00E9 and leaves as E9 again. U+20AC is
    // above 0xFF and becomes a question mark.
    out.push_back(value <= 0xFF ? static_cast<char>(value) : '?');
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) { return text::IsWellFormedUtf8(bytes); }

// No mark is a prefix of another, so the order of these tests does not affect the answer.
std::optional<TextEncoding> MarkedEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return TextEncoding::Utf8WithMark;
  if (bytes.starts_with(kUtf16LEMark)) return TextEncoding::Utf16LE;
  if (bytes.starts_with(kUtf16BEMark)) return TextEncoding::Utf16BE;
  return std::nullopt;
}

// The mark is tested first because a marked UTF-8 file is also valid UTF-8, and would otherwise be
// taken for the unmarked form with its mark left in the text.
TextEncoding DetectEncoding(std::string_view bytes) {
  if (const std::optional<TextEncoding> marked = MarkedEncoding(bytes)) return *marked;
  return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::EightBit;
}

std::string_view MarkOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8WithMark:
      return kUtf8Mark;
    case TextEncoding::Utf16LE:
      return kUtf16LEMark;
    case TextEncoding::Utf16BE:
      return kUtf16BEMark;
    case TextEncoding::Utf8:
    case TextEncoding::EightBit:
      break;
  }
  return {};
}

bool IsUtf8Form(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithMark;
}

// Drops as many bytes as the mark is long without comparing them, so the encoding must be the one
// detected for these bytes. The view is valid only as long as the bytes are.
std::string_view Utf8Body(std::string_view bytes, TextEncoding encoding) {
  return bytes.substr(MarkOf(encoding).size());
}

std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16LE:
      return DecodeUtf16(bytes, text::Endian::kLittle);
    case TextEncoding::Utf16BE:
      return DecodeUtf16(bytes, text::Endian::kBig);
    case TextEncoding::EightBit:
      return DecodeEightBit(bytes);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark:
      break;
  }
  return std::string(Utf8Body(bytes, encoding));
}

std::string EncodeFromUtf8(std::string_view utf8, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16LE:
      return EncodeUtf16(utf8, kUtf16LEMark, text::Endian::kLittle);
    case TextEncoding::Utf16BE:
      return EncodeUtf16(utf8, kUtf16BEMark, text::Endian::kBig);
    case TextEncoding::EightBit:
      return EncodeEightBit(utf8);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark:
      break;
  }
  // For plain Utf8 the mark is empty and the output equals the text.
  std::string out(MarkOf(encoding));
  out.append(utf8);
  return out;
}

}  // namespace declank::cli
