// The tool's smaller units: the unified diff against "diff -u", the source patterns and the progress line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ToolProcess.h"
#include "cli/InputFiles.h"
#include "cli/Progress.h"
#include "cli/UnifiedDiff.h"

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

TEST(CliUnifiedDiff, MatchesDiffU) {
  if (std::system("diff --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "diff is not installed";
  const std::vector<DiffCase> cases = {
      {"one line", "a\n", "b\n"},
      {"insert into empty", "", "a\nb\n"},
      {"delete everything", "a\nb\n", ""},
      {"first line", Numbered(10, 0, ""), "X\n" + Numbered(10, 0, "").substr(7)},
      {"changes 6 apart join", Numbered(20, 0, ""), Numbered(20, 7, "")},
      {"changes 7 apart part", Numbered(30, 0, ""), Numbered(30, 8, "")},
      {"insertions and deletions", "a\nb\nc\nd\ne\nf\n", "a\nc\nd\nx\ny\ne\nf\n"},
      {"no final line break, changed", "a\nb", "a\nc"},
      {"final line break added", "a\nb", "a\nb\n"},
      {"final line break removed, context", "a\nb\nc\nd\ne", "A\nb\nc\nd\ne"},
      {"CR LF lines", "a\r\nb\r\n", "a\r\nB\r\n"},
  };
  const test::TemporaryDirectory dir;
  for (const DiffCase& c : cases) {
    test::WriteFileBytes(dir / "before", c.before);
    test::WriteFileBytes(dir / "after", c.after);
    const std::string command = "cd " + dir.path().string() +
                                " && diff -u --label a/f.asm --label b/f.asm before after > expected";
    ASSERT_EQ(std::system(command.c_str()) >> 8, 1) << c.name;
    EXPECT_EQ(UnifiedDiff(c.before, c.after, "f.asm"), test::ReadFileBytes(dir / "expected")) << c.name;
  }
  EXPECT_EQ(UnifiedDiff("same\n", "same\n", "f.asm"), "");
}

TEST(CliSourcePatterns, DefaultsIgnoreCaseAndIncludesReplaceThem) {
  const SourcePatterns defaults({}, {});
  for (const char* name : {"a.asm", "B.ASM", "c.Z80", "d.a80", "e.s", "f.S", "g.inc", "h.mac", "i.src"}) {
    EXPECT_TRUE(defaults.Includes(name)) << name;
  }
  for (const char* name : {"a.txt", "asm", "a.asm.bak", "a.c"}) EXPECT_FALSE(defaults.Includes(name)) << name;
  const SourcePatterns custom({"*.txt"}, {"build", "*/gen_*", "*.inc"});
  EXPECT_TRUE(custom.Includes("notes.TXT"));
  EXPECT_FALSE(custom.Includes("a.asm"));
  EXPECT_TRUE(custom.Excludes("build"));
  EXPECT_FALSE(custom.Excludes("src/build"));
  EXPECT_TRUE(custom.Excludes("src/deep/gen_table.txt"));
  EXPECT_TRUE(custom.Excludes("sub/x.INC"));
}

TEST(CliProgress, ShownWhenForcedOrForALongRunOnATerminal) {
  EXPECT_TRUE(ShouldShowProgress(ProgressChoice::On, true, false, 1, 0));
  EXPECT_FALSE(ShouldShowProgress(ProgressChoice::Off, false, true, 5000, 1u << 30));
  EXPECT_TRUE(ShouldShowProgress(ProgressChoice::Auto, false, true, 5000, 0));
  EXPECT_TRUE(ShouldShowProgress(ProgressChoice::Auto, false, true, 1, 100u << 20));
  EXPECT_FALSE(ShouldShowProgress(ProgressChoice::Auto, false, true, 3, 1000));
  EXPECT_FALSE(ShouldShowProgress(ProgressChoice::Auto, false, false, 5000, 1u << 30));
  EXPECT_FALSE(ShouldShowProgress(ProgressChoice::Auto, true, true, 5000, 1u << 30));
}

TEST(CliProgress, LineShowsFilesAndSpeed) {
  EXPECT_EQ(ProgressLine::Format(50, 200, 12'500'000, 2.5), "[######..................] 50/200 files, 12.5 MB, 5.0 MB/s");
  EXPECT_EQ(ProgressLine::Format(0, 0, 0, 0), "[########################] 0/0 files, 0.0 MB, 0.0 MB/s");
}

}  // namespace
}  // namespace declank::cli
