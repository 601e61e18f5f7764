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

// An open document's text, kept so that an edit costs time in proportion to its size and to how far it
// lies from the one before, not to the length of the document: the text is a gap buffer whose gap
// follows the edits, and the starts of its lines are kept beside it, those after the edit counted from
// the text's end, so that an edit changes no entry but its own lines'.
class Document {
 public:
  explicit Document(std::string text) { ReplaceAll(std::move(text)); }

  // The whole text; the gap moves to the end for it, so a formatting request costs one pass.
  std::string_view Text() const;
  void ReplaceAll(std::string text);
  // An incremental change. Positions past a line's end or the text's end are taken as those ends, and
  // an end before the start as the start, as clients disagree on such edges.
  void Replace(const Range& range, std::string_view text);

 private:
  std::size_t Length() const { return text_.size() - (gapEnd_ - gapStart_); }
  char At(std::size_t offset) const {
    return text_[offset < gapStart_ ? offset : offset + gapEnd_ - gapStart_];
  }
  void MoveGap(std::size_t offset) const;
  std::size_t LineCount() const { return 1 + starts_.size() - (startsGapEnd_ - startsGap_); }
  // Where line `line` (< LineCount()) starts.
  std::size_t LineStart(std::size_t line) const;
  std::size_t OffsetOf(const Position& position) const;
  void MoveStartsGap(std::size_t index);
  void RemoveStartsUpTo(std::size_t last);
  void InsertStart(std::size_t offset);
  void IndexLineStarts(std::size_t from, std::size_t to);

  // The text with a gap [gapStart_, gapEnd_) at the last edit; mutable because reading the whole text
  // moves the gap, which changes nothing that can be seen.
  mutable std::string text_;
  mutable std::size_t gapStart_ = 0;
  mutable std::size_t gapEnd_ = 0;
  // The start of each line after the first: entries before startsGap_ as offsets from the text's start,
  // those from startsGapEnd_ on as distances from its end.
  std::vector<std::size_t> starts_;
  std::size_t startsGap_ = 0;
  std::size_t startsGapEnd_ = 0;
};

}  // namespace declank::lsp
