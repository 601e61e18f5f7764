/*
 * Checks the edits an editor receives when it formats a document or a range of its lines. The text
 * is converted as a whole, and each run of neighbouring changed lines becomes one edit, so
 * unchanged lines are not touched. Applying the edits must give exactly what ConvertText gives for
 * the whole text. Lines and characters count from 0, and characters are UTF-16 code units.
 */
#include "lsp/Formatting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace declank::lsp {
namespace {

// Has no start character, because an edit always begins at the start of a line; ExpectEdits checks
// that it is 0. The last line is included in the edit.
struct ExpectedEdit {
  std::size_t firstLine;
  std::size_t lastLine;
  std::size_t lastCharacter;
  std::string newText;
};

void ExpectEdits(const std::vector<TextEdit>& edits, const std::vector<ExpectedEdit>& expected, const char* name) {
  // Stops this helper before the loop could index past the shorter list. It does not stop the
  // calling test.
  ASSERT_EQ(edits.size(), expected.size()) << name;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    EXPECT_EQ(edits[i].range.start.line, expected[i].firstLine) << name << " edit " << i;
    EXPECT_EQ(edits[i].range.start.character, 0u) << name << " edit " << i;
    EXPECT_EQ(edits[i].range.end.line, expected[i].lastLine) << name << " edit " << i;
    EXPECT_EQ(edits[i].range.end.character, expected[i].lastCharacter) << name << " edit " << i;
    EXPECT_EQ(edits[i].newText, expected[i].newText) << name << " edit " << i;
  }
}

// Applies edits (line ranges, in order, not overlapping) the way a client does.
std::string Apply(const std::string& text, const std::vector<TextEdit>& edits) {
  Document document(text);
  // Goes from the last edit to the first: an edit that changes the number of lines would shift the
  // positions of those after it, but not of those before.
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) document.Replace(edit->range, edit->newText);
  return std::string(document.Text());
}

TEST(FormattingEdits, ReplaceOnlyTheRunsOfChangedLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<ExpectedEdit> edits;
  };
  const std::vector<Case> cases = {
      {"nothing to do", "nop\nld a,1\n", {}},
      {"empty document", "", {}},
      {"one line", "nop\nLD A,1\nnop", {{1, 1, 6, "ld a,1"}}},
      {"a run of lines in one edit", "LD A,1\nLD B,2\nnop\nRET", {{0, 1, 6, "ld a,1\nld b,2"}, {3, 3, 3, "ret"}}},
      {"each line keeps its break", "LD A,1\r\nLD B,2\rLD C,3\n", {{0, 2, 6, "ld a,1\r\nld b,2\rld c,3"}}},
      {"end counted in UTF-16", "LD A,'é' ; 日本\n", {{0, 0, 13, "ld a,'é' ; 日本"}}},
      {"trailing empty lines stay", "LD A,1\n\n\n", {{0, 0, 6, "ld a,1"}}},
  };
  for (const Case& c : cases) {
    ExpectEdits(FormattingEdits(c.text, ConversionOptions{}), c.edits, c.name);
  }
}

TEST(FormattingEdits, GiveTheWholeTextConversion) {
  ConversionOptions tidy;
  tidy.cbTidyText = true;
  // Covers LF, CR LF and lone CR breaks, since the edits must keep each of them.
  const std::string texts[] = {"LD A,0x1F\n  IF X\nnop\n  ENDIF\n", "start: LD A,1\r\n\r\n  RET\r\n", "x\ry\r"};
  for (const std::string& text : texts) {
    for (const ConversionOptions& options : {ConversionOptions{}, tidy}) {
      EXPECT_EQ(Apply(text, FormattingEdits(text, options)), ConvertText(text, options)) << text;
    }
  }
}

TEST(FormattingEdits, ARangeChangesOnlyItsLinesLaidOutAsInTheWholeText) {
  ConversionOptions tidy;
  tidy.cbTidyText = true;
  const std::string text = "  IF X\nLD A,1\nLD B,2\nLD C,3\n  ENDIF\n";
  const std::vector<TextEdit> whole = FormattingEdits(text, tidy);
  ASSERT_EQ(whole.size(), 1u);
  const std::vector<TextEdit> range = FormattingEdits(text, tidy, {2, 3});
  ASSERT_EQ(range.size(), 1u);
  EXPECT_EQ(range[0].range.start.line, 2u);
  EXPECT_EQ(range[0].range.end.line, 3u);
  // The tidy levels come from the IF above the range.
  const std::string converted = ConvertText(text, tidy);
  // The lines are views into the converted text, so it has to be a named variable that outlives
  // them.
  const std::vector<TextLine> lines = SplitLines(converted);
  EXPECT_EQ(range[0].newText, std::string(lines[2].content) + "\n" + std::string(lines[3].content));
  EXPECT_TRUE(FormattingEdits(text, tidy, {7, 9}).empty());
}

TEST(LinesOf, ARangeEndingAtALineStartLeavesThatLineOut) {
  struct Case {
    Range range;
    std::size_t first;
    std::size_t last;
  };
  // An end at character 0 of a later line leaves that line out, which is what selecting whole
  // lines produces. A span never becomes empty: a cursor or a reversed range still gives the
  // start's line.
  const Case cases[] = {
      {{{2, 0}, {2, 0}}, 2, 2},  // a cursor
      {{{1, 3}, {4, 2}}, 1, 4},
      {{{1, 0}, {4, 0}}, 1, 3},  // whole lines 1 to 3
      {{{3, 5}, {1, 0}}, 3, 3},  // an end before the start
  };
  for (const Case& c : cases) {
    const LineSpan span = LinesOf(c.range);
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
  }
}

// Protected lines get no edit, and the lines after them keep the place the whole conversion gives them.
TEST(FormattingEdits, LeaveProtectedRegionsAlone) {
  ConversionOptions tidy;
  tidy.cbTidyText = true;
  const std::string text = "; declank: off\nM MACRO\n; declank: on\n  LD A,1\n";
  const std::vector<TextEdit> edits = FormattingEdits(text, tidy);
  ExpectEdits(edits, {{3, 3, 8, "                          ld a,1                        ;"}}, "protected");
  EXPECT_EQ(Apply(text, edits), ConvertText(text, tidy));
}

}  // namespace
}  // namespace declank::lsp
