// What the lexer reads: the input as a count of lines and the line at an index, which the conversion's
// callers give, or the lines of one whole text; and the line break the output takes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>

namespace declank {

// The input lines: a count and the line at a 0-based index, without its line break. The count never
// includes an empty last line made by a final line break; an index at or past the count gives "".
// The lexer keeps views of the lines it fetched, so every view handed out must stay valid for the run.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual std::int32_t LineCount() const = 0;
  virtual std::string_view LineAt(std::int32_t index) const = 0;
  // Whether a line may hold a carriage return; lines cut from a text at its own line breaks never do.
  virtual bool LinesMayHoldCR() const { return true; }
};

// Lines held by the caller as views.
class ViewLineSource final : public LineSource {
 public:
  explicit ViewLineSource(std::span<const std::string_view> lines) : lines_(lines) {}
  std::int32_t LineCount() const override { return static_cast<std::int32_t>(lines_.size()); }
  std::string_view LineAt(std::int32_t index) const override {
    return index >= 0 && index < LineCount() ? lines_[index] : std::string_view();
  }

 private:
  std::span<const std::string_view> lines_;
};

// Position of the first CR or LF at or after `pos`, or the text's length: memchr finds the next LF. A CR
// right before it is the CR of a CR LF; only a text with a lone CR needs a second memchr for a CR that
// breaks the line earlier.
inline std::size_t FindLineBreak(std::string_view text, std::size_t pos, bool mayHoldLoneCR) {
  const char* const from = text.data() + pos;
  const void* lf = std::memchr(from, '\n', text.size() - pos);
  const std::size_t end =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
  if (mayHoldLoneCR) {
    const void* cr = std::memchr(from, '\r', end - pos);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) : end;
  }
  return end > pos && text[end - 1] == '\r' ? end - 1 : end;
}

struct LineBreakCount {
  std::size_t lineFeeds = 0;
  std::size_t carriageReturns = 0;
  std::size_t loneCarriageReturns = 0;  // a CR that no LF follows
};

// The line breaks in one branch-free pass.
LineBreakCount CountLineBreaks(std::string_view text);

// Lines of a whole text, found one after the other as the lexer asks for them. The lexer counts lines and
// positions in 32 bits, so a text of 2 GiB or more is refused rather than read wrongly.
class TextLineSource final : public LineSource {
 public:
  explicit TextLineSource(std::string_view text) : TextLineSource(text, CountLineBreaks(text)) {}
  // With the text's line breaks, where they are counted already.
  TextLineSource(std::string_view text, const LineBreakCount& breaks) : text_(text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::length_error("text of 2 GiB or more");
    }
    mayHoldLoneCR_ = breaks.loneCarriageReturns > 0;
    // Breaks of one kind only: all LF, all CR LF or all lone CR.
    const std::size_t crLineFeeds = breaks.carriageReturns - breaks.loneCarriageReturns;
    mixedBreaks_ = (breaks.loneCarriageReturns > 0 && breaks.lineFeeds > 0) ||
                   (crLineFeeds > 0 && crLineFeeds < breaks.lineFeeds);
    count_ = static_cast<std::int32_t>(breaks.lineFeeds + breaks.loneCarriageReturns +
                                       (!text.empty() && !EndsWithBreak()));
    cursorEnd_ = FindBreak(0);
  }

  std::int32_t LineCount() const override { return count_; }
  // A lone CR breaks the line as a LF does.
  bool LinesMayHoldCR() const override { return false; }

  // The lexer asks for each line once, in order (and again after a look-ahead), so a cursor that only
  // moves forward finds every line with one search.
  std::string_view LineAt(std::int32_t index) const override {
    if (index < 0 || index >= count_) return {};
    if (index < cursorIndex_) {
      cursorIndex_ = 0;
      cursorPos_ = 0;
      cursorEnd_ = FindBreak(0);
    }
    for (; cursorIndex_ < index; ++cursorIndex_) {
      cursorPos_ = BreakEnd(cursorEnd_);
      cursorEnd_ = FindBreak(cursorPos_);
    }
    return {text_.data() + cursorPos_, cursorEnd_ - cursorPos_};
  }

  // The text's first line break, or LF when it has none.
  std::string_view FirstBreak() const {
    const std::size_t end = FindBreak(0);
    if (end == text_.size()) return "\n";
    return text_.substr(end, BreakEnd(end) - end);
  }

  bool EndsWithBreak() const { return !text_.empty() && (text_.back() == '\n' || text_.back() == '\r'); }

  // The lexer gives no line for an empty last line of two or more. The last line is empty when the text's
  // final break follows another break: read at the text's end, not by walking to its last line.
  bool EndsWithEmptyLine() const {
    if (count_ < 2 || !EndsWithBreak()) return false;
    std::size_t end = text_.size() - 1;
    if (text_[end] == '\n' && end > 0 && text_[end - 1] == '\r') --end;
    return end > 0 && (text_[end - 1] == '\n' || text_[end - 1] == '\r');
  }

  // The text itself, for a reader that finds the line ends of a text without a lone CR on its own way.
  std::string_view Text() const { return text_; }
  bool MayHoldLoneCR() const { return mayHoldLoneCR_; }
  // The text's line breaks are not all of one kind.
  bool HasMixedBreaks() const { return mixedBreaks_; }

  // Puts the cursor on the line `index`, which starts at `pos`, so that the lexer's next request finds it
  // without walking the lines before it.
  void SeekLine(std::int32_t index, std::size_t pos) const {
    cursorIndex_ = index;
    cursorPos_ = pos;
    cursorEnd_ = FindBreak(pos);
  }

 private:
  std::size_t FindBreak(std::size_t pos) const { return FindLineBreak(text_, pos, mayHoldLoneCR_); }

  // Where the next line starts after the break at `end` (or the end of the text).
  std::size_t BreakEnd(std::size_t end) const {
    if (end >= text_.size()) return text_.size();
    return text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? end + 2 : end + 1;
  }

  std::string_view text_;
  bool mayHoldLoneCR_ = false;
  bool mixedBreaks_ = false;
  std::int32_t count_ = 0;
  mutable std::int32_t cursorIndex_ = 0;  // the line at cursorPos_, which ends at cursorEnd_
  mutable std::size_t cursorPos_ = 0;
  mutable std::size_t cursorEnd_ = 0;
};

// The line break the output takes after each line: CR LF, LF, CR or none.
class TLineBreak {
 public:
  explicit TLineBreak(std::string_view text) : size_(std::min(text.size(), kRoom)) {
    for (std::size_t i = 0; i < size_; ++i) bytes_[i] = text[i];  // an empty break may point nowhere
  }
  // The most it writes: both bytes go in one store, whatever the break's size.
  static constexpr std::size_t kRoom = 2;
  // Writes the break at `out`, which has kRoom bytes, and returns its end.
  char* WriteAt(char* out) const {
    std::memcpy(out, bytes_.data(), kRoom);
    return out + size_;
  }
  std::size_t size() const { return size_; }

 private:
  std::array<char, kRoom> bytes_{};
  std::size_t size_;
};

}  // namespace declank
