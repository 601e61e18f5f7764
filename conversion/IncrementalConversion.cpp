#include "conversion/IncrementalConversion.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#include "conversion/ConversionInternal.h"
#include "conversion/LineSelection.h"

namespace declank {
namespace {

// Makes room for `count` elements at [first, first + count) where `oldCount` stood; the new ones are
// left for the caller to fill.
template <typename T>
void Resize(std::vector<T>& items, std::size_t first, std::size_t oldCount, std::size_t count) {
  const auto at = items.begin() + static_cast<std::ptrdiff_t>(first);
  if (count > oldCount) {
    items.insert(at + static_cast<std::ptrdiff_t>(oldCount), count - oldCount, T{});
  } else {
    items.erase(at + static_cast<std::ptrdiff_t>(count), at + static_cast<std::ptrdiff_t>(oldCount));
  }
}

// The lines outside `edit` (numbered as after it) whose protection differs between `before` (the ranges
// before the edit) and `after`, in runs of one state each.
std::vector<LineRange> ProtectionChanges(const std::vector<LineRange>& before,
                                         const std::vector<LineRange>& after, LineChange edit) {
  const std::int32_t oldEnd = edit.first + edit.oldCount;
  const std::int32_t newEnd = edit.first + edit.newCount;
  std::vector<LineRange> moved;
  for (const LineRange& range : before) {
    if (range.first < edit.first) moved.push_back({range.first, std::min(range.end, edit.first)});
    if (range.end > oldEnd)
      moved.push_back({std::max(range.first, oldEnd) + newEnd - oldEnd, range.end + newEnd - oldEnd});
  }
  const LineSelection was = LineSelection::Only(std::move(moved));
  const LineSelection is = LineSelection::Only(after).Without({{edit.first, newEnd}});
  std::vector<std::int32_t> bounds;
  for (const LineSelection* lines : {&was, &is}) {
    for (const LineRange& range : lines->Ranges()) {
      bounds.push_back(range.first);
      bounds.push_back(range.end);
    }
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  std::vector<LineRange> changes;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    if (was.Contains(bounds[k]) != is.Contains(bounds[k])) changes.push_back({bounds[k], bounds[k + 1]});
  }
  return changes;
}

}  // namespace

LineChange LineChange::Then(const LineChange& next) const {
  if (Empty()) return next;
  if (next.Empty()) return *this;
  const std::int32_t oldEnd = first + oldCount;
  const std::int32_t midEnd = first + newCount;
  const std::int32_t nextOldEnd = next.first + next.oldCount;
  const std::int32_t nextNewEnd = next.first + next.newCount;
  // Where this change's end lands after `next`, and where `next`'s start of unchanged lines was before this.
  std::int32_t endAfter = nextNewEnd;
  if (midEnd <= next.first) {
    endAfter = midEnd;
  } else if (midEnd >= nextOldEnd) {
    endAfter = midEnd + next.newCount - next.oldCount;
  }
  std::int32_t endBefore = oldEnd;
  if (nextOldEnd <= first) {
    endBefore = nextOldEnd;
  } else if (nextOldEnd >= midEnd) {
    endBefore = nextOldEnd - (newCount - oldCount);
  }
  const std::int32_t start = std::min(first, next.first);
  return {start, std::max(oldEnd, endBefore) - start, std::max(nextNewEnd, endAfter) - start};
}

// The lines between the gap and `line` move across it, to its other side.
void LineStore::MoveGap(std::size_t line) {
  if (gapSize_ > 0 && line < gapLine_) {
    const std::size_t from = line == 0 ? 0 : ends_[line - 1];
    std::memmove(text_.data() + from + gapSize_, text_.data() + from, GapBegin() - from);
    for (std::size_t k = line; k < gapLine_; ++k) ends_[k] += gapSize_;
  } else if (gapSize_ > 0 && line > gapLine_) {
    const std::size_t from = GapBegin() + gapSize_;
    std::memmove(text_.data() + from - gapSize_, text_.data() + from, ends_[line - 1] - from);
    for (std::size_t k = gapLine_; k < line; ++k) ends_[k] -= gapSize_;
  }
  gapLine_ = line;
}

// The gap grows to at least `least` bytes, and by an eighth of the text at least, so that typing grows it
// seldom.
void LineStore::GrowGap(std::size_t least) {
  const std::size_t grow = std::max(least - gapSize_, text_.size() / 8 + 64);
  text_.insert(GapBegin() + gapSize_, grow, '\0');
  for (std::size_t k = gapLine_; k < ends_.size(); ++k) ends_[k] += grow;
  gapSize_ += grow;
}

void LineStore::CloseGap() {
  MoveGap(ends_.size());
  text_.resize(text_.size() - gapSize_);
  gapSize_ = 0;
}

void LineStore::Replace(std::size_t first, std::size_t count, const LineStore& lines) {
  MoveGap(first);
  // The replaced lines join the gap, and the new ones are written at its start.
  if (count > 0) gapSize_ = ends_[first + count - 1] - GapBegin();
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) bytes += lines[k].size();
  if (bytes > gapSize_) GrowGap(bytes);
  std::size_t at = GapBegin();
  Resize(ends_, first, count, lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    std::memcpy(text_.data() + at, line.data(), line.size());
    at += line.size();
    ends_[first + k] = at;
  }
  gapSize_ -= bytes;
  gapLine_ = first + lines.size();
}

std::string_view IncrementalConversion::operator[](std::size_t index) const {
  const auto line = static_cast<std::int32_t>(index);
  const auto kept = std::lower_bound(keptIndex_.begin(), keptIndex_.end(), line);
  if (kept != keptIndex_.end() && *kept == line)
    return kept_[static_cast<std::size_t>(kept - keptIndex_.begin())];
  return Shown()[index];
}

// The markers of lines outside the edit stay, moved with their lines; the edit's new lines are searched.
void IncrementalConversion::UpdateMarkedLines(const LineSource& source, LineChange edit) {
  const auto before = [](const MarkedLine& marked, std::int32_t line) { return marked.line < line; };
  const auto lo = static_cast<std::size_t>(
      std::lower_bound(marked_.begin(), marked_.end(), edit.first, before) - marked_.begin());
  const auto hi = static_cast<std::size_t>(
      std::lower_bound(marked_.begin(), marked_.end(), edit.first + edit.oldCount, before) - marked_.begin());
  for (std::size_t k = hi; k < marked_.size(); ++k) marked_[k].line += edit.newCount - edit.oldCount;
  freshMarked_.clear();
  FindMarkedLines(source, edit.first, edit.first + edit.newCount, freshMarked_);
  Resize(marked_, lo, hi - lo, freshMarked_.size());
  std::copy(freshMarked_.begin(), freshMarked_.end(), marked_.begin() + static_cast<std::ptrdiff_t>(lo));
}

std::vector<LineRange> IncrementalConversion::ProtectedInputLines() const {
  std::vector<LineRange> ranges = ProtectedLines(marked_);
  for (LineRange& range : ranges) range.end = std::min(range.end, lineCount_);
  std::erase_if(ranges, [](const LineRange& range) { return range.first >= range.end; });
  return ranges;
}

// Output lines [outFirst, outOldEnd) of the last run became [outFirst, outNewEnd), the output of input
// lines [inFirst, inEnd): the kept lines there become the pieces of the protected ones among those.
void IncrementalConversion::SpliceKept(const LineSource& source, std::int32_t outFirst,
                                       std::int32_t outOldEnd, std::int32_t outNewEnd, std::int32_t inFirst,
                                       std::int32_t inEnd) {
  freshKeptIndex_.clear();
  freshKept_.clear();
  const auto after =
      std::upper_bound(protected_.begin(), protected_.end(), inFirst,
                       [](std::int32_t line, const LineRange& range) { return line < range.end; });
  for (auto range = after; range != protected_.end() && range->first < inEnd; ++range) {
    for (std::int32_t i = std::max(range->first, inFirst); i < std::min(range->end, inEnd); ++i) {
      // A line holding carriage returns gives one output line for each piece between them.
      std::string_view line = source.LineAt(i);
      const auto piecesEnd = firstOutput_[static_cast<std::size_t>(i) + 1];
      for (std::int32_t out = firstOutput_[static_cast<std::size_t>(i)]; out < piecesEnd; ++out) {
        const std::size_t cr = line.find('\r');
        freshKeptIndex_.push_back(out);
        freshKept_.push_back(line.substr(0, cr));
        line.remove_prefix(cr == std::string_view::npos ? line.size() : cr + 1);
      }
    }
  }
  const auto lo = static_cast<std::size_t>(std::lower_bound(keptIndex_.begin(), keptIndex_.end(), outFirst) -
                                           keptIndex_.begin());
  const auto hi = static_cast<std::size_t>(std::lower_bound(keptIndex_.begin(), keptIndex_.end(), outOldEnd) -
                                           keptIndex_.begin());
  for (std::size_t k = hi; k < keptIndex_.size(); ++k) keptIndex_[k] += outNewEnd - outOldEnd;
  Resize(keptIndex_, lo, hi - lo, freshKeptIndex_.size());
  std::copy(freshKeptIndex_.begin(), freshKeptIndex_.end(),
            keptIndex_.begin() + static_cast<std::ptrdiff_t>(lo));
  kept_.Replace(lo, hi - lo, freshKept_);
}

// The conversion converts every line, so that the tidy layout's levels count the protected ones too; the
// protected lines are then shown as they are in the input. Input lines `edit` gave output lines
// [outFirst, outNewEnd) in place of [outFirst, outOldEnd); `change` grows by the lines outside it whose
// protection changed.
LineChange IncrementalConversion::KeepProtected(const LineSource& source, LineChange edit,
                                                std::int32_t outFirst, std::int32_t outOldEnd,
                                                std::int32_t outNewEnd, LineChange change) {
  UpdateMarkedLines(source, edit);
  const std::vector<LineRange> before = std::exchange(protected_, ProtectedInputLines());
  if (before.empty() && protected_.empty()) return change;
  SpliceKept(source, outFirst, outOldEnd, outNewEnd, edit.first, edit.first + edit.newCount);
  std::int32_t lo = std::numeric_limits<std::int32_t>::max();
  std::int32_t hi = -1;
  for (const LineRange& lines : ProtectionChanges(before, protected_, edit)) {
    const std::int32_t outBegin = firstOutput_[static_cast<std::size_t>(lines.first)];
    const std::int32_t outEnd = firstOutput_[static_cast<std::size_t>(lines.end)];
    if (outBegin == outEnd) continue;
    SpliceKept(source, outBegin, outEnd, outEnd, lines.first, lines.end);
    lo = std::min(lo, outBegin);
    hi = std::max(hi, outEnd);
  }
  if (hi < 0) return change;
  return change.Then({lo, hi - lo, hi - lo});
}

LineChange IncrementalConversion::Convert(const LineSource& source, const ConversionOptions& options) {
  const std::size_t oldSize = valid_ ? size() : 0;
  valid_ = true;
  options_ = options;
  // A line converted on its own takes what the whole source allows.
  plainOptions_ = OptionsForSource(source, options);
  plainOptions_.cbTidyText = false;
  lineCount_ = source.LineCount();
  ConvertAllLines(source);
  if (options_.cbTidyText) {
    TidyAll();
  } else {
    tidied_.clear();
    levels_.clear();
  }
  marked_.clear();
  FindMarkedLines(source, 0, lineCount_, marked_);
  protected_ = ProtectedInputLines();
  keptIndex_.clear();
  kept_.clear();
  SpliceKept(source, 0, 0, 0, 0, lineCount_);
  return {0, static_cast<std::int32_t>(oldSize), static_cast<std::int32_t>(size())};
}

// One run over the whole source is quickest, and the only way where a line may read otherwise for the
// lines above it. Every input line gives one output line and one more for each carriage return inside
// it, except an empty last line, which gives none; where the run gives another count, line by line.
void IncrementalConversion::ConvertAllLines(const LineSource& source) {
  plain_.clear();
  firstOutput_.clear();
  firstOutput_.reserve(static_cast<std::size_t>(lineCount_) + 1);
  std::size_t bytes = 0;
  std::int32_t outputs = 0;
  for (std::int32_t i = 0; i < lineCount_; ++i) {
    const std::string_view line = source.LineAt(i);
    bytes += line.size();
    firstOutput_.push_back(outputs);
    outputs += 1 + static_cast<std::int32_t>(std::count(line.begin(), line.end(), '\r'));
  }
  if (lineCount_ == 0) outputs = 1;
  if (lineCount_ >= 2 && source.LineAt(lineCount_ - 1).empty()) outputs -= 1;
  firstOutput_.push_back(outputs);
  TextBuffer text(plain_.text_);
  text.Reserve(bytes + bytes / 8 + 16);
  Converter(source, plainOptions_, text, {}, &plain_.ends_).ConvertSource();
  text.Finish();
  if (plain_.size() == static_cast<std::size_t>(outputs)) return;
  plain_.clear();
  firstOutput_.clear();
  for (std::int32_t i = 0; i < lineCount_; ++i) {
    firstOutput_.push_back(static_cast<std::int32_t>(plain_.size()));
    ConvertLine(source, i, plain_);
  }
  firstOutput_.push_back(static_cast<std::int32_t>(plain_.size()));
}

// A line on its own converts as it does inside the whole text; only an empty last line, which ends the
// input before it gives a line, differs.
void IncrementalConversion::ConvertLine(const LineSource& source, std::int32_t index, LineStore& out) {
  const std::string_view line = source.LineAt(index);
  if (line.empty()) {
    if (index != lineCount_ - 1 || lineCount_ < 2) out.push_back({});
    return;
  }
  const ViewLineSource one(std::span<const std::string_view>(&line, 1));
  lineText_.clear();
  lineEnds_.clear();
  Converter(one, plainOptions_, lineText_, {}, &lineEnds_).ConvertSource();
  std::size_t begin = 0;
  for (const std::size_t end : lineEnds_) {
    out.push_back(lineText_.View().substr(begin, end - begin));
    begin = end;
  }
}

IncrementalConversion::TidyLevels IncrementalConversion::LevelsOf(const Tidy& tidy) {
  return {tidy.MacroLevel, tidy.IfLevel, tidy.InBlockComment};
}

void IncrementalConversion::StartTidy(Tidy& tidy, const TidyLevels& levels) const {
  tidy.ResetTidy(options_);
  tidy.MacroLevel = levels.MacroLevel;
  tidy.IfLevel = levels.IfLevel;
  tidy.InBlockComment = levels.InBlockComment;
}

void IncrementalConversion::TidyAll() {
  Tidy tidy;
  StartTidy(tidy, {});
  tidied_.clear();
  levels_.clear();
  tidied_.text_.reserve(3 * plain_.text_.size() + 64);
  tidied_.ends_.reserve(plain_.size());
  levels_.reserve(plain_.size() + 1);
  for (std::size_t k = 0; k < plain_.size(); ++k) {
    levels_.push_back(LevelsOf(tidy));
    tidied_.push_back(tidy.TidyLineByFields(plain_[k]));
  }
  levels_.push_back(LevelsOf(tidy));
}

// Plain lines [first, newEnd) are new, where [first, oldEnd) stood; those after them are as before. The
// layout is carried down from `first` until its levels meet the previous run's at an old line.
LineChange IncrementalConversion::TidyFrom(std::size_t first, std::size_t oldEnd, std::size_t newEnd) {
  Tidy tidy;
  StartTidy(tidy, levels_[first]);
  fresh_.clear();
  freshLevels_.clear();
  std::size_t k = first;
  for (; k < plain_.size(); ++k) {
    const TidyLevels before = LevelsOf(tidy);
    if (k >= newEnd && before == levels_[k - newEnd + oldEnd]) break;
    freshLevels_.push_back(before);
    fresh_.push_back(tidy.TidyLineByFields(plain_[k]));
  }
  const std::size_t oldStop = k - newEnd + oldEnd;
  tidied_.Replace(first, oldStop - first, fresh_);
  Resize(levels_, first, oldStop - first, freshLevels_.size());
  std::copy(freshLevels_.begin(), freshLevels_.end(), levels_.begin() + static_cast<std::ptrdiff_t>(first));
  if (k == plain_.size()) levels_.back() = LevelsOf(tidy);
  return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(oldStop - first),
          static_cast<std::int32_t>(k - first)};
}

LineChange IncrementalConversion::Update(const LineSource& source, const ConversionOptions& options,
                                         LineChange edit) {
  const std::int32_t count = source.LineCount();
  const bool fits = edit.first >= 0 && edit.oldCount >= 0 && edit.newCount >= 0 &&
                    edit.first + edit.oldCount <= lineCount_ && edit.first + edit.newCount <= count &&
                    count - edit.newCount == lineCount_ - edit.oldCount;
  // Where a line may read otherwise for the lines above it, no line converts on its own.
  if (!valid_ || options != options_ || !fits || lineCount_ == 0 || count == 0 ||
      !DialectRules(options.dialect).LinesReadOnTheirOwn())
    return Convert(source, options);
  if (edit.Empty()) return {};
  // Whether the last line is empty decides whether it gives an output line, so an edit that reaches the
  // last line of either text takes the rest of both with it.
  if (edit.first + edit.oldCount >= lineCount_ - 1 || edit.first + edit.newCount >= count - 1) {
    edit.first = std::min({edit.first, lineCount_ - 1, count - 1});
    edit.oldCount = lineCount_ - edit.first;
    edit.newCount = count - edit.first;
  }
  lineCount_ = count;
  const auto first = static_cast<std::size_t>(edit.first);
  const auto outFirst = static_cast<std::size_t>(firstOutput_[first]);
  const auto outOldEnd =
      static_cast<std::size_t>(firstOutput_[first + static_cast<std::size_t>(edit.oldCount)]);
  fresh_.clear();
  freshFirsts_.clear();
  for (std::int32_t i = edit.first; i < edit.first + edit.newCount; ++i) {
    freshFirsts_.push_back(static_cast<std::int32_t>(outFirst + fresh_.size()));
    ConvertLine(source, i, fresh_);
  }
  const auto shift =
      static_cast<std::int32_t>(fresh_.size()) - static_cast<std::int32_t>(outOldEnd - outFirst);
  for (std::size_t i = first + static_cast<std::size_t>(edit.oldCount); i < firstOutput_.size(); ++i) {
    firstOutput_[i] += shift;
  }
  Resize(firstOutput_, first, static_cast<std::size_t>(edit.oldCount), freshFirsts_.size());
  std::copy(freshFirsts_.begin(), freshFirsts_.end(),
            firstOutput_.begin() + static_cast<std::ptrdiff_t>(first));
  plain_.Replace(outFirst, outOldEnd - outFirst, fresh_);
  const std::size_t outNewEnd = outFirst + fresh_.size();
  const LineChange change = options_.cbTidyText ? TidyFrom(outFirst, outOldEnd, outNewEnd)
                                                : LineChange{static_cast<std::int32_t>(outFirst),
                                                             static_cast<std::int32_t>(outOldEnd - outFirst),
                                                             static_cast<std::int32_t>(outNewEnd - outFirst)};
  return KeepProtected(source, edit, static_cast<std::int32_t>(outFirst),
                       static_cast<std::int32_t>(outOldEnd), static_cast<std::int32_t>(outNewEnd), change);
}

}  // namespace declank
