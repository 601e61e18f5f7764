/*
 * Checks how marker comments and chosen line ranges decide which lines of a text are converted and
 * which pass through untouched. The first tests take the pieces singly: reading a marker from one
 * line, turning the markers of a source into line ranges, and merging or cutting those ranges. The
 * later ones run whole conversions over text, over a line source and over an incrementally updated
 * window, and compare the exact output. Line ranges count from 0 and leave out their end line.
 */
#include "conversion/LineSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/Conversion.h"
#include "conversion/IncrementalConversion.h"

namespace declank {
namespace {

// The output lines as strings, for comparing with a list.
std::vector<std::string> Lines(const OutputLines& out) {
  // Each line is copied into a string of its own, so the list stays valid after the output object
  // is gone.
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < out.size(); ++i) lines.emplace_back(out[i]);
  return lines;
}


// The end of a default-constructed range means "to the end of the text", so the expected results
// below use it for regions that nothing closes.
constexpr std::int32_t kEnd = LineRange{}.end;

TEST(MarkerOf, ReadsTheCommentOnly) {
  struct Row {
    std::string_view line;
    ProtectionMarker marker;
  };
  // The marker has to open the comment, and its word has to end where the keyword ends: "off
  // hand-laid table" counts as off, while "offset" does not. Case matters, blanks around the colon
  // do not, and a semicolon inside a quoted string starts no comment.
  const Row rows[] = {
      {"; declank: off", ProtectionMarker::Off},
      {";declank:off", ProtectionMarker::Off},
      {"// declank: off", ProtectionMarker::Off},
      {"\t;\tdeclank :\ton", ProtectionMarker::On},
      {"        ld a,1 ; declank: off", ProtectionMarker::Off},
      {"; declank: skip-file", ProtectionMarker::SkipFile},
      {"; declank: off hand-laid table", ProtectionMarker::Off},
      {"; declank: offset", ProtectionMarker::None},
      {"; declank: one", ProtectionMarker::None},
      {"; declank off", ProtectionMarker::None},
      {"; DECLANK: OFF", ProtectionMarker::None},
      {"; see declank: off", ProtectionMarker::None},
      {"        db \"; declank: off\"", ProtectionMarker::None},  // inside a string
      {"        db '; declank: off' ; x", ProtectionMarker::None},
      {"declank: off", ProtectionMarker::None},  // no comment
      {"/ declank: off", ProtectionMarker::None},
      {"", ProtectionMarker::None},
  };
  for (const Row& row : rows) EXPECT_EQ(MarkerOf(row.line), row.marker) << row.line;
}

// This is a plain search for the word, without regard to comments or quotes. The texts with an
// extra "k" before or after the word make sure that a match is found at any offset, and that near
// misses such as "declan" are turned down.
TEST(MayHoldMarker, FindsTheWordAnywhere) {
  for (const std::string_view text : {"declank", "kk;declank: off", "declank\n", "a\nkdeclankk"}) {
    EXPECT_TRUE(MayHoldMarker(text)) << text;
  }
  for (const std::string_view text : {"", "k", "eclank", "declan", "declAnk", "ld a,k\n"}) {
    EXPECT_FALSE(MayHoldMarker(text)) << text;
  }
}

// The temporary line source lives until the return expression is finished, and the ranges come
// back by value.
std::vector<LineRange> Protected(const std::vector<std::string_view>& lines) {
  return ProtectedLines(ViewLineSource(lines));
}

// With "off" at index 1 and "on" at index 4, the region is {2, 4}: it starts one past the "off"
// and ends at the "on", which is itself left out.
TEST(ProtectedLines, RunFromTheLineAfterOffToTheLineBeforeOn) {
  EXPECT_EQ(Protected({"a", "; declank: off", "b", "c", "; declank: on", "d"}), (std::vector<LineRange>{{2, 4}}));
  // An "on" without an "off", a second "off" inside a region, and an "off" left open.
  EXPECT_EQ(Protected({"; declank: on", "; declank: off", "; declank: off", "b", "; declank: on",
                       "; declank: off", "c"}),
            (std::vector<LineRange>{{2, 4}, {6, kEnd}}));
  // Neighbouring markers would give the range {1, 1}, which holds no line and so is not reported.
  EXPECT_EQ(Protected({"; declank: off", "; declank: on"}), (std::vector<LineRange>{}));
  EXPECT_EQ(Protected({"a", "; declank: skip-file"}), (std::vector<LineRange>{{0, kEnd}}));
  // Twenty ordinary lines put the marker at index 20, one line too late to count. Erasing one of
  // them moves it to index 19, the twentieth line, where it protects the whole text, the lines
  // before it included.
  std::vector<std::string_view> late(20, "nop");
  late.push_back("; declank: skip-file");  // line 21: an ordinary comment
  EXPECT_EQ(Protected(late), (std::vector<LineRange>{}));
  late.erase(late.begin());
  EXPECT_EQ(Protected(late), (std::vector<LineRange>{{0, kEnd}}));
}

TEST(LineSelection, MergesAndCutsRanges) {
  EXPECT_TRUE(LineSelection().IsAll());
  // The ranges come unsorted and overlapping. {0, 2} and {1, 4} join to {0, 4}, {8, 10} and {9,
  // 12} join to {8, 12}, and the empty {6, 6} disappears.
  const LineSelection chosen = LineSelection::Only({{8, 10}, {0, 2}, {1, 4}, {6, 6}, {9, 12}});
  EXPECT_EQ(chosen.Ranges(), (std::vector<LineRange>{{0, 4}, {8, 12}}));
  EXPECT_TRUE(chosen.Contains(3));
  EXPECT_FALSE(chosen.Contains(4));
  EXPECT_FALSE(chosen.Contains(12));
  // Cutting can split a range or shorten several at once: {1, 2} splits {0, 4} into {0, 1} and {2,
  // 4}, {3, 9} trims these to {2, 3} and {9, 12}, and the open-ended cut leaves {9, 11}.
  EXPECT_EQ(chosen.Without({{1, 2}, {3, 9}, {11, kEnd}}).Ranges(), (std::vector<LineRange>{{0, 1}, {2, 3}, {9, 11}}));
  EXPECT_EQ(LineSelection().Without({{2, 5}}).Ranges(), (std::vector<LineRange>{{0, 2}, {5, kEnd}}));
  EXPECT_TRUE(LineSelection().Without({{0, kEnd}}).Ranges().empty());
}

ConversionOptions Tidy() {
  ConversionOptions options;
  options.cbTidyText = true;
  return options;
}

// A hand-laid table comes through byte for byte, and the tidy layout's nesting still counts the block
// keywords inside it, so the lines after it sit where a whole conversion puts them.
TEST(ProtectedRegions, KeepTheirBytesAndTheLayoutAfterThem) {
  const std::string input =
      "START: LD A,0x10\n"
      "; declank: off\n"
      "Table:  DB  0x01, 0x02   ;  hand laid\n"
      "  IF DEBUG\n"
      "Fill MACRO\n"
      "\tDW 0FFFFH\r\n"
      "; declank: on\n"
      "  LD B,0x20\n"
      "  ENDM\n"
      "  ENDIF\n"
      "  RET";
  const std::string expected =
      "START:                  ld a,$10                        ;\n"
      "; declank: off\n"
      "Table:  DB  0x01, 0x02   ;  hand laid\n"
      "  IF DEBUG\n"
      "Fill MACRO\n"
      "\tDW 0FFFFH\r\n"
      "; declank: on\n"
      "                          ld b,$20                      ;\n"
      "                          endm                          ;\n"
      "        endif                                           ;\n"
      "                        ret                             ;";
  EXPECT_EQ(ConvertText(input, Tidy()), expected);
  // Converting the result again must change nothing, which also shows that the markers are still
  // recognised after the first run.
  EXPECT_EQ(ConvertText(expected, Tidy()), expected);
}

// Stripping the comments of lines of code keeps the markers among them, so that a second run protects the
// same lines.
TEST(ProtectedRegions, StrippedCommentsKeepTheMarkers) {
  ConversionOptions options;
  options.cbStripLineComments = true;
  const std::string input =
      "  ld a,0x10 ; load\n"
      "Q ;declank:off\n"
      "  ld a,0x20 ; kept\n"
      "  nop // declank: on\n"
      "  ld a,0x30 ; load";
  const std::string expected =
      "  ld a,$10\n"
      "Q ;declank:off\n"
      "  ld a,0x20 ; kept\n"
      "  nop // declank: on\n"
      "  ld a,$30";
  EXPECT_EQ(ConvertText(input, options), expected);
  EXPECT_EQ(ConvertText(expected, options), expected);
  // Tidying together with stripping realigns the marker's own line and puts a blank after its
  // semicolon, yet the line below it keeps its bytes and its comment.
  options.cbTidyText = true;
  const std::string tidy = ConvertText(input, options);
  EXPECT_EQ(ConvertText(tidy, options), tidy);
  EXPECT_NE(tidy.find("Q                       ; declank:off\n  ld a,0x20 ; kept\n"), std::string::npos) << tidy;
}

// The mixed line breaks and the missing one at the end must survive as well, since the result is
// compared with the input itself.
TEST(ProtectedRegions, SkipFileLeavesTheWholeText) {
  const std::string input = "; declank: skip-file\r\nLD A,0x10\nNOP";
  EXPECT_EQ(ConvertText(input, {}), input);
}

// A carriage return inside a source line splits it into two output lines. Protection goes by
// source line, so both halves of index 2 stay as they are and both halves of index 4 are
// converted.
TEST(ProtectedRegions, ConvertSourceKeepsTheLinesToo) {
  const std::vector<std::string_view> lines = {"LD A,1", "; declank: off", "LD A,2\rLD A,3", "; declank: on",
                                               "LD A,4\rLD A,5"};
  EXPECT_EQ(Lines(ConvertSource(ViewLineSource(lines), {})),
            (std::vector<std::string>{"ld a,1", "; declank: off", "LD A,2", "LD A,3", "; declank: on", "ld a,4",
                                      "ld a,5"}));
}

TEST(ChosenLines, OnlyThoseLinesAreConverted) {
  const std::string input = "LD A,0x10\r\nLD B,0x20\nLD C,0x30\r\nLD D,0x40";
  const auto convert = [&](std::vector<LineRange> ranges) {
    TextBuffer out;
    ConvertTextInto(input, {}, LineSelection::Only(std::move(ranges)), out);
    return std::string(out.View());
  };
  // Every line, chosen or not, keeps its own line break.
  EXPECT_EQ(convert({{1, 2}}), "LD A,0x10\r\nld b,$20\nLD C,0x30\r\nLD D,0x40");
  // A range may reach past the text: of {3, 9} just index 3 exists here, and that line is
  // converted.
  EXPECT_EQ(convert({{3, 9}}), "LD A,0x10\r\nLD B,0x20\nLD C,0x30\r\nld d,$40");
  // An empty list chooses no line at all, unlike a default-constructed selection, which stands for
  // all lines.
  EXPECT_EQ(convert({}), input);
  EXPECT_EQ(convert({{0, kEnd}}), ConvertText(input, {}));
}

// The window's conversion shows protected lines as they are, and reports every line whose protection an
// edit changes.
TEST(ProtectedRegions, IncrementalConversionFollowsTheMarkers) {
  std::vector<std::string> lines(50, "LD A,B");
  // The views are rebuilt on each call because the edits below replace and erase strings, which
  // can leave earlier views dangling. They are kept in the closure so that they outlive the call
  // that returns a source over them.
  auto source = [&lines, views = std::vector<std::string_view>()]() mutable {
    views.assign(lines.begin(), lines.end());
    return ViewLineSource(views);
  };
  IncrementalConversion conversion;
  conversion.Convert(source(), {});
  EXPECT_EQ(conversion[20], "ld a,b");
  lines[10] = "; declank: off";
  // The edit replaces one line at index 10 by one line, but the open region reaches the end, so
  // the reported change covers 50 - 10 = 40 lines before and after.
  EXPECT_EQ(conversion.Update(source(), {}, {10, 1, 1}), (LineChange{10, 40, 40}));
  EXPECT_EQ(conversion[10], "; declank: off");
  EXPECT_EQ(conversion[49], "LD A,B");
  lines[30] = "; declank: on";
  // Closing the region at index 30 frees the lines below it, so the change runs from there to the
  // end, 20 lines; those above stay protected.
  EXPECT_EQ(conversion.Update(source(), {}, {30, 1, 1}), (LineChange{30, 20, 20}));
  EXPECT_EQ(conversion[29], "LD A,B");
  EXPECT_EQ(conversion[31], "ld a,b");
  lines[20] = "NOP";
  // An edit inside the region that touches no marker changes one line, which is shown as typed.
  EXPECT_EQ(conversion.Update(source(), {}, {20, 1, 1}), (LineChange{20, 1, 1}));
  EXPECT_EQ(conversion[20], "NOP");
  lines.erase(lines.begin() + 10);
  // Deleting the "off" replaces 20 old lines, the marker and the 19 it protected, by those 19
  // lines now converted. The change stops before the "on", whose line and followers read as
  // before.
  EXPECT_EQ(conversion.Update(source(), {}, {10, 1, 0}), (LineChange{10, 20, 19}));
  EXPECT_EQ(conversion[15], "ld a,b");
}

}  // namespace
}  // namespace declank
