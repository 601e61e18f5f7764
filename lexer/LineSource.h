// What the lexer reads: the input as a count of lines and the line at an index. The conversion's callers
// give their text in this form.
#pragma once

#include <cstdint>
#include <span>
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

}  // namespace declank
