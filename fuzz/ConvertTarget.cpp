// Fuzz target: the conversion on arbitrary bytes. The first two bytes choose the eleven options and the
// layout, the rest is the text. Checks the lexer's line rule (each input line gives one output line; a
// final empty line of two or more gives none; no line gives one), that no output line holds a line break,
// that the whole-text form agrees with the line form and keeps every line, that the output stays within
// its bound, that a second run changes nothing, and that a tidy output trimmed of its lines' end blanks
// converts to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/OptionBits.h"

namespace {

using declank::ConversionOptions;
using declank::fuzz::kOptionBytes;
using declank::fuzz::OptionsFromBytes;
using declank::fuzz::Require;

// Every piece between line breaks (CR LF, LF or a lone CR), the piece after a final break included.
std::vector<std::string_view> SplitAtBreaks(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] != '\n' && text[pos] != '\r') continue;
    lines.push_back(text.substr(start, pos - start));
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    start = pos + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::size_t ExpectedLineCount(const std::vector<std::string_view>& lines) {
  if (lines.empty()) return 1;
  if (lines.size() >= 2 && lines.back().empty()) return lines.size() - 1;
  return lines.size();
}

// Every line break (CR LF, LF or a lone CR), in order.
std::vector<std::string_view> BreaksOf(std::string_view text) {
  std::vector<std::string_view> breaks;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] != '\n' && text[pos] != '\r') continue;
    const std::size_t length = text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    breaks.push_back(text.substr(pos, length));
    pos += length - 1;
  }
  return breaks;
}

bool EndsWithBreak(std::string_view text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

void CheckLineForm(const std::vector<std::string_view>& lines, const declank::OutputLines& out) {
  Require(out.size() == ExpectedLineCount(lines), "one output line per input line");
  for (std::size_t i = 0; i < out.size(); ++i) {
    Require(out[i].find('\r') == std::string_view::npos, "no output line holds a carriage return");
    Require(out[i].find('\n') == std::string_view::npos, "no output line holds a line feed");
  }
}

// ConvertText reads the text as the lines before a final break, gives each of them its output line (the
// empty last line that the line form drops included) and ends each with its own break.
std::string CheckTextForm(std::string_view text, const ConversionOptions& options) {
  std::vector<std::string_view> lines = SplitAtBreaks(text);
  if (EndsWithBreak(text)) lines.pop_back();
  const declank::ViewLineSource source(lines);
  const declank::OutputLines out = declank::ConvertSource(source, options);
  std::vector<std::string_view> outLines;
  for (std::size_t i = 0; i < out.size(); ++i) outLines.push_back(out[i]);
  if (lines.size() >= 2 && lines.back().empty()) outLines.emplace_back();
  Require(outLines.size() == std::max<std::size_t>(lines.size(), 1),
          "every input line gives one output line");
  const std::vector<std::string_view> breaks = BreaksOf(text);
  std::string expected;
  for (std::size_t i = 0; i < outLines.size(); ++i) {
    expected.append(outLines[i]);
    if (i < breaks.size()) expected.append(breaks[i]);
  }
  std::string converted = declank::ConvertText(text, options);
  Require(converted == expected, "ConvertText joins the lines of ConvertSource");
  return converted;
}

// A second run changes nothing. All-to-hex rewrites "$" and "%" literals by their value, so a first run's
// "$0000" becomes "$00" on the second; there the third run equals the second.
void CheckStable(std::string converted, const ConversionOptions& options) {
  if (options.cbAllToHex) converted = declank::ConvertText(converted, options);
  Require(declank::ConvertText(converted, options) == converted, "a second run changes nothing");
}

// At most kGrowthFactor bytes for each input byte and MostAddedPerLine for each line.
void CheckBound(std::string_view text, std::size_t lineCount, const std::string& converted,
                const ConversionOptions& options) {
  const std::size_t bound =
      declank::kGrowthFactor * text.size() + declank::MostAddedPerLine(options) * lineCount;
  Require(converted.size() <= bound, "the output stays within its bound");
}

// Every line without the blanks and tabs at its end, each break kept. A form feed or vertical tab is no
// blank to the conversion: a label before one is no lone label to the colon pass.
std::string TrimLineEnds(std::string_view text) {
  std::string trimmed;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const std::size_t last = line.find_last_not_of(" \t");
    trimmed.append(line.substr(0, last == std::string_view::npos ? 0 : last + 1));
    if (end == text.size()) break;
    const std::size_t breakEnd = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    trimmed.append(text.substr(end, breakEnd - end));
    start = breakEnd;
  }
  return trimmed;
}

// The layout writes no blanks at a line's end, so a trim on save and the formatter agree.
void CheckTrimmedTidy(const std::string& converted, const ConversionOptions& options) {
  if (!options.cbTidyText) return;
  std::string stable = converted;
  if (options.cbAllToHex) stable = declank::ConvertText(stable, options);
  const std::string trimmed = TrimLineEnds(stable);
  Require(declank::ConvertText(trimmed, options) == trimmed, "a trimmed tidy output converts to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ConversionOptions options = OptionsFromBytes(data, size);
  const std::size_t skip = size < kOptionBytes ? size : kOptionBytes;
  const std::string_view text(reinterpret_cast<const char*>(data) + skip, size - skip);

  const std::vector<std::string_view> lines = SplitAtBreaks(text);
  const declank::ViewLineSource source(lines);
  CheckLineForm(lines, declank::ConvertSource(source, options));
  const std::string converted = CheckTextForm(text, options);
  CheckBound(text, std::max<std::size_t>(lines.size(), 1), converted, options);
  CheckStable(converted, options);
  CheckTrimmedTidy(converted, options);
  return 0;
}
