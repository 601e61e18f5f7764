#include "conversion/IncrementalConversion.h"

#include <algorithm>
#include <limits>
#include <span>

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

void LineStore::Replace(std::size_t first, std::size_t count, const LineStore& lines) {
  const std::size_t begin = Begin(first);
  const std::size_t end = Begin(first + count);
  text_.replace(begin, end - begin, lines.text_);
  const std::size_t grown = lines.text_.size();
  for (std::size_t i = first + count; i < ends_.size(); ++i) ends_[i] = ends_[i] - (end - begin) + grown;
  Resize(ends_, first, count, lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) ends_[first + i] = begin + lines.ends_[i];
}

std::string_view IncrementalConversion::operator[](std::size_t index) const {
  const auto line = static_cast<std::int32_t>(index);
  const auto kept = std::lower_bound(keptIndex_.begin(), keptIndex_.end(), line);
  if (kept != keptIndex_.end() && *kept == line)
    return kept_[static_cast<std::size_t>(kept - keptIndex_.begin())];
  return Shown()[index];
}

// The conversion converts every line, so that the tidy layout's levels count the protected ones too; the
// protected lines are then shown as they are in the input. `change` grows by the lines whose protection
// or input text changed outside it.
LineChange IncrementalConversion::KeepProtected(const LineSource& source, LineChange change) {
  std::vector<std::int32_t> oldIndex;
  LineStore oldKept;
  std::swap(oldIndex, keptIndex_);
  std::swap(oldKept, kept_);
  for (const LineRange& range : ProtectedLines(source)) {
    for (std::int32_t i = range.first; i < std::min(range.end, lineCount_); ++i) {
      std::string_view line = source.LineAt(i);
      const auto piecesEnd = firstOutput_[static_cast<std::size_t>(i) + 1];
      for (std::int32_t out = firstOutput_[static_cast<std::size_t>(i)]; out < piecesEnd; ++out) {
        const std::size_t cr = line.find('\r');
        keptIndex_.push_back(out);
        kept_.push_back(line.substr(0, cr));
        line.remove_prefix(cr == std::string_view::npos ? line.size() : cr + 1);
      }
    }
  }
  if (oldIndex.empty() && keptIndex_.empty()) return change;
  // Both runs' kept lines outside the change, at their index in this run.
  const std::int32_t changeEnd = change.first + change.newCount;
  const std::int32_t shift = change.newCount - change.oldCount;
  const auto outside = [&](std::int32_t newIndex) {
    return newIndex < change.first || newIndex >= changeEnd;
  };
  std::int32_t lo = std::numeric_limits<std::int32_t>::max();
  std::int32_t hi = -1;
  const auto differs = [&](std::int32_t newIndex) {
    lo = std::min(lo, newIndex);
    hi = std::max(hi, newIndex);
  };
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < oldIndex.size() || b < keptIndex_.size()) {
    std::int32_t oldAt = std::numeric_limits<std::int32_t>::max();
    if (a < oldIndex.size()) {
      oldAt = oldIndex[a] >= change.first + change.oldCount ? oldIndex[a] + shift : oldIndex[a];
      if (oldIndex[a] >= change.first && oldIndex[a] < change.first + change.oldCount) {
        ++a;
        continue;
      }
    }
    const std::int32_t newAt =
        b < keptIndex_.size() ? keptIndex_[b] : std::numeric_limits<std::int32_t>::max();
    if (b < keptIndex_.size() && !outside(newAt)) {
      ++b;
      continue;
    }
    if (oldAt == newAt) {
      if (oldKept[a] != kept_[b]) differs(newAt);
      ++a;
      ++b;
    } else if (oldAt < newAt) {
      differs(oldAt);
      ++a;
    } else {
      differs(newAt);
      ++b;
    }
  }
  if (hi < 0) return change;
  return change.Then({lo, hi - lo + 1, hi - lo + 1});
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
  return KeepProtected(source, {0, static_cast<std::int32_t>(oldSize), static_cast<std::int32_t>(size())});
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
    tidied_.push_back(tidy.TidyLine(plain_[k]));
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
    fresh_.push_back(tidy.TidyLine(plain_[k]));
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
  if (options_.cbTidyText) return KeepProtected(source, TidyFrom(outFirst, outOldEnd, outNewEnd));
  return KeepProtected(source,
                       {static_cast<std::int32_t>(outFirst), static_cast<std::int32_t>(outOldEnd - outFirst),
                        static_cast<std::int32_t>(outNewEnd - outFirst)});
}

}  // namespace declank
