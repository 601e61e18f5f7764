/*
 * Makes outside text fit for one line of terminal output. EscapeControls and DisplayName share one
 * test and one escape writer, so they agree on which bytes are controls; Shortened cuts and
 * escapes nothing.
 */
#include "text/Display.h"

#include <algorithm>

namespace declank::text {
namespace {

bool IsControl(char c) {
  // Through unsigned char, since a signed char would put the bytes of a UTF-8 sequence below 0x20.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

void AppendEscape(char c, std::string& out) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  if (c == '\n') {
    out += "\\n";
  } else if (c == '\t') {
    out += "\\t";
  } else if (c == '\r') {
    out += "\\r";
  } else {
    out.append("\\x").push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
  }
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    if (IsControl(c)) {
      AppendEscape(c, line);
    } else {
      line.push_back(c);
    }
  }
  return line;
}

std::string DisplayName(std::string_view name) {
  if (std::none_of(name.begin(), name.end(), IsControl)) return std::string(name);
  std::string quoted(1, '"');
  for (const char c : name) {
    if (IsControl(c)) {
      AppendEscape(c, quoted);
    } else {
      if (c == '"' || c == '\\') quoted.push_back('\\');
      quoted.push_back(c);
    }
  }
  quoted.push_back('"');
  return quoted;
}

std::string Shortened(std::string_view value) {
  if (value.size() <= kMaxEchoed) return std::string(value);
  // value[200] exists here. A three-byte character starting at 199 has a continuation byte at 200,
  // so the cut steps back to 199.
  std::size_t cut = kMaxEchoed;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return std::string(value.substr(0, cut)) + "...";
}

}  // namespace declank::text
