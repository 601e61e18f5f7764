// The conversion of a text that is edited a little at a time, as in the window: after an edit only the
// edited lines are converted again, and the tidy layout's levels are carried down from the line above
// until they equal what the previous run had there; from that line on the previous output stands. The
// result is always exactly what ConvertSource gives for the whole text.
//
// The lexer carries nothing from one line to the next that changes an item (each line is lexed on its
// own; a look-ahead past a line end is always taken back), so a line converts the same on its own as in
// the whole text. Only the tidy layout's levels and block comment flow down the text. In a dialect whose
// lines may read otherwise for the lines above them (M80's blocks of free text and its radix), every
// update converts the whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"
#include "conversion/LineSelection.h"
#include "conversion/TextTidy.h"
#include "lexer/LineSource.h"

namespace declank {

// Lines [first, first + oldCount) of one list became lines [first, first + newCount) of the next.
struct LineChange {
  std::int32_t first = 0;
  std::int32_t oldCount = 0;
  std::int32_t newCount = 0;

  bool operator==(const LineChange&) const = default;
  bool Empty() const { return oldCount == 0 && newCount == 0; }
  // This change followed by `next`, as one change that covers both.
  LineChange Then(const LineChange& next) const;
};

// Lines held end to end in one buffer; a run of them can be replaced in place. The buffer keeps a gap
// where the last run was replaced, so that edits at one place (typing) move no text but their own: a
// replacement moves only the lines between the gap and itself.
class LineStore {
 public:
  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t index) const {
    const std::size_t begin = Begin(index);
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }
  void clear() {
    text_.clear();
    ends_.clear();
    gapLine_ = 0;
    gapSize_ = 0;
  }
  void push_back(std::string_view line) {
    if (gapSize_ > 0) CloseGap();
    text_.append(line);
    ends_.push_back(text_.size());
  }
  // Lines [first, first + count) become the lines of `lines`.
  void Replace(std::size_t first, std::size_t count, const LineStore& lines);

 private:
  friend class IncrementalConversion;
  // Where the line `index` starts: after the end of the one before, and after the gap when the gap is
  // before it.
  std::size_t Begin(std::size_t index) const {
    return (index == 0 ? 0 : ends_[index - 1]) + (index == gapLine_ ? gapSize_ : 0);
  }
  std::size_t GapBegin() const { return gapLine_ == 0 ? 0 : ends_[gapLine_ - 1]; }
  void MoveGap(std::size_t line);
  void GrowGap(std::size_t least);
  void CloseGap();

  std::string text_;
  std::vector<std::size_t> ends_;  // where each line ends in text_, the gap counted
  std::size_t gapLine_ = 0;        // the line the gap stands before (or size(): after the last)
  std::size_t gapSize_ = 0;
};

class IncrementalConversion {
 public:
  // Converts all of `source`; the result says which output lines changed (all of them).
  LineChange Convert(const LineSource& source, const ConversionOptions& options);
  // `source` is the last run's source with `edit` applied. With options other than the last run's, or
  // before any run, the whole source is converted.
  LineChange Update(const LineSource& source, const ConversionOptions& options, LineChange edit);

  // The output lines of the last run.
  std::size_t size() const { return Shown().size(); }
  // A line that a protected region holds is its input line's text (conversion/LineSelection.h).
  std::string_view operator[](std::size_t index) const;

 private:
  // The run-wide fields of the tidy layout as they stand before a line.
  struct TidyLevels {
    std::int32_t MacroLevel = 0;
    std::int32_t IfLevel = 0;
    bool InBlockComment = false;
    bool operator==(const TidyLevels&) const = default;
  };

  const LineStore& Shown() const { return options_.cbTidyText ? tidied_ : plain_; }
  LineChange KeepProtected(const LineSource& source, LineChange edit, std::int32_t outFirst,
                           std::int32_t outOldEnd, std::int32_t outNewEnd, LineChange change);
  void UpdateMarkedLines(const LineSource& source, LineChange edit);
  std::vector<LineRange> ProtectedInputLines() const;
  void SpliceKept(const LineSource& source, std::int32_t outFirst, std::int32_t outOldEnd,
                  std::int32_t outNewEnd, std::int32_t inFirst, std::int32_t inEnd);
  void ConvertAllLines(const LineSource& source);
  void ConvertLine(const LineSource& source, std::int32_t index, LineStore& out);
  void TidyAll();
  LineChange TidyFrom(std::size_t first, std::size_t oldEnd, std::size_t newEnd);
  static TidyLevels LevelsOf(const Tidy& tidy);
  void StartTidy(Tidy& tidy, const TidyLevels& levels) const;

  bool valid_ = false;
  ConversionOptions options_;
  ConversionOptions plainOptions_;  // the options without the tidy layout
  std::int32_t lineCount_ = 0;
  LineStore plain_;                 // every pass but the tidy layout
  LineStore tidied_;                // with the tidy layout, when it is on
  std::vector<TidyLevels> levels_;  // before each line of plain_, and after the last
  // For each input line the index of its first output line, and the output line count at the end. A
  // line holding a carriage return gives more than one output line; an empty last line gives none.
  std::vector<std::int32_t> firstOutput_;
  // The input lines that hold a marker, and the protected input lines they give (within the text).
  std::vector<MarkedLine> marked_;
  std::vector<LineRange> protected_;
  // The output lines that protected regions hold, in order, and their input texts.
  std::vector<std::int32_t> keptIndex_;
  LineStore kept_;
  // Reused by each line's conversion.
  TextBuffer lineText_;
  std::vector<std::size_t> lineEnds_;
  LineStore fresh_;
  std::vector<TidyLevels> freshLevels_;
  std::vector<std::int32_t> freshFirsts_;
  std::vector<MarkedLine> freshMarked_;
  std::vector<std::int32_t> freshKeptIndex_;
  LineStore freshKept_;
};

}  // namespace declank
