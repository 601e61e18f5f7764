// The conventions users bring from other formatters, through the built declank: each with its exact
// message and exit status.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ToolProcess.h"
#include "cli/CommandLine.h"

namespace declank::cli::test {
namespace {

namespace fs = std::filesystem;

// One line and one change, so the diff below can be spelled out in full.
constexpr std::string_view kDirty = "start: LD A,0x1F\n";
// A hunk of one line is written "-1 +1" without a count, as unified diffs allow.
constexpr std::string_view kDiff =
    "--- a/src/dirty.asm\n+++ b/src/dirty.asm\n@@ -1 +1 @@\n-start: LD A,0x1F\n+start: ld a,$1F\n";

// Both streams are compared in full, so an empty string demands silence. The name only labels a
// failure.
struct Convention {
  std::string name;
  std::vector<std::string> arguments;
  int status;
  std::string standardOutput;
  std::string standardError;
};

// A tree of src/ with two files to rewrite and one that stays, and an empty folder.
class CliConventions : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "empty");
    WriteFileBytes(dir / "src/dirty.asm", kDirty);
    WriteFileBytes(dir / "src/vz_more.asm", "  LD B,1\n");
    // Already in the converted form, so --check does not list it and -i counts it as unchanged.
    WriteFileBytes(dir / "src/clean.asm", "  ld a,b\n");
  }
  // Standard input is empty and the working directory is the tree's root, so messages show short
  // paths such as src/dirty.asm.
  ToolRun Run(const std::vector<std::string>& arguments) const {
    return RunTool(ToolInvocation{arguments, {}, dir.path(), 0});
  }
  const TemporaryDirectory dir;
};

TEST_F(CliConventions, EachGivesItsMessageAndStatus) {
  // The default include patterns in the order the tool prints them, joined by spaces. A change to
  // the defaults has to be made here and in the --print-config test.
  const std::string patterns = "*.asm *.z80 *.a80 *.s *.inc *.mac *.src";
  // Colour codes close before each line break, so no colour runs into the next line. An exclude
  // pattern may match either the path as shown, src/vz_more.asm, or the path inside the walked
  // directory, vz_more.asm, hence the two cases with one result. Errors about a value name the
  // flag as it was spelled, -j or --jobs, and quote the value without the flag, even when glued on
  // as in -j2000.
  const std::vector<Convention> cases = {
      {"--check with --diff shows the diff", {"--check", "--diff", "src/dirty.asm"}, 1, std::string(kDiff), ""},
      {"--diff in colour",
       {"--diff", "--color=always", "src/dirty.asm"},
       1,
       "\x1b[1m--- a/src/dirty.asm\x1b[m\n\x1b[1m+++ b/src/dirty.asm\x1b[m\n\x1b[36m@@ -1 +1 @@\x1b[m\n"
       "\x1b[31m-start: LD A,0x1F\x1b[m\n\x1b[32m+start: ld a,$1F\x1b[m\n",
       ""},
      {"--diff never in colour", {"--diff", "--color=never", "src/dirty.asm"}, 1, std::string(kDiff), ""},
      {"--diff not in colour off a terminal", {"--diff", "src/dirty.asm"}, 1, std::string(kDiff), ""},
      {"a directory without sources", {"--check", "empty"}, 0, "", "declank: empty: no files match (patterns: " + patterns + ")\n"},
      {"its patterns as given", {"--check", "--include", "*.x", "src"}, 0, "", "declank: src: no files match (patterns: *.x)\n"},
      {"quiet silences it", {"--check", "-q", "empty"}, 0, "", ""},
      {"--exclude matches the path as shown", {"--check", "--exclude", "src/vz_*", "src"}, 1, "src/dirty.asm\n", ""},
      {"--exclude matches the path in the directory", {"--check", "--exclude", "vz_*", "src"}, 1, "src/dirty.asm\n", ""},
      {"--tab-operands without --tidy", {"--tab-operands", "src/clean.asm"}, 0, "  ld a,b\n",
       "declank: --tab-operands has no effect without --tidy\n"},
      {"-j that is no number", {"-j", "abc", "src"}, 2, "", "declank: -j: \"abc\" is not a number of jobs (1 to 1024)\n"},
      {"--jobs out of range", {"--jobs=0", "src"}, 2, "", "declank: --jobs: \"0\" is not a number of jobs (1 to 1024)\n"},
      {"-j glued to its value", {"-j2000", "src"}, 2, "", "declank: -j: \"2000\" is not a number of jobs (1 to 1024)\n"},
      {"--case", {"--case=title"}, 2, "", "declank: --case: \"title\" is not a keyword case (lower, upper or keep)\n"},
      {"--color", {"--color", "sometimes"}, 2, "", "declank: --color: \"sometimes\" is not a colour choice (auto, always or never)\n"},
  };
  for (const Convention& c : cases) {
    const ToolRun run = Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.standardOutput, c.standardOutput) << c.name;
    EXPECT_EQ(run.standardError, c.standardError) << c.name;
  }
  // No case uses -i, so the source must still hold its first bytes after all the runs.
  EXPECT_EQ(ReadFileBytes(dir / "src/dirty.asm"), kDirty);
}

// The counterpart of the warning case above: once --tidy is given, the note about --tab-operands
// must go.
TEST_F(CliConventions, TabOperandsWithTidySaysNothing) {
  EXPECT_EQ(Run({"--tidy", "--tab-operands", "src/clean.asm"}).standardError, "");
}

TEST_F(CliConventions, VerboseListsEachFileRewrittenAndSumsUp) {
  // dirty.asm and vz_more.asm change and clean.asm does not, which gives 2 and 1. The report goes
  // to standard error, leaving standard output empty.
  const ToolRun run = Run({"-i", "-v", "src"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError, "rewritten src/dirty.asm\nrewritten src/vz_more.asm\n2 files rewritten, 1 unchanged\n");
  // A second run over the converted file finds nothing to do, so conversion must leave its own
  // output alone.
  const ToolRun again = Run({"-i", "--verbose", "src/dirty.asm"});
  EXPECT_EQ(again.standardError, "0 files rewritten, 1 unchanged\n");
  // The first run converted this file; without the reset the next one would count it as unchanged.
  WriteFileBytes(dir / "src/dirty.asm", kDirty);
  // A missing file must not stop the other from being rewritten, yet the run ends with status 3.
  // With four jobs the messages still have to come in the order of the arguments. The count of one
  // also checks the singular "1 file".
  const ToolRun one = Run({"-i", "-v", "-j", "4", "src/dirty.asm", "src/missing.asm"});
  EXPECT_EQ(one.status, 3);
  EXPECT_EQ(one.standardError,
            "rewritten src/dirty.asm\ndeclank: src/missing.asm: No such file or directory\n"
            "1 file rewritten, 0 unchanged, 1 failed\n");
}

// The second argument says whether the output is a terminal, the third is the value of NO_COLOR. A
// null or empty value leaves colour on. Always and Never override both.
TEST(CliColor, AutoColoursOnlyATerminalWithoutNoColor) {
  EXPECT_TRUE(UseColor(ColorChoice::Auto, true, nullptr));
  EXPECT_TRUE(UseColor(ColorChoice::Auto, true, ""));
  EXPECT_FALSE(UseColor(ColorChoice::Auto, true, "1"));
  EXPECT_FALSE(UseColor(ColorChoice::Auto, false, nullptr));
  EXPECT_TRUE(UseColor(ColorChoice::Always, false, "1"));
  EXPECT_FALSE(UseColor(ColorChoice::Never, true, nullptr));
}

// Started from a terminal with no PATH, the tool says that it waits for standard input.
TEST(CliTerminal, StandardInputOnATerminalGetsAHint) {
  // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test process.
  // grantpt and unlockpt must both succeed before the other end, named by ptsname, can be opened.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  BackgroundTool tool({}, ::ptsname(master));
  const std::string hint = "declank: reading standard input; end it with Ctrl-D (--help shows the options)\n";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The hint must appear before any input is sent, so the test polls for it first. If the deadline
  // passes the loop just ends, and the comparison of standard error below reports the failure.
  while (tool.StandardErrorSoFar() != hint && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Six characters, a line break and Ctrl-D make 8 bytes. At the start of a line the terminal
  // turns Ctrl-D into end of input, so it has to follow the line break.
  ASSERT_EQ(::write(master, "LD A,1\n\x04", 8), 8);
  // Waiting comes before closing the master, since closing it would hang up the terminal the tool
  // is reading from.
  const ToolRun run = tool.Wait();
  ::close(master);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardError, hint);
  EXPECT_EQ(run.standardOutput, "ld a,1\n");
}

}  // namespace
}  // namespace declank::cli::test
