// The engine as the page's worker sees it. The worker holds the input pane's lines and converts only what
// an edit touched (IncrementalConversion); each answer is the run of output lines to put in place of
// the old ones, and which lines of the run differ from the input line at the same index. The page's
// panes hold their lines with "\n" between them, so a pane of n lines has n - 1 line breaks and the text
// "a\n" is the two lines "a" and "".
//
// Bytes go in and out as UTF-8 through views of the module's memory; the worker does the encoding itself
// (TextEncoder, TextDecoder), which is far quicker than a string conversion character by character.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"
#include "conversion/DialectMarks.h"
#include "conversion/Dialects.h"
#include "conversion/IncrementalConversion.h"
#include "lexer/LineSource.h"

namespace {

using declank::ConversionOptions;
using declank::IncrementalConversion;
using declank::LineChange;
using declank::LineStore;
using emscripten::val;

// Splits UTF-8 text at "\n" into `lines`: the text "" is one empty line.
void SplitLines(std::string_view text, LineStore& lines) {
  lines.clear();
  std::size_t begin = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', begin)) {
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  lines.push_back(text.substr(begin));
}

std::string_view BytesOf(const val& bytes, std::string& buffer) {
  buffer.resize(bytes["length"].as<std::size_t>());
  val(emscripten::typed_memory_view(buffer.size(), buffer.data())).call<void>("set", bytes);
  return buffer;
}

// The pane's lines as the conversion reads them: a final empty pane line is the end of the one before,
// not a line of its own (as when the text is read from a file).
class PaneLines final : public declank::LineSource {
 public:
  PaneLines() { Load({}); }
  std::int32_t LineCount() const override {
    const auto lines = static_cast<std::int32_t>(lines_.size());
    return lines > 0 && lines_[lines_.size() - 1].empty() ? lines - 1 : lines;
  }
  std::string_view LineAt(std::int32_t index) const override {
    return index >= 0 && index < LineCount() ? lines_[static_cast<std::size_t>(index)] : std::string_view();
  }
  bool LinesMayHoldCR() const override { return false; }

  std::size_t PaneLineCount() const { return lines_.size(); }
  std::string_view PaneLine(std::size_t index) const { return lines_[index]; }
  void Load(std::string_view text) { SplitLines(text, lines_); }
  void Replace(std::size_t first, std::size_t oldCount, std::string_view text) {
    SplitLines(text, fresh_);
    lines_.Replace(first, oldCount, fresh_);
  }

 private:
  LineStore lines_;  // never empty: the empty text is one empty line
  LineStore fresh_;
};

// One worker's conversion. Each call answers with an object that the worker reads before the next call:
// {first, oldCount, newCount, text, marksFirst, marksOldCount, marks, changed, lines}. Output pane lines
// [first, first + oldCount) become the lines of `text` (UTF-8, "\n" between them); the change flags of
// lines [marksFirst, marksFirst + marksOldCount) become `marks` (one byte a line, 1 when the output line
// differs from the input line); `changed` counts the flagged lines, `lines` the pane lines.
class WebConversion {
 public:
  // A new input: the answer covers all of both panes, and with the classic reading it names the first
  // mark of another assembler's source in `mark` ({dialect, text, line}; null when there is none).
  val Load(const val& bytes, const ConversionOptions& options) {
    const std::string_view text = BytesOf(bytes, buffer_);
    const auto mark = options.dialect == declank::TDialect::Classic ? declank::FindDialectMark(text) : std::nullopt;
    input_.Load(text);
    conversion_.Convert(input_, options);
    val answer = Answer(WholeInput(), WholeInput());
    answer.set("mark", mark ? MarkOf(*mark) : val::null());
    return answer;
  }

  // Input pane lines [first, first + oldCount) became the lines of `bytes`.
  val Edit(std::int32_t first, std::int32_t oldCount, const val& bytes, const ConversionOptions& options) {
    // A range outside the lines held would mean the page and the worker disagree; the page then sends
    // the whole text again.
    if (first < 0 || oldCount < 1 || first + oldCount > paneLines_)
      throw std::out_of_range("edit outside the input");
    const std::int32_t oldLines = input_.LineCount();
    input_.Replace(static_cast<std::size_t>(first), static_cast<std::size_t>(oldCount),
                   BytesOf(bytes, buffer_));
    const auto newCount = static_cast<std::int32_t>(input_.PaneLineCount()) - (paneLines_ - oldCount);
    const LineChange paneEdit{first, oldCount, newCount};
    return Answer(conversion_.Update(input_, options, SourceEdit(paneEdit, oldLines)), paneEdit);
  }

  // The same input with other options (or the same ones, which converts nothing again).
  val Reconvert(const ConversionOptions& options) {
    return Answer(conversion_.Update(input_, options, {}), {});
  }

 private:
  static val MarkOf(const declank::TDialectMark& mark) {
    val found = val::object();
    found.set("dialect", std::string(declank::DialectName(mark.dialect)));
    found.set("text", std::string(mark.mark));
    found.set("line", static_cast<double>(mark.line));
    return found;
  }

  LineChange WholeInput() const { return {0, paneLines_, static_cast<std::int32_t>(input_.PaneLineCount())}; }

  // An edit that reaches the last line of either text may have made a final empty pane line a line of
  // the source or taken one away, so it covers the rest of both.
  LineChange SourceEdit(LineChange edit, std::int32_t oldLines) const {
    const std::int32_t newLines = input_.LineCount();
    if (edit.first + edit.oldCount >= oldLines || edit.first + edit.newCount >= newLines) {
      edit.first = std::min({edit.first, oldLines, newLines});
      edit.oldCount = oldLines - edit.first;
      edit.newCount = newLines - edit.first;
    }
    return edit;
  }

  // The output pane has a line for every input pane line: the conversion's lines, then an empty line
  // for each input line that gave none (a final empty line, a final line break).
  std::string_view OutputLine(std::size_t index) const {
    return index < conversion_.size() ? conversion_[index] : std::string_view();
  }

  val Answer(LineChange output, LineChange paneEdit) {
    const auto lines = static_cast<std::int32_t>(input_.PaneLineCount());
    const auto outputLines = static_cast<std::int32_t>(conversion_.size());
    // When the empty lines after the conversion's own changed in number, the change runs to the end.
    if (lines - outputLines != paneLines_ - outputLines_) {
      if (output.Empty()) output.first = outputLines;
      output.oldCount = paneLines_ - output.first;
      output.newCount = lines - output.first;
    }
    text_.clear();
    for (std::int32_t i = output.first; i < output.first + output.newCount; ++i) {
      if (i > output.first) text_.push_back('\n');
      text_.append(OutputLine(static_cast<std::size_t>(i)));
    }
    const LineChange marked = RemarkLines(output.Empty()     ? paneEdit
                                          : paneEdit.Empty() ? output
                                                             : Cover(paneEdit, output));
    paneLines_ = lines;
    outputLines_ = outputLines;

    val answer = val::object();
    answer.set("first", output.first);
    answer.set("oldCount", output.oldCount);
    answer.set("newCount", output.newCount);
    answer.set("text", val(emscripten::typed_memory_view(
                           text_.size(), reinterpret_cast<const unsigned char*>(text_.data()))));
    answer.set("marksFirst", marked.first);
    answer.set("marksOldCount", marked.oldCount);
    answer.set("marks", val(emscripten::typed_memory_view(static_cast<std::size_t>(marked.newCount),
                                                          marks_.data() + marked.first)));
    answer.set("changed", changed_);
    answer.set("lines", lines);
    return answer;
  }

  // Two changes of the same old lines into the same new lines, as one; the lines after both moved alike.
  static LineChange Cover(LineChange a, LineChange b) {
    const std::int32_t first = std::min(a.first, b.first);
    const std::int32_t oldEnd = std::max(a.first + a.oldCount, b.first + b.oldCount);
    const std::int32_t newEnd = std::max(a.first + a.newCount, b.first + b.newCount);
    return {first, oldEnd - first, newEnd - first};
  }

  // Flags the lines of `change` again (after the change, in new line numbers) and keeps the count.
  LineChange RemarkLines(LineChange change) {
    const auto first = static_cast<std::size_t>(change.first);
    const auto old = marks_.begin() + change.first;
    changed_ -= static_cast<std::int32_t>(std::count(old, old + change.oldCount, 1));
    if (change.newCount > change.oldCount) {
      marks_.insert(old + change.oldCount, static_cast<std::size_t>(change.newCount - change.oldCount), 0);
    } else {
      marks_.erase(old + change.newCount, old + change.oldCount);
    }
    for (std::size_t i = first; i < first + static_cast<std::size_t>(change.newCount); ++i) {
      marks_[i] = OutputLine(i) != input_.PaneLine(i);
      changed_ += marks_[i];
    }
    return change;
  }

  PaneLines input_;
  IncrementalConversion conversion_;
  // Before the first run both panes hold the empty text: one empty line, and no line of the conversion.
  std::int32_t paneLines_ = 1;    // input (and output) pane lines at the last answer
  std::int32_t outputLines_ = 0;  // the conversion's lines at the last answer
  std::vector<std::uint8_t> marks_ = {0};
  std::int32_t changed_ = 0;
  std::string buffer_;
  std::string text_;
};

// The dialect travels as its name; a name the engine does not know is the classic reading.
std::string DialectOf(const ConversionOptions& options) { return std::string(declank::DialectName(options.dialect)); }
void SetDialect(ConversionOptions& options, std::string name) {
  options.dialect = declank::DialectFromName(name).value_or(declank::TDialect::Classic);
}

}  // namespace

EMSCRIPTEN_BINDINGS(declank) {
  emscripten::value_object<ConversionOptions>("ConversionOptions")
      .field("cbTokensToLowerCase", &ConversionOptions::cbTokensToLowerCase)
      .field("cbTokensToUpperCase", &ConversionOptions::cbTokensToUpperCase)
      .field("cbAllToHex", &ConversionOptions::cbAllToHex)
      .field("cbAlterHex", &ConversionOptions::cbAlterHex)
      .field("cbAlterOctal", &ConversionOptions::cbAlterOctal)
      .field("cbAlterBin", &ConversionOptions::cbAlterBin)
      .field("cbStripSpuriousDPs", &ConversionOptions::cbStripSpuriousDPs)
      .field("cbFixColons", &ConversionOptions::cbFixColons)
      .field("cbStripLineComments", &ConversionOptions::cbStripLineComments)
      .field("cbTidyText", &ConversionOptions::cbTidyText)
      .field("cbTabOperands", &ConversionOptions::cbTabOperands)
      .field("codeColumn", &ConversionOptions::codeColumn)
      .field("commentColumn", &ConversionOptions::commentColumn)
      .field("blockIndent", &ConversionOptions::blockIndent)
      .field("emptyComment", &ConversionOptions::emptyComment)
      .field("dialect", &DialectOf, &SetDialect);
  emscripten::class_<WebConversion>("WebConversion")
      .constructor<>()
      .function("load", &WebConversion::Load)
      .function("edit", &WebConversion::Edit)
      .function("reconvert", &WebConversion::Reconvert);
}
