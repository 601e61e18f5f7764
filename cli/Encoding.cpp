#include "cli/Encoding.h"

#include <cstdint>
#include <cstring>

namespace declank::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// The code point that stands for an odd trailing byte of a UTF-16 file is this plus the byte.
constexpr char32_t kOddByteBase = 0x110000;
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kInvalid = 0xFFFFFFFF;

struct CodePoint {
  char32_t value;  // kInvalid for a byte that starts no sequence
  std::size_t length;
};

// Reads one sequence at `pos` (pos < text.size()). Surrogates and the odd-byte code points are accepted,
// so this reads everything the decoders write; overlong forms and stray bytes are invalid, one byte each.
CodePoint NextCodePoint(std::string_view text, std::size_t pos) {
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
    return {kInvalid, 1};
  }
  if (text.size() - pos < length) return {kInvalid, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return {kInvalid, 1};
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > kOddByteBase + 0xFF) return {kInvalid, 1};
  return {value, length};
}

bool IsSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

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

char16_t UnitAt(std::string_view bytes, std::size_t pos, bool bigEndian) {
  const auto first = static_cast<unsigned char>(bytes[pos]);
  const auto second = static_cast<unsigned char>(bytes[pos + 1]);
  return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

void AppendUnit(char16_t unit, bool bigEndian, std::string& out) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  if (bigEndian) {
    out.push_back(high);
    out.push_back(low);
  } else {
    out.push_back(low);
    out.push_back(high);
  }
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 2 + 4);
  std::size_t pos = kUtf16LEMark.size();
  while (pos + 1 < bytes.size()) {
    const char16_t unit = UnitAt(bytes, pos, bigEndian);
    pos += 2;
    if (unit >= 0xD800 && unit <= 0xDBFF && pos + 1 < bytes.size()) {
      const char16_t next = UnitAt(bytes, pos, bigEndian);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (next - 0xDC00), out);
        pos += 2;
        continue;
      }
    }
    AppendUtf8(unit, out);
  }
  if (pos < bytes.size()) AppendUtf8(kOddByteBase + static_cast<unsigned char>(bytes[pos]), out);
  return out;
}

std::string EncodeUtf16(std::string_view text, bool bigEndian) {
  std::string out(bigEndian ? kUtf16BEMark : kUtf16LEMark);
  out.reserve(out.size() + text.size() * 2);
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [value, length] = NextCodePoint(text, pos);
    pos += length;
    if (value == kInvalid) {
      AppendUnit(static_cast<char16_t>(kReplacement), bigEndian, out);
    } else if (value >= kOddByteBase) {
      out.push_back(static_cast<char>(value - kOddByteBase));
    } else if (value >= 0x10000) {
      AppendUnit(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)), bigEndian, out);
      AppendUnit(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)), bigEndian, out);
    } else {
      AppendUnit(static_cast<char16_t>(value), bigEndian, out);
    }
  }
  return out;
}

std::string DecodeEightBit(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char byte : bytes) AppendUtf8(static_cast<unsigned char>(byte), out);
  return out;
}

std::string EncodeEightBit(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [value, length] = NextCodePoint(text, pos);
    pos += length;
    out.push_back(value <= 0xFF ? static_cast<char>(value) : '?');
  }
  return out;
}

bool AllAscii(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes.size() - pos >= 8 && AllAscii(bytes.data() + pos)) {
      pos += 8;
      continue;
    }
    const auto [value, length] = NextCodePoint(bytes, pos);
    if (value == kInvalid || IsSurrogate(value) || value > 0x10FFFF) return false;
    pos += length;
  }
  return true;
}

TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return TextEncoding::Utf8WithMark;
  if (bytes.starts_with(kUtf16LEMark)) return TextEncoding::Utf16LE;
  if (bytes.starts_with(kUtf16BEMark)) return TextEncoding::Utf16BE;
  return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::EightBit;
}

std::string_view MarkOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8WithMark: return kUtf8Mark;
    case TextEncoding::Utf16LE: return kUtf16LEMark;
    case TextEncoding::Utf16BE: return kUtf16BEMark;
    case TextEncoding::Utf8:
    case TextEncoding::EightBit: break;
  }
  return {};
}

bool IsUtf8Form(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithMark;
}

std::string_view Utf8Body(std::string_view bytes, TextEncoding encoding) {
  return bytes.substr(MarkOf(encoding).size());
}

std::string DecodeToUtf8(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16LE: return DecodeUtf16(bytes, false);
    case TextEncoding::Utf16BE: return DecodeUtf16(bytes, true);
    case TextEncoding::EightBit: return DecodeEightBit(bytes);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark: break;
  }
  return std::string(Utf8Body(bytes, encoding));
}

std::string EncodeFromUtf8(std::string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf16LE: return EncodeUtf16(text, false);
    case TextEncoding::Utf16BE: return EncodeUtf16(text, true);
    case TextEncoding::EightBit: return EncodeEightBit(text);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithMark: break;
  }
  std::string out(MarkOf(encoding));
  out.append(text);
  return out;
}

}  // namespace declank::cli
