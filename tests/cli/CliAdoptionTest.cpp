// Runs the built declank as a team adopting it on old code would: protected regions, some lines only,
// the exclude rules, paths as given, the project root, messages, git's ignore files and changed lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolProcess.h"

namespace declank::cli::test {
namespace {

namespace fs = std::filesystem;

// Runs the tool with the given working directory, so relative arguments resolve there and the
// paths it prints can be compared without the scratch directory's name.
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

// The two markers are spelt with different spacing, and both must be recognised. Between them even
// 0x01 stays as it is, while the lines outside become $10 and $20.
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
  // The file is rewritten first and then checked, so status 0 shows that a second pass over tidied
  // text finds nothing to change, protected lines included.
  EXPECT_EQ(RunIn(dir.path(), {"--tidy", "-i", "t.asm"}).status, 0);
  EXPECT_EQ(RunIn(dir.path(), {"--tidy", "--check", "t.asm"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "t.asm"), out.standardOutput);

  WriteFileBytes(dir / "skip.asm", "; declank: skip-file (generated)\nLD A,0x10\n");
  // The second line would normally be converted, so status 0 shows that the marker covers the
  // whole file, even with a remark in parentheses behind it.
  EXPECT_EQ(RunIn(dir.path(), {"--check", "skip.asm"}).status, 0);
}

// ---- Some lines only ----

TEST(CliLines, ConvertOnlyTheRangesGiven) {
  const TemporaryDirectory dir;
  // The last line has no line break, and the expected outputs show that none is added, whether or
  // not that line is converted.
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
  // Neither --check nor --diff writes to the file, so the -i run further down still starts from
  // the original five lines.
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
  // The first two values are well formed but break A <= B and the start at 1; the others aren't
  // two plain numbers around a colon.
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
  // All three files hold text that conversion changes, so a file missing from a --check listing
  // was skipped and not merely found unchanged.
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
  // A pattern matches with or without its final slash, and both walked and named files obey it.
  // Listed paths keep the form of the argument they came from: "./src" gives "./src/demo.asm",
  // while "src/" gains no second slash.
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
    // Each row leaves src/demo.asm to be reported, so the status is 1 throughout.
    EXPECT_EQ(run.status, 1) << row.arguments.back();
  }
  // The configuration file's exclude and --exclude agree; an excluded file named for standard output
  // comes back unchanged.
  WriteFileBytes(dir / "declank.toml", "exclude = [\"build/\", \"vendor\"]\n");
  EXPECT_EQ(RunIn(dir.path(), {"--check", ".", "build/gen/out.asm"}).standardOutput, "src/demo.asm\n");
  // Nothing would be lost by an error here, but the output must be the file's own text and not
  // empty, so that redirecting it still gives a usable copy.
  EXPECT_EQ(RunIn(dir.path(), {"vendor/lib/v.asm"}).standardOutput, kDirty);
}

TEST(CliPaths, DiffHeadersJoinWithOneSlash) {
  const TemporaryDirectory dir;
  MakeTree(dir.path());
  const std::string absolute = (dir / "src/demo.asm").string();
  const ToolRun run = RunTool({"--diff", absolute});
  EXPECT_EQ(run.status, 1);
  // An absolute path brings its own slash, so "a" is put directly in front of it; adding "a/"
  // would double the slash.
  EXPECT_TRUE(run.standardOutput.starts_with("--- a" + absolute + "\n+++ b" + absolute + "\n")) << run.standardOutput;
  const ToolRun relative = RunIn(dir.path(), {"--diff", "."});
  EXPECT_NE(relative.standardOutput.find("--- a/src/demo.asm\n+++ b/src/demo.asm\n"), std::string::npos);
}

// ---- The project root ----

TEST(CliProjectRoot, EndsTheSearchForASettingsFile) {
  const TemporaryDirectory dir;
  // This file lies above the project. If the search went past the project root, the first run
  // below would print upper case instead of the default lower case.
  WriteFileBytes(dir / "declank.toml", "case = \"upper\"\n");
  // A final slash stands for a directory, and the bare .git for a plain file; all three must end
  // the search.
  for (const std::string marker : {".git/", ".git", ".hg/"}) {
    const fs::path project = dir / "project";
    // Clears the marker and the settings file left by the previous round, which would otherwise
    // decide this one.
    fs::remove_all(project);
    fs::create_directories(project / "src");
    if (marker.ends_with('/')) {
      fs::create_directories(project / marker);
    } else {
      WriteFileBytes(project / marker, "gitdir: ../elsewhere\n");  // a linked work tree's .git file
    }
    WriteFileBytes(project / "src/a.asm", kDirty);
    EXPECT_EQ(RunIn(project, {"src/a.asm"}).standardOutput, "  ld a,$1F\n") << marker;
    // Started one level below the root, so the search has to climb to the marker before it gives
    // up.
    EXPECT_TRUE(RunIn(project / "src", {"--print-config"}).standardOutput.starts_with("# declank settings for .: the built-in defaults\n"))
        << marker;
    // The root's own file still counts.
    WriteFileBytes(project / "declank.toml", "case = \"keep\"\n");
    // With case kept, the letters stay upper while the number still changes from 0x1F to $1F,
    // which tells these settings from the defaults.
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
  // With -v the names go to standard error with the summary, leaving standard output empty for
  // --check; --diff still writes its diff there.
  EXPECT_EQ(check.standardOutput, "");
  EXPECT_EQ(check.standardError, "would rewrite src/demo.asm\n1 file would be rewritten, 1 unchanged\n");
  const ToolRun diff = RunIn(dir.path(), {"--verbose", "--diff", "src", "build"});
  EXPECT_EQ(diff.status, 1);
  EXPECT_TRUE(diff.standardOutput.starts_with("--- a/src/demo.asm\n")) << diff.standardOutput;
  EXPECT_EQ(diff.standardError,
            "would rewrite src/demo.asm\nwould rewrite build/gen/out.asm\n2 files would be rewritten, 1 unchanged\n");
  const ToolRun clean = RunIn(dir.path(), {"-v", "--check", "src/clean.asm"});
  EXPECT_EQ(clean.status, 0);
  // Only a count of one takes the singular, so zero reads "0 files".
  EXPECT_EQ(clean.standardError, "0 files would be rewritten, 1 unchanged\n");
}

TEST(CliMessages, AnUnknownFlagGetsTheNearestWithinTwoEdits) {
  // A value after "=" is cut off before the flag is compared and reported, so "--exclud=x" is
  // named as "--exclud". The short "-x" gets no suggestion although it is one edit away from "-i".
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

// ---- git: ignore files and changed lines, in scratch repositories ----

// A scratch repository with a home of its own, so that no user's git settings reach the test.
class GitRepository {
 public:
  // The environment is changed before git first runs, because the processes it starts inherit it.
  // XDG_CONFIG_HOME points at the directory where git looks for the user's git/ignore file.
  GitRepository() {
    ::setenv("HOME", home_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    fs::create_directories(root());
    Git("init -q");
  }
  const fs::path& root() const { return root_; }
  const fs::path& home() const { return home_.path(); }
  // Returns void because ASSERT_EQ leaves the function with a bare return. A failure therefore
  // ends this call and marks the test as failed, but the caller goes on. The name and email let
  // commits work without any user settings.
  void Git(const std::string& arguments) const {
    const std::string command = "git -C '" + root_.string() + "' -c user.name=t -c user.email=t@example.invalid " +
                                arguments + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

 private:
  // Must be declared before root_, whose initialiser uses it, since members are initialised in the
  // order of their declaration.
  TemporaryDirectory home_;
  fs::path root_ = home_ / "project";
};

TEST(CliGitIgnore, WalksSkipWhatGitIgnores) {
  const GitRepository repo;
  const fs::path& root = repo.root();
  MakeTree(root);
  fs::create_directories(root / "src/tmp");
  WriteFileBytes(root / "src/tmp/scratch.asm", kDirty);
  WriteFileBytes(root / "src/local.asm", kDirty);
  // The trailing ~ keeps this file out of a walk by its name alone: it is absent from the listing
  // with --no-ignore as well.
  WriteFileBytes(root / "src/editor.asm~", kDirty);
  // Four sources of ignore rules follow, each hiding something different: the root's .gitignore,
  // one in a subdirectory, the repository's info/exclude and the user's own file. If one weren't
  // read, its file would show up in the listing.
  WriteFileBytes(root / ".gitignore", "build/\n");
  WriteFileBytes(root / "src/.gitignore", "tmp/\n");
  WriteFileBytes(root / ".git/info/exclude", "local.asm\n");
  fs::create_directories(repo.home() / ".config/git");
  WriteFileBytes(repo.home() / ".config/git/ignore", "vendor/\n");
  EXPECT_EQ(RunIn(root, {"--check", "."}).standardOutput, "src/demo.asm\n");
  // A walk that starts below the root must still apply the rules kept above it, here the one for
  // local.asm.
  EXPECT_EQ(RunIn(root / "src", {"--check", "."}).standardOutput, "demo.asm\n");
  EXPECT_EQ(RunIn(root, {"--check", "--no-ignore", "."}).standardOutput,
            "build/gen/out.asm\nsrc/demo.asm\nsrc/local.asm\nsrc/tmp/scratch.asm\nvendor/lib/v.asm\n");
  // A file named is taken even if git ignores it, unless an exclude rule names it.
  EXPECT_EQ(RunIn(root, {"--check", "build/gen/out.asm", "src/local.asm"}).standardOutput,
            "build/gen/out.asm\nsrc/local.asm\n");
  EXPECT_EQ(RunIn(root, {"--check", "--exclude", "build/", "build/gen/out.asm"}).standardOutput, "");
  // Outside a work tree nothing is ignored.
  fs::rename(root / ".git", root / "no-git");
  // The .gitignore in src is still there, yet tmp/scratch.asm is listed: without a .git the rules
  // have no effect.
  EXPECT_EQ(RunIn(root, {"--check", "src"}).standardOutput, "src/demo.asm\nsrc/local.asm\nsrc/tmp/scratch.asm\n");
}

TEST(CliGitChanged, ConvertsOnlyTheLinesThatDifferFromTheIndexOrARevision) {
  const GitRepository repo;
  const fs::path& root = repo.root();
  fs::create_directories(root / "src");
  WriteFileBytes(root / "src/a.asm", "LD A,0x10\nLD B,0x20\nLD C,0x30\n");
  WriteFileBytes(root / "src/b.asm", "LD A,0x10\n");
  // Before the first commit HEAD names nothing: every line is new.
  EXPECT_EQ(RunIn(root, {"--changed=HEAD", "src/b.asm"}).standardOutput, "ld a,$10\n");
  repo.Git("add -A");
  repo.Git("commit -q -m one");
  // Nothing differs from the index or from HEAD.
  EXPECT_EQ(RunIn(root, {"--check", "--changed", "src"}).status, 0);
  EXPECT_EQ(RunIn(root, {"--check", "--changed=HEAD", "src"}).status, 0);

  WriteFileBytes(root / "src/a.asm", "LD A,0x10\nLD B,0x21\nLD C,0x30\nLD D,0x40\n");
  WriteFileBytes(root / "src/new.asm", "LD E,0x50\n");
  const ToolRun changed = RunIn(root, {"--changed", "--diff", "src"});
  EXPECT_EQ(changed.status, 1);
  EXPECT_EQ(changed.standardOutput,
            "--- a/src/a.asm\n+++ b/src/a.asm\n@@ -1,4 +1,4 @@\n LD A,0x10\n-LD B,0x21\n+ld b,$21\n LD C,0x30\n"
            "-LD D,0x40\n+ld d,$40\n"
            "--- a/src/new.asm\n+++ b/src/new.asm\n@@ -1 +1 @@\n-LD E,0x50\n+ld e,$50\n");
  // Staged, the lines no longer differ from the index, but still from HEAD.
  repo.Git("add src/a.asm");
  EXPECT_EQ(RunIn(root, {"--check", "--changed", "src/a.asm"}).status, 0);
  EXPECT_EQ(RunIn(root, {"-i", "--changed=HEAD", "src/a.asm"}).status, 0);
  EXPECT_EQ(ReadFileBytes(root / "src/a.asm"), "LD A,0x10\nld b,$21\nLD C,0x30\nld d,$40\n");
  // HEAD~0 is HEAD itself, which shows that revision expressions are accepted. The file matches
  // that commit and comes out unchanged, and its path is taken relative to src and not to the
  // root.
  EXPECT_EQ(RunIn(root / "src", {"--changed=HEAD~0", "b.asm"}).standardOutput, "LD A,0x10\n");
}

TEST(CliGitChanged, RefusesWhatItCannotAnswer) {
  const GitRepository repo;
  WriteFileBytes(repo.root() / "a.asm", kDirty);
  // A second scratch directory, apart from the repository, supplies a file that belongs to no work
  // tree.
  const TemporaryDirectory outside;
  WriteFileBytes(outside / "x.asm", kDirty);
  const struct {
    std::vector<std::string> arguments;
    // The message shows the root with symbolic links resolved, hence fs::canonical in the expected
    // text; a temporary directory reached through a link would otherwise not match.
    std::string standardError;
  } rows[] = {
      {{"--changed", (outside / "x.asm").string()}, "declank: " + (outside / "x.asm").string() + ": not in a git work tree (--changed)\n"},
      {{"--changed=nope", "a.asm"}, "declank: a.asm: \"nope\" is no revision of " + fs::canonical(repo.root()).string() + " (--changed)\n"},
      {{"--changed"}, "declank: --changed: needs files in a git work tree, not standard input (see --help)\n"},
      {{"--changed", "--lines", "1:2", "a.asm"}, "declank: --lines and --changed: give one of them (see --help)\n"},
  };
  for (const auto& row : rows) {
    const ToolRun run = RunIn(repo.root(), row.arguments);
    EXPECT_EQ(run.status, 2) << row.arguments[0];
    EXPECT_EQ(run.standardError, row.standardError);
  }
  EXPECT_EQ(ReadFileBytes(repo.root() / "a.asm"), kDirty);
}

}  // namespace
}  // namespace declank::cli::test
