/*
 * Turns the marker comments of a text into sorted line ranges and does set arithmetic on such
 * ranges. MarkerOf reads one line's marker, FindMarkedLines gathers the marked lines in order, and
 * ProtectedLines pairs them into ranges that Without can take out of a selection. The binary
 * search in Contains and the single sweep in Without both rely on ranges that are sorted and do
 * not overlap, which Only establishes for ranges in any order.
 */
#include "conversion/LineSelection.h"

#include <algorithm>
#include <cstring>

#include "conversion/SourceText.h"

namespace declank {
namespace {

constexpr std::string_view kMarkerWord = "declank";
// A "declank: skip-file" further down is taken for an ordinary comment.
constexpr std::int32_t kSkipFileLines = 20;

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// A whole text is searched before every conversion, so the search runs from one "k" to the next, a
// letter that sources seldom hold, and looks around it for the word.
bool HoldsWord(std::string_view text) {
  // The "k" is the word's last letter, at index 6, so the search can begin six bytes in; a shorter
  // text starts at its end and skips the loop.
  constexpr std::size_t kAt = kMarkerWord.find('k');
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* k = begin + std::min(kAt, text.size()); k < end;) {
    k = static_cast<const char*>(std::memchr(k, 'k', static_cast<std::size_t>(end - k)));
    if (k == nullptr) return false;
    const char* const start = k - kAt;
    if (start >= begin && static_cast<std::size_t>(end - start) >= kMarkerWord.size() &&
        std::string_view(start, kMarkerWord.size()) == kMarkerWord) {
      return true;
    }
    ++k;
  }
  return false;
}

// `rest` begins with `word`, which ends there or at a blank.
bool StartsWithWord(std::string_view rest, std::string_view word) {
  // The size test comes first, so the byte after the word is read only where there is one.
  // "offset" does not pass for "off".
  return rest.starts_with(word) && (rest.size() == word.size() || IsBlank(rest[word.size()]));
}

}  // namespace

LineSelection LineSelection::Only(std::vector<LineRange> ranges) {
  // Empty and reversed ranges go first, as they would otherwise survive as entries that hold no
  // line.
  std::erase_if(ranges, [](const LineRange& range) { return range.end <= range.first; });
  std::sort(ranges.begin(), ranges.end(),
            [](const LineRange& a, const LineRange& b) { return a.first < b.first; });
  LineSelection selection;
  selection.ranges_.clear();
  for (const LineRange& range : ranges) {
    // Touching ranges merge as well as overlapping ones: [0, 3) and [3, 5) become [0, 5).
    if (!selection.ranges_.empty() && range.first <= selection.ranges_.back().end) {
      selection.ranges_.back().end = std::max(selection.ranges_.back().end, range.end);
    } else {
      selection.ranges_.push_back(range);
    }
  }
  return selection;
}

bool LineSelection::Contains(std::int32_t line) const {
  const auto after = std::upper_bound(ranges_.begin(), ranges_.end(), line,
                                      [](std::int32_t l, const LineRange& range) { return l < range.first; });
  return after != ranges_.begin() && line < std::prev(after)->end;
}

LineSelection LineSelection::Without(const std::vector<LineRange>& removed) const {
  if (removed.empty()) return *this;
  LineSelection result;
  result.ranges_.clear();
  auto cut = removed.begin();
  for (LineRange range : ranges_) {
    while (cut != removed.end() && cut->end <= range.first) ++cut;
    // Walks a copy of `cut`, since a removed range may reach into the next selected one too. [0,
    // 10) less [2, 4) and [6, 8) leaves [0, 2), [4, 6) and [8, 10).
    for (auto c = cut; c != removed.end() && c->first < range.end; ++c) {
      if (c->first > range.first) result.ranges_.push_back({range.first, c->first});
      range.first = std::max(range.first, c->end);
    }
    if (range.first < range.end) result.ranges_.push_back(range);
  }
  return result;
}

ProtectionMarker MarkerOf(std::string_view line) {
  // The plain word search spares lines without the word the scan for their comment.
  if (!HoldsWord(line)) return ProtectionMarker::None;
  std::string_view rest = line.substr(CommentStart(line, scan::Reading{}));
  if (rest.empty()) return ProtectionMarker::None;
  rest.remove_prefix(rest.front() == ';' ? 1 : 2);
  rest = SkipBlanks(rest);
  if (!rest.starts_with(kMarkerWord)) return ProtectionMarker::None;
  rest = SkipBlanks(rest.substr(kMarkerWord.size()));
  if (!rest.starts_with(':')) return ProtectionMarker::None;
  rest = SkipBlanks(rest.substr(1));
  if (StartsWithWord(rest, "off")) return ProtectionMarker::Off;
  if (StartsWithWord(rest, "on")) return ProtectionMarker::On;
  if (StartsWithWord(rest, "skip-file")) return ProtectionMarker::SkipFile;
  return ProtectionMarker::None;
}

bool MayHoldMarker(std::string_view text) { return HoldsWord(text); }

void FindMarkedLines(const LineSource& source, std::int32_t first, std::int32_t end,
                     std::vector<MarkedLine>& marked) {
  for (std::int32_t i = first; i < end; ++i) {
    const ProtectionMarker marker = MarkerOf(source.LineAt(i));
    if (marker != ProtectionMarker::None) marked.push_back({i, marker});
  }
}

std::vector<LineRange> ProtectedLines(std::span<const MarkedLine> marked) {
  std::vector<LineRange> ranges;
  std::int32_t offFrom = -1;  // the first line of an open protected region
  for (const auto& [i, marker] : marked) {
    switch (marker) {
      case ProtectionMarker::None:
        break;
      case ProtectionMarker::SkipFile:
        if (i < kSkipFileLines) return {LineRange{}};
        break;
      case ProtectionMarker::Off:
        // Protection starts below the marker's own line, and a repeated "off" keeps the first
        // start. "off" at 3 and "on" at 7 give [4, 7); "on" at 4 gives nothing.
        if (offFrom < 0) offFrom = i + 1;
        break;
      case ProtectionMarker::On:
        if (offFrom >= 0 && i > offFrom) ranges.push_back({offFrom, i});
        offFrom = -1;
        break;
    }
  }
  if (offFrom >= 0) ranges.push_back({offFrom, LineRange{}.end});
  return ranges;
}

std::vector<LineRange> ProtectedLines(const LineSource& source) {
  std::vector<MarkedLine> marked;
  FindMarkedLines(source, 0, source.LineCount(), marked);
  return ProtectedLines(marked);
}

}  // namespace declank
