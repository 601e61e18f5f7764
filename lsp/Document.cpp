#include "lsp/Document.h"

#include <algorithm>

#include "text/Unicode.h"

namespace declank::lsp {
namespace {

struct Utf8Character {
  std::size_t bytes;
  std::size_t units;
};

// The character at the start of `text` (not empty): its byte length and its UTF-16 code units. A byte
// that starts no well-formed sequence counts as one unit, as in the tidy layout's columns.
Utf8Character CharacterAt(std::string_view text) {
  const std::size_t bytes = text::Utf8CharLength(text, 0);
  return {bytes, bytes == 4 ? 2u : 1u};
}

std::size_t BreakLength(std::string_view text, std::size_t at) {
  if (text[at] == '\n') return 1;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

}  // namespace

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find_first_of("\r\n", start);
    if (at == std::string_view::npos) break;
    const std::size_t length = BreakLength(text, at);
    lines.push_back({text.substr(start, at - start), text.substr(at, length)});
    start = at + length;
  }
  lines.push_back({text.substr(start), {}});
  return lines;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  while (!text.empty()) {
    const Utf8Character c = CharacterAt(text);
    units += c.units;
    text.remove_prefix(c.bytes);
  }
  return units;
}

std::size_t Utf8Offset(std::string_view line, std::size_t units) {
  std::size_t offset = 0;
  while (offset < line.size()) {
    const Utf8Character c = CharacterAt(line.substr(offset));
    if (c.units > units) break;
    units -= c.units;
    offset += c.bytes;
  }
  return offset;
}

std::size_t Document::OffsetOf(const Position& position) const {
  const std::string_view text = text_;
  std::size_t start = 0;
  for (std::size_t line = 0; line < position.line; ++line) {
    const std::size_t at = text.find_first_of("\r\n", start);
    if (at == std::string_view::npos) return text.size();
    start = at + BreakLength(text, at);
  }
  const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
  return start + Utf8Offset(text.substr(start, end - start), position.character);
}

void Document::Replace(const Range& range, std::string_view text) {
  const std::size_t start = OffsetOf(range.start);
  const std::size_t end = std::max(start, OffsetOf(range.end));
  text_.replace(start, end - start, text);
}

}  // namespace declank::lsp
