// The tool's smaller units: the unified diff against "diff -u", the source patterns, the progress line
// and the failure line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DiffReference.h"
#include "ToolProcess.h"
#include "cli/Failure.h"
#include "cli/InputFiles.h"
#include "cli/Progress.h"
#include "cli/UnifiedDiff.h"
#include "conversion/Conversion.h"

namespace declank::cli {
namespace {

struct DiffCase {
  std::string name;
  std::string before;
  std::string after;
};

std::string Numbered(int count, int changedEvery, const std::string& tail) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += (changedEvery > 0 && i % changedEvery == 0 ? "NEW " : "line ") + std::to_string(i) + "\n";
  }
  return text + tail;
}

TEST(CliUnifiedDiff, MatchesDiffUWhenLinesKeepTheirPlaces) {
  if (!test::DiffReference::Available()) GTEST_SKIP() << "diff or patch is not installed";
  const std::vector<DiffCase> cases = {
      {"one line", "a\n", "b\n"},
      {"insert into empty", "", "a\nb\n"},
      {"delete everything", "a\nb\n", ""},
      {"first line", Numbered(10, 0, ""), "X\n" + Numbered(10, 0, "").substr(7)},
      {"last line", Numbered(10, 0, ""), Numbered(9, 0, "X\n")},
      {"changes 6 apart join", Numbered(20, 0, ""), Numbered(20, 7, "")},
      {"changes 7 apart part", Numbered(30, 0, ""), Numbered(30, 8, "")},
      {"every line", Numbered(5, 0, ""), Numbered(5, 1, "")},
      {"a block of changed lines", "a\nb\nc\nd\ne\nf\ng\n", "a\nB\nC\nD\ne\nF\ng\n"},
      {"trailing lines dropped", "a\nb\n\n\n", "a\nB\n\n"},
      {"trailing lines dropped far from a change", Numbered(12, 0, "\n\n"), Numbered(12, 0, "\n")},
      {"no final line break, changed", "a\nb", "a\nc"},
      {"final line break added", "a\nb", "a\nb\n"},
      {"final line break removed, context", "a\nb\nc\nd\ne", "A\nb\nc\nd\ne"},
      {"CR LF lines", "a\r\nb\r\n", "a\r\nB\r\n"},
      {"line breaks made uniform", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},
  };
  const test::DiffReference tool;
  for (const DiffCase& c : cases) {
    const std::string diff = UnifiedDiff(c.before, c.after, "f.asm");
    // Equality with diff fixes the exact text, headers and hunk ranges included; the patch check
    // after it shows that the diff also leads from the old text to the new.
    EXPECT_EQ(diff, tool.DiffU(c.before, c.after)) << c.name;
    EXPECT_EQ(tool.Patched(c.before, diff), c.after) << c.name;
  }
  // Equal texts give an empty string, without even the two header lines.
  EXPECT_EQ(UnifiedDiff("same\n", "same\n", "f.asm"), "");
}

// Lines compared by place show a shifted line as changed where diff would find it moved; the patch
// still gives the new text.
TEST(CliUnifiedDiff, ShiftedLinesStillGiveADiffThatPatchApplies) {
  if (!test::DiffReference::Available()) GTEST_SKIP() << "diff or patch is not installed";
  // In each case the line count changes before the end, so later lines no longer stand at their
  // old index. The lone CR, for one, turns three lines into four and moves "c" from the third
  // place to the fourth.
  const std::vector<DiffCase> cases = {
      {"insertions and deletions", "a\nb\nc\nd\ne\nf\n", "a\nc\nd\nx\ny\ne\nf\n"},
      {"a lone CR becomes a line break", "x\na\rb\nc\n", "x\na\nb\nc\n"},
      {"lines added in the middle", Numbered(20, 0, ""), Numbered(10, 0, "new\n") + Numbered(20, 0, "").substr(80)},
  };
  const test::DiffReference tool;
  for (const DiffCase& c : cases) {
    // Only the patched result is checked, since the diff's text may rightly differ from what "diff
    // -u" prints here.
    EXPECT_EQ(tool.Patched(c.before, UnifiedDiff(c.before, c.after, "f.asm")), c.after) << c.name;
  }
}

// The assembler fixtures and their conversions under several option sets; tagging each line with its
// index keeps "diff -u" from pairing a line with an equal one elsewhere (such as a blank line).
TEST(CliUnifiedDiff, MatchesDiffUOnTheFixtures) {
  if (!test::DiffReference::Available()) GTEST_SKIP() << "diff or patch is not installed";
  ConversionOptions tidy;
  tidy.cbTidyText = true;
  // Copied from tidy, so cbTidyText is on in this set too.
  ConversionOptions all = tidy;
  all.cbTokensToUpperCase = all.cbTokensToLowerCase = false;
  all.cbAllToHex = all.cbFixColons = all.cbStripLineComments = all.cbTabOperands = true;
  const test::DiffReference tool;
  for (const auto& entry : std::filesystem::directory_iterator(DECLANK_FIXTURES)) {
    const std::string source = test::ReadFileBytes(entry.path());
    for (const ConversionOptions& options : {ConversionOptions{}, tidy, all}) {
      const std::string converted = ConvertText(source, options);
      // Tags are added after the conversion, so ConvertText never sees them. A line left unchanged
      // at the same index gets the same tag in both texts and still counts as equal.
      const std::string before = test::TagLines(source);
      const std::string after = test::TagLines(converted);
      EXPECT_EQ(UnifiedDiff(before, after, "f.asm"), tool.DiffU(before, after)) << entry.path();
      // The patch check takes the untagged texts: it needs no particular pairing of lines, only
      // that the diff leads to the converted text.
      EXPECT_EQ(tool.Patched(source, UnifiedDiff(source, converted, "f.asm")), converted) << entry.path();
    }
  }
}

TEST(CliSourcePatterns, DefaultsIgnoreCaseAndIncludesReplaceThem) {
  // Two empty lists select the built-in include patterns and exclude nothing by pattern.
  const SourcePatterns defaults({}, {});
  for (const char* name : {"a.asm", "B.ASM", "c.Z80", "d.a80", "e.s", "f.S", "g.inc", "h.mac", "i.src"}) {
    EXPECT_TRUE(defaults.Includes(name)) << name;
  }
  // The extension needs its dot and must come last, so neither "asm" nor "a.asm.bak" is taken.
  for (const char* name : {"a.txt", "asm", "a.asm.bak", "a.c"}) EXPECT_FALSE(defaults.Includes(name)) << name;
  // Giving an include pattern drops the defaults, so "a.asm" is no longer included, while case is
  // still ignored.
  const SourcePatterns custom({"*.txt"}, {"build", "*/gen_*", "*.inc", "vendor/"});
  EXPECT_TRUE(custom.Includes("notes.TXT"));
  EXPECT_FALSE(custom.Includes("a.asm"));
  // A pattern takes a path when it matches the path or a folder above it; one that ends in "/" folders
  // only.
  struct Row {
    std::string_view path;
    // Describes the path's last part only; the parts before it are folders in any case.
    bool isFolder;
    bool excluded;
  };
  const Row rows[] = {
      {"build", true, true},           {"build/gen/out.asm", false, true}, {"src/build", true, false},
      {"src/deep/gen_table.txt", false, true}, {"sub/x.INC", false, true}, {"vendor", true, true},
      {"vendor", false, false},        {"vendor/lib/a.asm", false, true},  {"src/vendor/a.asm", false, false},
      {"/tmp/build/a.asm", false, false}, {"a//build/x.asm", false, false}, {"src/a.asm", false, false},
  };
  for (const Row& row : rows) EXPECT_EQ(custom.Excludes(row.path, row.isFolder), row.excluded) << row.path;
}

TEST(CliJoinPath, JoinsAsTheUserWouldWrite) {
  // The folder "." adds nothing to the name, though a leading "./" in a longer folder is kept, as
  // in "./src/a.asm".
  EXPECT_EQ(JoinPath(".", "a.asm"), "a.asm");
  EXPECT_EQ(JoinPath("src", "a.asm"), "src/a.asm");
  EXPECT_EQ(JoinPath("src/", "a.asm"), "src/a.asm");
  // A run of trailing slashes becomes one; for the root that one slash is all there is, and it
  // must stay for the path to remain absolute.
  EXPECT_EQ(JoinPath("src//", "a.asm"), "src/a.asm");
  EXPECT_EQ(JoinPath("/", "a.asm"), "/a.asm");
  EXPECT_EQ(JoinPath("./src", "a.asm"), "./src/a.asm");
  EXPECT_EQ(JoinPath("/tmp/", "x.asm"), "/tmp/x.asm");
}

TEST(CliProgress, ShownWhenForcedOrForALongRunOnATerminal) {
  EXPECT_TRUE(ShouldShowProgress(ProgressChoice::On, true, false, 1, 0));
  // Off wins even with counts that would be large enough under Auto.
  EXPECT_FALSE(ShouldShowProgress(ProgressChoice::Off, false, true, 5000, 1u << 30));
  EXPECT_TRUE(ShouldShowProgress(ProgressChoice::Auto, false, true, 5000, 0));
  // Under Auto either measure is enough: 5000 files with no bytes, or a single file of 100 MiB
  // (104,857,600 bytes).
  EXPECT_TRUE(ShouldShowProgress(ProgressChoice::Auto, false, true, 1, 100u << 20));
  EXPECT_FALSE(ShouldShowProgress(ProgressChoice::Auto, false, true, 3, 1000));
  // Under Auto size alone does not decide: with the third argument false, or the second one true,
  // the line stays hidden even for 5000 files and 1 GiB.
  EXPECT_FALSE(ShouldShowProgress(ProgressChoice::Auto, false, false, 5000, 1u << 30));
  EXPECT_FALSE(ShouldShowProgress(ProgressChoice::Auto, true, true, 5000, 1u << 30));
}

TEST(CliProgress, LineShowsFilesAndSpeed) {
  // The bar has 24 cells, and 50 of 200 files fill a quarter of them, 6. Megabytes are decimal:
  // 12,500,000 bytes are 12.5 MB, and over 2.5 seconds that makes 5.0 MB/s.
  EXPECT_EQ(ProgressLine::Format(50, 200, 12'500'000, 2.5), "[######..................] 50/200 files, 12.5 MB, 5.0 MB/s");
  // No files and no elapsed time must not lead to a division by zero: the bar counts as full and
  // the speed as 0.0.
  EXPECT_EQ(ProgressLine::Format(0, 0, 0, 0), "[########################] 0/0 files, 0.0 MB, 0.0 MB/s");
}

TEST(FailureLine, NamesThePathWhenThereIsOne) {
  EXPECT_EQ(FailureLine({"src/a.asm", "Permission denied"}), "declank: src/a.asm: Permission denied\n");
  // With an empty path its separator goes too, so the reason follows the program name directly.
  EXPECT_EQ(FailureLine({"", "std::bad_alloc"}), "declank: std::bad_alloc\n");
}

}  // namespace
}  // namespace declank::cli
