// Properties of whole conversions over generated Z80 source: the line structure survives every option
// set, and with every rewriting off only the renamings, tabs and the spelling of numbers change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Generator.h"
#include "conversion/Conversion.h"

namespace declank {
namespace {

constexpr std::size_t kInputBytes = 300u << 10;

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// One output line per input line, except that an empty last line gives none (and no line at all still
// gives one empty line).
std::size_t ExpectedLineCount(const std::vector<std::string_view>& lines) {
  if (lines.empty() || !lines.back().empty()) return std::max<std::size_t>(lines.size(), 1);
  return std::max<std::size_t>(lines.size() - 1, 1);
}

ConversionOptions With(void (*change)(ConversionOptions&)) {
  ConversionOptions options;
  change(options);
  return options;
}

struct OptionSet {
  const char* name;
  ConversionOptions options;
};

const std::vector<OptionSet>& LineKeepingOptionSets() {
  static const std::vector<OptionSet> sets = {
      {"initial", ConversionOptions{}},
      {"fix colons", With([](ConversionOptions& o) { o.cbFixColons = true; })},
      {"strip comments", With([](ConversionOptions& o) { o.cbStripLineComments = true; })},
      {"tidy", With([](ConversionOptions& o) { o.cbTidyText = true; })},
      {"tidy, tab operands", With([](ConversionOptions& o) { o.cbTidyText = o.cbTabOperands = true; })},
      {"every flag", With([](ConversionOptions& o) {
         o.cbTokensToLowerCase = false;
         o.cbTokensToUpperCase = o.cbAllToHex = o.cbFixColons = o.cbStripLineComments = true;
         o.cbTidyText = o.cbTabOperands = true;
       })},
  };
  return sets;
}

ConversionOptions EveryRewritingOff() {
  ConversionOptions options;
  options.cbTokensToLowerCase = false;
  options.cbAlterHex = options.cbAlterOctal = options.cbAlterBin = false;
  options.cbStripSpuriousDPs = false;
  return options;
}

bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsWordChar(char c) { return IsLetterOrDigit(c) || c == '_' || c == '$' || c == '%'; }

// The apostrophe after the whole word "af" or "AF" names the alternate register and opens no string.
bool EndsWithWordAf(std::string_view text) {
  if (!text.ends_with("af") && !text.ends_with("AF")) return false;
  return text.size() == 2 || !IsWordChar(text[text.size() - 3]);
}

std::string_view Renamed(std::string_view word) {
  if (word == "TEXT" || word == "text" || word == "BYTE" || word == "byte") return "db";
  if (word == "WORD" || word == "word") return "dw";
  return word;
}

// A number is written as its item text: letters in upper case, except the x of "0x".
std::string NumberText(std::string_view source) {
  std::string text(source);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text.size() > 1 && text[0] == '0' && text[1] == 'X') text[1] = 'x';
  return text;
}

std::size_t RunEnd(std::string_view line, std::size_t pos, bool (*belongs)(char)) {
  while (pos < line.size() && belongs(line[pos])) ++pos;
  return pos;
}

// What a line becomes with every rewriting off, as far as the generator's vocabulary goes (its numbers
// end at a word boundary): strings and comments stand as written, a tab in the code becomes one space,
// TEXT, BYTE and WORD become "db" and "dw", and numbers are spelt as their item texts.
std::string VerbatimLine(std::string_view line) {
  std::string out;
  char quote = 0;
  for (std::size_t i = 0; i < line.size();) {
    const char c = line[i];
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (quote != 0) {
      const std::size_t length = c == '\\' && quote == '"' && next != '\0' ? 2 : 1;
      if (c == quote) quote = 0;
      out.append(line.substr(i, length));
      i += length;
    } else if (c == ';' || (c == '/' && next == '/')) {
      out.append(line.substr(i));
      break;
    } else if (c == '"' || c == '\'') {
      if (!(c == '\'' && EndsWithWordAf(out))) quote = c;
      out.push_back(c);
      ++i;
    } else if (c == '\t') {
      out.push_back(' ');
      ++i;
    } else if (IsWordStart(c)) {
      const std::size_t end = RunEnd(line, i, IsWordChar);
      out.append(Renamed(line.substr(i, end - i)));
      i = end;
    } else if (IsLetterOrDigit(c) || ((c == '$' || c == '#') && IsLetterOrDigit(next))) {
      const std::size_t end = RunEnd(line, i + 1, IsLetterOrDigit);
      out.append(NumberText(line.substr(i, end - i)));
      i = end;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

class GeneratedInputTest : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  GeneratedInputTest() : text_(test::GenerateZ80Source(kInputBytes, GetParam())), lines_(SplitLines(text_)) {}

  OutputLines Convert(const ConversionOptions& options) const {
    return ConvertSource(ViewLineSource(lines_), options);
  }

  const std::string text_;
  const std::vector<std::string_view> lines_;
};

TEST_P(GeneratedInputTest, EveryOptionSetKeepsOneOutputLinePerInputLine) {
  for (const OptionSet& set : LineKeepingOptionSets()) {
    const OutputLines output = Convert(set.options);
    ASSERT_EQ(output.size(), ExpectedLineCount(lines_)) << set.name;
    for (std::size_t i = 0; i < output.size(); ++i) {
      ASSERT_EQ(output[i].find('\r'), std::string_view::npos) << set.name << ", line " << i + 1;
    }
  }
}

TEST_P(GeneratedInputTest, WithEveryRewritingOffOnlyRenamingsTabsAndNumberSpellingsChange) {
  const OutputLines output = Convert(EveryRewritingOff());
  ASSERT_EQ(output.size(), ExpectedLineCount(lines_));
  int mismatches = 0;
  for (std::size_t i = 0; i < output.size() && mismatches < 5; ++i) {
    if (output[i] == VerbatimLine(lines_[i])) continue;
    ++mismatches;
    ADD_FAILURE() << "line " << i + 1 << ": " << lines_[i] << "\n  gives " << output[i] << "\n  expected "
                  << VerbatimLine(lines_[i]);
  }
}

// The defaults with each flag flipped in turn, each of those again with the tidy layout flipped, and
// every flag on and every flag off: a formatter is run again and again with whatever a user picked.
std::vector<ConversionOptions> StabilityOptionSets() {
  bool ConversionOptions::*const flags[] = {
      &ConversionOptions::cbTokensToLowerCase, &ConversionOptions::cbTokensToUpperCase,
      &ConversionOptions::cbAllToHex,          &ConversionOptions::cbAlterHex,
      &ConversionOptions::cbAlterOctal,        &ConversionOptions::cbAlterBin,
      &ConversionOptions::cbStripSpuriousDPs,  &ConversionOptions::cbFixColons,
      &ConversionOptions::cbStripLineComments, &ConversionOptions::cbTidyText,
      &ConversionOptions::cbTabOperands,
  };
  std::vector<ConversionOptions> sets;
  for (const auto flag : flags) {
    ConversionOptions options;
    options.*flag = !(options.*flag);
    sets.push_back(options);
    options.cbTidyText = !options.cbTidyText;
    sets.push_back(options);
  }
  ConversionOptions every;
  ConversionOptions none;
  for (const auto flag : flags) {
    every.*flag = true;
    none.*flag = false;
  }
  sets.push_back(every);
  sets.push_back(none);
  // Kept blanks, alone and with every flag but the layout, which they cannot go with.
  ConversionOptions kept;
  kept.keepBlanks = true;
  sets.push_back(kept);
  every.cbTidyText = false;
  every.keepBlanks = true;
  sets.push_back(every);
  return sets;
}

std::string FlagsText(const ConversionOptions& o) {
  std::string text;
  for (const bool flag : {o.cbTokensToLowerCase, o.cbTokensToUpperCase, o.cbAllToHex, o.cbAlterHex,
                          o.cbAlterOctal, o.cbAlterBin, o.cbStripSpuriousDPs, o.cbFixColons,
                          o.cbStripLineComments, o.cbTidyText, o.cbTabOperands}) {
    text.push_back(flag ? '1' : '0');
  }
  if (o.keepBlanks) text += " kept blanks";
  return text;
}

// The first line where two texts differ, for a message that shows the fault rather than two big texts.
std::string FirstDifference(std::string_view a, std::string_view b) {
  const std::vector<std::string_view> linesA = SplitLines(a);
  const std::vector<std::string_view> linesB = SplitLines(b);
  for (std::size_t i = 0; i < std::max(linesA.size(), linesB.size()); ++i) {
    const std::string_view x = i < linesA.size() ? linesA[i] : "(none)";
    const std::string_view y = i < linesB.size() ? linesB[i] : "(none)";
    if (x != y) return "line " + std::to_string(i + 1) + ":\n  " + std::string(x) + "\n  " + std::string(y);
  }
  return "same lines";
}

// All-to-hex rewrites "$" and "%" literals by value, so its first run's "$0000" becomes "$00" on the
// second run; there the third run must equal the second.
TEST_P(GeneratedInputTest, ASecondRunChangesNothing) {
  for (const ConversionOptions& options : StabilityOptionSets()) {
    std::string first = ConvertText(text_, options);
    if (options.cbAllToHex) first = ConvertText(first, options);
    const std::string second = ConvertText(first, options);
    EXPECT_EQ(first == second, true) << "options " << FlagsText(options) << ", " << FirstDifference(first, second);
  }
}

// Every line without the blanks at its end, as an editor's trim on save or a commit hook leaves it.
std::string TrimLineEnds(std::string_view text) {
  std::string trimmed;
  for (const std::string_view line : SplitLines(text)) {
    const std::size_t end = line.find_last_not_of(" \t");
    trimmed.append(line.substr(0, end == std::string_view::npos ? 0 : end + 1)).push_back('\n');
  }
  if (!text.empty() && text.back() != '\n') trimmed.pop_back();
  return trimmed;
}

// The layout adds no blanks at a line's end, so a trimmed tidy output is one the layout keeps: the
// formatter and the trim never fight.
TEST_P(GeneratedInputTest, ATrimmedTidyOutputConvertsToItself) {
  for (const ConversionOptions& options : StabilityOptionSets()) {
    if (!options.cbTidyText) continue;
    std::string first = ConvertText(text_, options);
    if (options.cbAllToHex) first = ConvertText(first, options);
    const std::string trimmed = TrimLineEnds(first);
    const std::string again = ConvertText(trimmed, options);
    EXPECT_EQ(again == trimmed, true) << "options " << FlagsText(options) << ", " << FirstDifference(trimmed, again);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedInputTest, ::testing::Values(1u, 7u, 1986u));

TEST(GeneratorTest, SameSeedSameTextOtherSeedOtherText) {
  EXPECT_EQ(test::GenerateZ80Source(50000, 3), test::GenerateZ80Source(50000, 3));
  EXPECT_NE(test::GenerateZ80Source(50000, 3), test::GenerateZ80Source(50000, 4));
}

TEST(GeneratorTest, WholeLfLinesOfAboutTheAskedSize) {
  const std::string text = test::GenerateZ80Source(kInputBytes);
  EXPECT_GE(text.size(), kInputBytes);
  EXPECT_LT(text.size(), kInputBytes + 2048);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(test::GenerateZ80Source(0), "");
}

// The real-source shape breaks every line with CR LF and is mostly comment.
TEST(GeneratorTest, RealSourceShapeHasCrLfLinesAndMostlyComments) {
  const std::string text = test::GenerateZ80Source(kInputBytes, 1, test::SourceShape::RealSource);
  std::size_t lf = 0;
  std::size_t crlf = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ++lf;
    if (i > 0 && text[i - 1] == '\r') ++crlf;
  }
  EXPECT_EQ(lf, crlf);
  EXPECT_EQ(text.compare(text.size() - 2, 2, "\r\n"), 0);
  std::size_t commentBytes = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\r', start);
    const std::size_t semicolon = text.find(';', start);
    if (semicolon < end) commentBytes += end - semicolon;
    start = end + 2;
  }
  EXPECT_GT(commentBytes * 100, text.size() * 35);
  EXPECT_NE(text, test::GenerateZ80Source(kInputBytes, 1));
}

}  // namespace
}  // namespace declank
