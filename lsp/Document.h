// An open document: its text, the lines the protocol sees in it, and positions in UTF-16 code units
// (the protocol's default) mapped onto the UTF-8 bytes the text is kept in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace declank::lsp {

struct Position {
  std::size_t line = 0;
  std::size_t character = 0;  // UTF-16 code units from the start of the line
};

struct Range {
  Position start;
  Position end;
};

// A line's text and the break that ends it (CR LF, LF or a lone CR; empty for the last line).
struct TextLine {
  std::string_view content;
  std::string_view lineBreak;
};

// Every line of a text, the protocol's way: N breaks make N + 1 lines, the last one possibly empty.
std::vector<TextLine> SplitLines(std::string_view text);

// UTF-16 code units of a UTF-8 text; a byte that starts no valid sequence counts as one unit.
std::size_t Utf16Length(std::string_view text);

// Bytes of `line` that the first `units` UTF-16 code units take, never ending inside a character:
// a position in the middle of a surrogate pair or past the end falls back to the nearest boundary
// before it.
std::size_t Utf8Offset(std::string_view line, std::size_t units);

class Document {
 public:
  explicit Document(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  void ReplaceAll(std::string text) { text_ = std::move(text); }
  // An incremental change. Positions past a line's end or the text's end are taken as those ends, and
  // an end before the start as the start, as clients disagree on such edges.
  void Replace(const Range& range, std::string_view text);

 private:
  std::size_t OffsetOf(const Position& position) const;

  std::string text_;
};

}  // namespace declank::lsp
