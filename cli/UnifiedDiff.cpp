#include "cli/UnifiedDiff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace declank::cli {
namespace {

constexpr std::size_t kContext = 3;
// More unchanged lines than this between two changes part their hunks.
constexpr std::size_t kMergeGap = 2 * kContext;

constexpr std::string_view kNoNewline = "\n\\ No newline at end of file\n";

// Hands out a text's lines in order, each with its LF (the last one without, when the text has no final
// line break).
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : rest_(text) {}

  std::optional<std::string_view> Next() {
    if (rest_.empty()) return std::nullopt;
    const void* lf = std::memchr(rest_.data(), '\n', rest_.size());
    const std::size_t length =
        lf == nullptr ? rest_.size()
                      : static_cast<std::size_t>(static_cast<const char*>(lf) - rest_.data()) + 1;
    const std::string_view line = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return line;
  }

  const char* Position() const { return rest_.data(); }

 private:
  std::string_view rest_;
};

// The text from `begin` up to `end`, two positions in the same text.
std::string_view Span(const char* begin, const char* end) {
  return {begin, static_cast<std::size_t>(end - begin)};
}

// The last line of a non-empty text, with its LF.
std::string_view LastLine(std::string_view text) {
  const std::size_t lf = text.size() < 2 ? std::string_view::npos : text.rfind('\n', text.size() - 2);
  return text.substr(lf == std::string_view::npos ? 0 : lf + 1);
}

// Where the lines the texts begin with, or end with, stop being the same.
struct Split {
  std::size_t before = 0;
  std::size_t after = 0;
};

Split CommonPrefixEnd(std::string_view before, std::string_view after) {
  LineCursor old(before);
  LineCursor now(after);
  Split end;
  for (;;) {
    const std::optional<std::string_view> a = old.Next();
    const std::optional<std::string_view> b = now.Next();
    if (!a || !b || *a != *b) return end;
    end.before += a->size();
    end.after += b->size();
  }
}

// Not reaching back into the common prefix, so that a line counts in one of the two at most.
Split CommonSuffixStart(std::string_view before, std::string_view after, Split floor) {
  Split start{before.size(), after.size()};
  while (start.before > floor.before && start.after > floor.after) {
    const std::string_view a = LastLine(before.substr(floor.before, start.before - floor.before));
    const std::string_view b = LastLine(after.substr(floor.after, start.after - floor.after));
    if (a != b) break;
    start.before -= a.size();
    start.after -= b.size();
  }
  return start;
}

// One hunk's place: its first line and its length in each text.
struct HunkRange {
  std::size_t oldStart = 0;
  std::size_t oldCount = 0;
  std::size_t newStart = 0;
  std::size_t newCount = 0;
};

// "s,n" as diff prints a range: "s" alone for one line, the line before it for none.
void AppendRange(std::string& out, std::size_t firstIndex, std::size_t count) {
  if (count == 1) {
    out += std::to_string(firstIndex + 1);
    return;
  }
  out.append(std::to_string(count == 0 ? firstIndex : firstIndex + 1))
      .append(",")
      .append(std::to_string(count));
}

// The terminal's colour codes of each kind of line; all empty for a plain diff.
struct Palette {
  std::string_view file;
  std::string_view hunk;
  std::string_view removed;
  std::string_view added;
  std::string_view reset;
};

constexpr Palette kPlain{};
constexpr Palette kColored{"\x1b[1m", "\x1b[36m", "\x1b[31m", "\x1b[32m", "\x1b[m"};

std::string HunkHeader(const HunkRange& range, const Palette& palette) {
  std::string header(palette.hunk);
  header.append("@@ -");
  AppendRange(header, range.oldStart, range.oldCount);
  header.append(" +");
  AppendRange(header, range.newStart, range.newCount);
  return header.append(" @@").append(palette.reset).append("\n");
}

std::string FileHeader(std::string_view path, const Palette& palette) {
  std::string header;
  // An absolute path joins the prefix without a second "/", as git writes it.
  const std::string_view slash = path.starts_with('/') ? "" : "/";
  header.append(palette.file).append("--- a").append(slash).append(path).append(palette.reset).append("\n");
  return header.append(palette.file)
      .append("+++ b")
      .append(slash)
      .append(path)
      .append(palette.reset)
      .append("\n");
}

// The last few unchanged lines, the leading context of the next hunk.
class RecentLines {
 public:
  void Push(std::string_view line) {
    lines_[next_] = line;
    next_ = (next_ + 1) % kContext;
    count_ = std::min(count_ + 1, kContext);
  }
  std::size_t Count() const { return count_; }
  // Oldest first.
  std::string_view At(std::size_t index) const {
    return lines_[(next_ + kContext - count_ + index) % kContext];
  }

 private:
  std::array<std::string_view, kContext> lines_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

// The lines of the common prefix and of the middle are paired by their index; when one text's middle
// runs out first, the rest of the other's is removed or added there. The common suffix pairs from the
// end, so that lines dropped or added at the end show before it, where diff shows them.
//
// A hunk's header comes before its lines but needs their count, so the walk runs twice: the first pass
// only measures each hunk and the whole output, the second writes into a string of exactly that size.
class DiffPass {
 public:
  // Measures into `plan` when `out` is null; writes the hunks measured there otherwise.
  DiffPass(std::string_view before, std::string_view after, const Palette& palette,
           std::vector<HunkRange>& plan, std::string* out)
      : before_(before), after_(after), palette_(palette), plan_(plan), out_(out) {}

  // The bytes of the hunks.
  std::size_t Run() {
    const Split suffix = CommonSuffixStart(before_, after_, CommonPrefixEnd(before_, after_));
    Pair(before_.substr(0, suffix.before), after_.substr(0, suffix.after));
    LineCursor common(before_.substr(suffix.before));
    while (const std::optional<std::string_view> line = common.Next()) Unchanged(*line);
    EndHunk();
    return size_;
  }

 private:
  void Pair(std::string_view before, std::string_view after) {
    LineCursor old(before);
    LineCursor now(after);
    for (;;) {
      const char* oldAt = old.Position();
      const char* nowAt = now.Position();
      const std::optional<std::string_view> a = old.Next();
      const std::optional<std::string_view> b = now.Next();
      if (!a && !b) break;
      if (a && b && *a == *b) {
        EndRun(oldAt, nowAt);
        Unchanged(*a);
      } else {
        Changed(oldAt, nowAt);
      }
      oldIndex_ += a.has_value();
      newIndex_ += b.has_value();
    }
    EndRun(old.Position(), now.Position());
  }

  void Unchanged(std::string_view line) {
    recent_.Push(line);
    if (!inHunk_) return;
    if (gap_ == 0) gapBegin_ = line.data();
    gapEnd_ = line.data() + line.size();
    if (++gap_ > kMergeGap) EndHunk();
  }

  void Changed(const char* oldAt, const char* nowAt) {
    if (inRun_) return;
    if (inHunk_) {
      AppendLines(' ', Span(gapBegin_, gapEnd_));
    } else {
      StartHunk();
    }
    gap_ = 0;
    inRun_ = true;
    runBefore_ = oldAt;
    runAfter_ = nowAt;
  }

  void StartHunk() {
    inHunk_ = true;
    range_ = HunkRange{oldIndex_ - recent_.Count(), 0, newIndex_ - recent_.Count(), 0};
    if (out_ != nullptr) out_->append(HunkHeader(plan_[hunks_++], palette_));
    for (std::size_t i = 0; i < recent_.Count(); ++i) AppendLine(' ', recent_.At(i));
  }

  // A run of changed lines ends where the texts are at `oldAt` and `nowAt`: its old lines print first,
  // then its new ones.
  void EndRun(const char* oldAt, const char* nowAt) {
    if (!inRun_) return;
    inRun_ = false;
    AppendLines('-', Span(runBefore_, oldAt));
    AppendLines('+', Span(runAfter_, nowAt));
  }

  void EndHunk() {
    if (!inHunk_) return;
    inHunk_ = false;
    if (gap_ > 0) AppendLines(' ', Span(gapBegin_, gapEnd_), kContext);
    gap_ = 0;
    if (out_ != nullptr) return;
    size_ += HunkHeader(range_, palette_).size();
    plan_.push_back(range_);
  }

  // At most `limit` of the lines of `text`.
  void AppendLines(char mark, std::string_view text, std::size_t limit = SIZE_MAX) {
    LineCursor lines(text);
    for (std::size_t i = 0; i < limit; ++i) {
      const std::optional<std::string_view> line = lines.Next();
      if (!line) return;
      AppendLine(mark, *line);
    }
  }

  void AppendLine(char mark, std::string_view line) {
    const bool ended = line.ends_with('\n');
    const std::string_view body = ended ? line.substr(0, line.size() - 1) : line;
    const std::string_view color = mark == '-'   ? palette_.removed
                                   : mark == '+' ? palette_.added
                                                 : std::string_view();
    const std::string_view reset = color.empty() ? std::string_view() : palette_.reset;
    if (out_ == nullptr) {
      range_.oldCount += mark != '+';
      range_.newCount += mark != '-';
      size_ += color.size() + 1 + body.size() + reset.size() + (ended ? 1 : kNoNewline.size());
      return;
    }
    out_->append(color).append(1, mark).append(body).append(reset);
    out_->append(ended ? std::string_view("\n") : kNoNewline);
  }

  std::string_view before_;
  std::string_view after_;
  const Palette& palette_;
  std::vector<HunkRange>& plan_;
  std::string* out_;
  std::size_t size_ = 0;
  std::size_t hunks_ = 0;  // written so far
  RecentLines recent_;
  std::size_t oldIndex_ = 0;
  std::size_t newIndex_ = 0;
  bool inHunk_ = false;
  HunkRange range_;
  std::size_t gap_ = 0;  // unchanged lines since the hunk's last change, from gapBegin_ to gapEnd_
  const char* gapBegin_ = nullptr;
  const char* gapEnd_ = nullptr;
  bool inRun_ = false;
  const char* runBefore_ = nullptr;
  const char* runAfter_ = nullptr;
};

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view path, bool color) {
  if (before == after) return {};
  const Palette& palette = color ? kColored : kPlain;
  std::vector<HunkRange> plan;
  const std::size_t size = DiffPass(before, after, palette, plan, nullptr).Run();
  std::string out = FileHeader(path, palette);
  out.reserve(out.size() + size);
  DiffPass(before, after, palette, plan, &out).Run();
  return out;
}

}  // namespace declank::cli
