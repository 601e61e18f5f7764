#include "cli/UnifiedDiff.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <vector>

namespace declank::cli {
namespace {

constexpr std::size_t kContext = 3;

// Each line with its LF, the last one without when the text has no final line break.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

enum class Edit : char { Common = ' ', Delete = '-', Add = '+' };

struct Step {
  Edit edit;
  std::string_view line;
};

std::vector<Step> EditScript(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after) {
  dtl::Diff<std::string_view, std::vector<std::string_view>> diff(before, after);
  diff.compose();
  std::vector<Step> steps;
  for (const auto& [line, info] : diff.getSes().getSequence()) {
    const Edit edit = info.type == dtl::SES_ADD ? Edit::Add : info.type == dtl::SES_DELETE ? Edit::Delete : Edit::Common;
    steps.push_back(Step{edit, line});
  }
  return steps;
}

// "s,n" as diff prints a range: "s" alone for one line, the line before it for none.
std::string Range(std::size_t firstIndex, std::size_t count) {
  if (count == 1) return std::to_string(firstIndex + 1);
  return std::to_string(count == 0 ? firstIndex : firstIndex + 1) + "," + std::to_string(count);
}

class HunkWriter {
 public:
  HunkWriter(const std::vector<Step>& steps, std::string& out) : steps_(steps), out_(out) {}

  // Writes the hunk of steps [begin, end); `beforeIndex` and `afterIndex` are the line indexes at `begin`.
  void Write(std::size_t begin, std::size_t end, std::size_t beforeIndex, std::size_t afterIndex) {
    std::size_t beforeCount = 0;
    std::size_t afterCount = 0;
    for (std::size_t i = begin; i < end; ++i) {
      beforeCount += steps_[i].edit != Edit::Add;
      afterCount += steps_[i].edit != Edit::Delete;
    }
    out_ += "@@ -" + Range(beforeIndex, beforeCount) + " +" + Range(afterIndex, afterCount) + " @@\n";
    for (std::size_t i = begin; i < end; ++i) {
      out_.push_back(static_cast<char>(steps_[i].edit));
      out_.append(steps_[i].line);
      if (!steps_[i].line.ends_with('\n')) out_.append("\n\\ No newline at end of file\n");
    }
  }

 private:
  const std::vector<Step>& steps_;
  std::string& out_;
};

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view path) {
  if (before == after) return {};
  const std::vector<Step> steps = EditScript(SplitLines(before), SplitLines(after));
  std::string out;
  out.append("--- a/").append(path).append("\n+++ b/").append(path).append("\n");
  HunkWriter writer(steps, out);
  std::size_t beforeIndex = 0;
  std::size_t afterIndex = 0;
  std::size_t i = 0;
  while (i < steps.size()) {
    if (steps[i].edit == Edit::Common) {
      ++beforeIndex, ++afterIndex, ++i;
      continue;
    }
    // A hunk: context before, then the changes that fewer than 2 x context common lines part, then context.
    const std::size_t lead = std::min(kContext, i);
    std::size_t lastChange = i;
    for (std::size_t j = i; j < steps.size(); ++j) {
      if (steps[j].edit != Edit::Common) {
        lastChange = j;
      } else if (j - lastChange > 2 * kContext) {
        break;
      }
    }
    const std::size_t begin = i - lead;
    const std::size_t end = std::min(steps.size(), lastChange + 1 + kContext);
    writer.Write(begin, end, beforeIndex - lead, afterIndex - lead);
    for (std::size_t j = i; j < end; ++j) {
      beforeIndex += steps[j].edit != Edit::Add;
      afterIndex += steps[j].edit != Edit::Delete;
    }
    i = end;
  }
  return out;
}

}  // namespace declank::cli
