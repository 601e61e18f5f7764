// Which input lines a conversion rewrites; every other line comes through byte for byte. The source
// protects lines with comments: from the line after "declank: off" up to the next "declank: on", and
// the whole text for a "declank: skip-file" in its first 20 lines. A caller may also choose lines (the
// command line's --lines and --changed); the protected ones stay out of that choice too.
//
// The conversion still converts every line and keeps the input's own text where a line is not chosen,
// so the tidy layout's levels count the block keywords of every line, and the lines after a protected
// one keep their place.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "lexer/LineSource.h"

namespace declank {

// Lines [first, end), 0-based.
struct LineRange {
  std::int32_t first = 0;
  std::int32_t end = std::numeric_limits<std::int32_t>::max();

  bool operator==(const LineRange&) const = default;
};

class LineSelection {
 public:
  // Every line.
  LineSelection() = default;
  // The lines of `ranges`, which may overlap and come in any order.
  static LineSelection Only(std::vector<LineRange> ranges);

  bool IsAll() const { return ranges_.size() == 1 && ranges_.front() == LineRange{}; }
  bool Contains(std::int32_t line) const;
  // This selection less the lines of `removed` (sorted and apart, as ProtectedLines gives them).
  LineSelection Without(const std::vector<LineRange>& removed) const;
  const std::vector<LineRange>& Ranges() const { return ranges_; }

 private:
  std::vector<LineRange> ranges_{LineRange{}};  // sorted and apart
};

enum class ProtectionMarker : std::uint8_t { None, Off, On, SkipFile };

// The marker that the comment of `line` (after ";" or "//", outside strings) is: "declank", a colon and
// "off", "on" or "skip-file", with any blanks before and between them, and only blanks or the end of
// the comment after the word or a blank before anything more.
ProtectionMarker MarkerOf(std::string_view line);

// Whether a text may hold a marker at all: a text without the word has no protected line.
bool MayHoldMarker(std::string_view text);

// A line whose comment is a marker, and which one.
struct MarkedLine {
  std::int32_t line = 0;
  ProtectionMarker marker = ProtectionMarker::None;

  bool operator==(const MarkedLine&) const = default;
};

// Appends the marked lines among lines [first, end) of `source` to `marked`, in order. An edited text's
// markers are kept this way, so that only the lines an edit touched are searched again.
void FindMarkedLines(const LineSource& source, std::int32_t first, std::int32_t end,
                     std::vector<MarkedLine>& marked);

// The protected lines that a text's marked lines (all of them, in order) give, sorted and apart. A
// "declank: off" without a later "declank: on" protects every line after it.
std::vector<LineRange> ProtectedLines(std::span<const MarkedLine> marked);
// The protected lines of `source`.
std::vector<LineRange> ProtectedLines(const LineSource& source);

}  // namespace declank
