/*
 * Converts the whole text, even for a narrow span, then compares old and new lines within the
 * span. Neighbouring changed lines merge into one edit, so the edits come out in ascending order
 * without overlap, and their positions all refer to the text as it was before any of them.
 */
#include "lsp/Formatting.h"

#include <algorithm>

#include "lexer/LineSource.h"

namespace declank::lsp {
namespace {

// What line `index` becomes. The lexer gives no line for an empty last line, which stays as it is.
std::string_view ConvertedLine(const OutputLines& converted, const std::vector<TextLine>& lines,
                               std::size_t index) {
  return index < converted.size() ? converted[index] : lines[index].content;
}

TextEdit ReplaceLines(const std::vector<TextLine>& lines, const OutputLines& converted, std::size_t first,
                      std::size_t last) {
  TextEdit edit;
  edit.range.start = {first, 0};
  // The range stops short of the last line's break, which therefore stays in place; only the
  // breaks between replaced lines are written again.
  edit.range.end = {last, Utf16Length(lines[last].content)};
  for (std::size_t i = first; i <= last; ++i) {
    edit.newText.append(ConvertedLine(converted, lines, i));
    if (i < last) edit.newText.append(lines[i].lineBreak);
  }
  return edit;
}

}  // namespace

std::vector<TextEdit> FormattingEdits(std::string_view text, const ConversionOptions& options,
                                      LineSpan span) {
  const std::vector<TextLine> lines = SplitLines(text);
  std::vector<std::string_view> contents;
  contents.reserve(lines.size());
  for (const TextLine& line : lines) contents.push_back(line.content);
  const OutputLines converted = ConvertSource(ViewLineSource(contents), options);

  std::vector<TextEdit> edits;
  // The default span ends at the largest size_t and is cut to the last line here; SplitLines gives
  // at least one line, so the subtraction cannot wrap.
  const std::size_t end = std::min(span.last, lines.size() - 1);
  for (std::size_t i = span.first; i <= end; ++i) {
    if (ConvertedLine(converted, lines, i) == lines[i].content) continue;
    std::size_t last = i;
    while (last < end && ConvertedLine(converted, lines, last + 1) != lines[last + 1].content) ++last;
    edits.push_back(ReplaceLines(lines, converted, i, last));
    i = last;
  }
  return edits;
}

LineSpan LinesOf(const Range& range) {
  const Position& start = range.start;
  const Position& end = range.end.line < start.line ? start : range.end;
  const bool endsAtLineStart = end.line > start.line && end.character == 0;
  return {start.line, endsAtLineStart ? end.line - 1 : end.line};
}

}  // namespace declank::lsp
