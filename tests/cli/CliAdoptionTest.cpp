// Runs the built declank as a team adopting it on old code would: protected regions, some lines only,
// the exclude rules, paths as given, the project root, messages, git's ignore files and changed lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ToolProcess.h"

namespace declank::cli::test {
namespace {

namespace fs = std::filesystem;

ToolRun RunIn(const fs::path& directory, std::vector<std::string> arguments) {
  return RunTool(ToolInvocation{std::move(arguments), {}, directory});
}

// ---- Protected regions ----

constexpr std::string_view kProtected =
    "START: LD A,0x10\n"
    ";declank:off\n"
    "Table:  DB  0x01, 0x02   ;  hand laid\n"
    "Fill MACRO\n"
    "; declank: on\n"
    "  LD B,0x20\n"
    "  ENDM\n";

TEST(CliProtectedRegions, ComeThroughByteForByteInEveryMode) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "t.asm", kProtected);
  const ToolRun out = RunIn(dir.path(), {"--tidy", "t.asm"});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.standardOutput,
            "START:                  ld a,$10                        ;\n"
            "; declank:off\n"  // a marker line is laid out like any comment
            "Table:  DB  0x01, 0x02   ;  hand laid\n"
            "Fill MACRO\n"
            "; declank: on\n"
            "                          ld b,$20                      ;\n"
            "                          endm                          ;\n");
  EXPECT_EQ(RunIn(dir.path(), {"--tidy", "-i", "t.asm"}).status, 0);
  EXPECT_EQ(RunIn(dir.path(), {"--tidy", "--check", "t.asm"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "t.asm"), out.standardOutput);

  WriteFileBytes(dir / "skip.asm", "; declank: skip-file (generated)\nLD A,0x10\n");
  EXPECT_EQ(RunIn(dir.path(), {"--check", "skip.asm"}).status, 0);
}

// ---- Some lines only ----

TEST(CliLines, ConvertOnlyTheRangesGiven) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "f.asm", "LD A,0x10\nLD B,0x20\nLD C,0x30\nLD D,0x40\nLD E,0x50");
  struct Row {
    std::vector<std::string> ranges;
    std::string_view output;
  };
  const Row rows[] = {
      {{"--lines", "2:3"}, "LD A,0x10\nld b,$20\nld c,$30\nLD D,0x40\nLD E,0x50"},
      {{"--lines=1:1", "--lines", "5:5"}, "ld a,$10\nLD B,0x20\nLD C,0x30\nLD D,0x40\nld e,$50"},
      {{"--lines", "4:99"}, "LD A,0x10\nLD B,0x20\nLD C,0x30\nld d,$40\nld e,$50"},
      {{"--lines", "2:3", "--lines", "3:4"}, "LD A,0x10\nld b,$20\nld c,$30\nld d,$40\nLD E,0x50"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> arguments = row.ranges;
    arguments.push_back("f.asm");
    const ToolRun run = RunIn(dir.path(), arguments);
    EXPECT_EQ(run.status, 0) << row.ranges[1];
    EXPECT_EQ(run.standardOutput, row.output) << row.ranges[1];
  }
  const ToolRun check = RunIn(dir.path(), {"--check", "--lines", "2:2", "f.asm"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.standardOutput, "f.asm\n");
  const ToolRun diff = RunIn(dir.path(), {"--diff", "--lines", "2:2", "f.asm"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_NE(diff.standardOutput.find("-LD B,0x20\n+ld b,$20\n"), std::string::npos) << diff.standardOutput;
  EXPECT_EQ(diff.standardOutput.find("+ld a"), std::string::npos);
  EXPECT_EQ(RunIn(dir.path(), {"-i", "--lines", "1:1", "f.asm"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "f.asm"), "ld a,$10\nLD B,0x20\nLD C,0x30\nLD D,0x40\nLD E,0x50");
}

TEST(CliLines, ABadRangeIsAUsageError) {
  for (const std::string value : {"3:2", "0:1", "1", "a:b", "1:", ":2", "-1:2"}) {
    const ToolRun run = RunTool({"--lines", value}, "nop\n");
    EXPECT_EQ(run.status, 2) << value;
    EXPECT_EQ(run.standardError,
              "declank: --lines: \"" + value + "\" is not a range of lines (A:B, from 1, A <= B)\n");
  }
}

// ---- One exclude rule, paths as given ----

constexpr std::string_view kDirty = "  LD A,0x1F\n";

// A tree with a source, a generated file below build/ and a vendored one.
void MakeTree(const fs::path& root) {
  fs::create_directories(root / "src");
  fs::create_directories(root / "build/gen");
  fs::create_directories(root / "vendor/lib");
  WriteFileBytes(root / "src/demo.asm", kDirty);
  WriteFileBytes(root / "build/gen/out.asm", kDirty);
  WriteFileBytes(root / "vendor/lib/v.asm", kDirty);
}

TEST(CliExclude, AppliesToNamedAndWalkedFilesAlike) {
  const TemporaryDirectory dir;
  MakeTree(dir.path());
  struct Row {
    std::vector<std::string> arguments;
    std::string_view listed;
  };
  const Row rows[] = {
      {{"--check", "."}, "build/gen/out.asm\nsrc/demo.asm\nvendor/lib/v.asm\n"},
      {{"--check", "--exclude", "build", "--exclude", "vendor/", "."}, "src/demo.asm\n"},
      // As a commit hook names the files.
      {{"--check", "--exclude", "build", "build/gen/out.asm", "src/demo.asm"}, "src/demo.asm\n"},
      {{"--check", "--exclude", "vendor/", "vendor/lib/v.asm", "src/demo.asm"}, "src/demo.asm\n"},
      {{"--check", "--exclude", "*/gen", "src", "build"}, "src/demo.asm\n"},
      {{"--check", "src/"}, "src/demo.asm\n"},
      {{"--check", "./src"}, "./src/demo.asm\n"},
  };
  for (const Row& row : rows) {
    const ToolRun run = RunIn(dir.path(), row.arguments);
    EXPECT_EQ(run.standardOutput, row.listed) << row.arguments.back();
    EXPECT_EQ(run.status, 1) << row.arguments.back();
  }
  // The configuration file's exclude and --exclude agree; an excluded file named for standard output
  // comes back unchanged.
  WriteFileBytes(dir / "declank.toml", "exclude = [\"build/\", \"vendor\"]\n");
  EXPECT_EQ(RunIn(dir.path(), {"--check", ".", "build/gen/out.asm"}).standardOutput, "src/demo.asm\n");
  EXPECT_EQ(RunIn(dir.path(), {"vendor/lib/v.asm"}).standardOutput, kDirty);
}

TEST(CliPaths, DiffHeadersJoinWithOneSlash) {
  const TemporaryDirectory dir;
  MakeTree(dir.path());
  const std::string absolute = (dir / "src/demo.asm").string();
  const ToolRun run = RunTool({"--diff", absolute});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.standardOutput.starts_with("--- a" + absolute + "\n+++ b" + absolute + "\n")) << run.standardOutput;
  const ToolRun relative = RunIn(dir.path(), {"--diff", "."});
  EXPECT_NE(relative.standardOutput.find("--- a/src/demo.asm\n+++ b/src/demo.asm\n"), std::string::npos);
}

// ---- The project root ----

TEST(CliProjectRoot, EndsTheSearchForASettingsFile) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "declank.toml", "case = \"upper\"\n");
  for (const std::string marker : {".git/", ".git", ".hg/"}) {
    const fs::path project = dir / "project";
    fs::remove_all(project);
    fs::create_directories(project / "src");
    if (marker.ends_with('/')) {
      fs::create_directories(project / marker);
    } else {
      WriteFileBytes(project / marker, "gitdir: ../elsewhere\n");  // a linked work tree's .git file
    }
    WriteFileBytes(project / "src/a.asm", kDirty);
    EXPECT_EQ(RunIn(project, {"src/a.asm"}).standardOutput, "  ld a,$1F\n") << marker;
    EXPECT_TRUE(RunIn(project / "src", {"--print-config"}).standardOutput.starts_with("# declank settings for .: the built-in defaults\n"))
        << marker;
    // The root's own file still counts.
    WriteFileBytes(project / "declank.toml", "case = \"keep\"\n");
    EXPECT_EQ(RunIn(project, {"src/a.asm"}).standardOutput, "  LD A,$1F\n") << marker;
  }
  fs::remove_all(dir / "project/.hg");
  EXPECT_EQ(RunIn(dir / "project", {"--config", (dir / "declank.toml").string(), "src/a.asm"}).standardOutput,
            "  LD A,$1F\n");
}

// ---- Messages ----

TEST(CliMessages, VerboseCheckAndDiffSayWhatWouldBeRewritten) {
  const TemporaryDirectory dir;
  MakeTree(dir.path());
  WriteFileBytes(dir / "src/clean.asm", "  ld a,$1F\n");
  const ToolRun check = RunIn(dir.path(), {"-v", "--check", "src"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.standardOutput, "");
  EXPECT_EQ(check.standardError, "would rewrite src/demo.asm\n1 file would be rewritten, 1 unchanged\n");
  const ToolRun diff = RunIn(dir.path(), {"--verbose", "--diff", "src", "build"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_TRUE(diff.standardOutput.starts_with("--- a/src/demo.asm\n")) << diff.standardOutput;
  EXPECT_EQ(diff.standardError,
            "would rewrite src/demo.asm\nwould rewrite build/gen/out.asm\n2 files would be rewritten, 1 unchanged\n");
  const ToolRun clean = RunIn(dir.path(), {"-v", "--check", "src/clean.asm"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.standardError, "0 files would be rewritten, 1 unchanged\n");
}

TEST(CliMessages, AnUnknownFlagGetsTheNearestWithinTwoEdits) {
  const struct {
    std::string argument;
    std::string message;
  } rows[] = {
      {"--chek", "declank: --chek: unknown flag; did you mean --check? (see --help)\n"},
      {"--no-tidi", "declank: --no-tidi: unknown flag; did you mean --no-tidy? (see --help)\n"},
      {"--exclud=x", "declank: --exclud: unknown flag; did you mean --exclude? (see --help)\n"},
      {"--frobnicate", "declank: --frobnicate: unknown flag (see --help)\n"},
      {"-x", "declank: -x: unknown flag (see --help)\n"},
  };
  for (const auto& row : rows) {
    const ToolRun run = RunTool({row.argument, "src"});
    EXPECT_EQ(run.status, 2) << row.argument;
    EXPECT_EQ(run.standardError, row.message);
  }
}

}  // namespace
}  // namespace declank::cli::test
