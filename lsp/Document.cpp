#include "lsp/Document.h"

#include <algorithm>
#include <cstring>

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

std::string_view Document::Text() const {
  MoveGap(Length());
  return std::string_view(text_).substr(0, gapStart_);
}

void Document::ReplaceAll(std::string text) {
  text_ = std::move(text);
  gapStart_ = gapEnd_ = text_.size();
  starts_.clear();
  startsGap_ = startsGapEnd_ = 0;
  IndexLineStarts(0, Length());
}

void Document::MoveGap(std::size_t offset) const {
  if (offset < gapStart_) {
    const std::size_t moved = gapStart_ - offset;
    std::memmove(text_.data() + gapEnd_ - moved, text_.data() + offset, moved);
    gapStart_ -= moved;
    gapEnd_ -= moved;
  } else if (offset > gapStart_) {
    const std::size_t moved = offset - gapStart_;
    std::memmove(text_.data() + gapStart_, text_.data() + gapEnd_, moved);
    gapStart_ += moved;
    gapEnd_ += moved;
  }
}

std::size_t Document::LineStart(std::size_t line) const {
  if (line == 0) return 0;
  const std::size_t index = line - 1;
  if (index < startsGap_) return starts_[index];
  return Length() - starts_[index + startsGapEnd_ - startsGap_];
}

// Entries that cross the gap change between the two ways of counting.
void Document::MoveStartsGap(std::size_t index) {
  const std::size_t length = Length();
  while (startsGap_ > index) starts_[--startsGapEnd_] = length - starts_[--startsGap_];
  while (startsGap_ < index) starts_[startsGap_++] = length - starts_[startsGapEnd_++];
}

// Drops the entries after the gap whose line starts at or before `last`.
void Document::RemoveStartsUpTo(std::size_t last) {
  const std::size_t length = Length();
  while (startsGapEnd_ < starts_.size() && length - starts_[startsGapEnd_] <= last) ++startsGapEnd_;
}

void Document::InsertStart(std::size_t offset) {
  if (startsGap_ == startsGapEnd_) {
    // The gap is full: the entries after it move up into a larger vector, as a vector's growth would.
    const std::size_t tail = starts_.size() - startsGapEnd_;
    const std::size_t room = starts_.size() / 2 + 16;
    starts_.resize(starts_.size() + room);
    std::copy_backward(starts_.begin() + static_cast<std::ptrdiff_t>(startsGapEnd_),
                       starts_.begin() + static_cast<std::ptrdiff_t>(startsGapEnd_ + tail), starts_.end());
    startsGapEnd_ += room;
  }
  starts_[startsGap_++] = offset;
}

// Adds, at the gap, the line starts that the breaks in [from, to) give, in order. A CR right before `to`
// is a lone CR only when no LF follows it.
void Document::IndexLineStarts(std::size_t from, std::size_t to) {
  const std::size_t length = Length();
  for (std::size_t at = from; at < to; ++at) {
    const char c = At(at);
    if (c == '\n' || (c == '\r' && (at + 1 >= length || At(at + 1) != '\n'))) InsertStart(at + 1);
  }
}

std::size_t Document::OffsetOf(const Position& position) const {
  if (position.line >= LineCount()) return Length();
  const std::size_t start = LineStart(position.line);
  std::size_t end = position.line + 1 < LineCount() ? LineStart(position.line + 1) : Length();
  while (end > start && (At(end - 1) == '\n' || At(end - 1) == '\r')) --end;
  // The line's bytes lie on one side of the gap once it is moved out of them.
  if (gapStart_ > start && gapStart_ < end) MoveGap(start);
  const char* const bytes = text_.data() + (start < gapStart_ ? start : start + gapEnd_ - gapStart_);
  return start + Utf8Offset(std::string_view(bytes, end - start), position.character);
}

void Document::Replace(const Range& range, std::string_view text) {
  const std::size_t start = OffsetOf(range.start);
  const std::size_t end = std::max(start, OffsetOf(range.end));
  // The lines that start within the replaced bytes, or right after them (a CR LF may be split or joined
  // at either edge), are found again from the new text.
  std::size_t line = std::min(range.start.line, LineCount() - 1);
  while (line > 0 && LineStart(line) >= start) --line;
  MoveStartsGap(line);
  RemoveStartsUpTo(end + 1);
  MoveGap(start);
  gapEnd_ += end - start;
  if (gapEnd_ - gapStart_ < text.size()) {
    const std::size_t tail = text_.size() - gapEnd_;
    const std::size_t room = text.size() + text_.size() / 2 + 64;
    text_.resize(gapStart_ + room + tail);
    std::memmove(text_.data() + gapStart_ + room, text_.data() + gapEnd_, tail);
    gapEnd_ = gapStart_ + room;
  }
  std::memcpy(text_.data() + gapStart_, text.data(), text.size());
  gapStart_ += text.size();
  IndexLineStarts(start > 0 ? start - 1 : 0, std::min(Length(), start + text.size() + 1));
}

}  // namespace declank::lsp
