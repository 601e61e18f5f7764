// The configuration file through the built declank: discovery, precedence of the command line,
// include and exclude, --print-config, and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ToolProcess.h"
#include "conversion/Conversion.h"

namespace declank::cli::test {
namespace {

namespace fs = std::filesystem;

// Upper-case words, a 0x number, an H number and a dotted directive give the settings under test
// something to change. The expected results are computed from this text with ConvertText.
constexpr std::string_view kDirty = "start: LD A,0x1F\n  .ORG 100H\n";

// Lower case is on in a default ConversionOptions, which is why Upper and Keep have to switch it
// off.
ConversionOptions Defaults() { return {}; }
ConversionOptions Tidy() {
  ConversionOptions options;
  options.cbTidyText = true;
  return options;
}
// The two case options are separate flags, so choosing upper case means clearing the lower-case
// one as well. Tidy stays off, as it does in sub/.declank.toml.
ConversionOptions Upper() {
  ConversionOptions options;
  options.cbTokensToLowerCase = false;
  options.cbTokensToUpperCase = true;
  return options;
}
ConversionOptions UpperTidy() {
  ConversionOptions options = Upper();
  options.cbTidyText = true;
  return options;
}
// With lower case cleared and upper case left at its default, both flags are off: the expected
// meaning of --case keep.
ConversionOptions Keep() {
  ConversionOptions options;
  options.cbTokensToLowerCase = false;
  return options;
}

// root/declank.toml tidies and excludes; root/sub/.declank.toml only upper-cases, and is nearer to
// everything below sub; lib has no file of its own.
class CliConfig : public ::testing::Test {
 protected:
  // create_directories makes the parents as well, so sub and lib exist before files are written
  // into them. googletest builds a new fixture for each test, so a test may overwrite this tree
  // without affecting the next.
  void SetUp() override {
    for (const char* folder : {"vendor", "sub/vendor", "lib/vendor"}) fs::create_directories(root_ / folder);
    WriteFileBytes(root_ / "declank.toml", kRootConfig);
    WriteFileBytes(root_ / "sub/.declank.toml", "case = \"upper\"\n");
    for (const char* file : kSources) WriteFileBytes(root_ / file, kDirty);
  }

  // The folder is relative to the root and becomes the tool's working directory, against which
  // relative arguments are resolved. Standard input holds kDirty unless a test passes something
  // else, so a run without file arguments has a text to convert.
  ToolRun Run(std::string_view folder, std::vector<std::string> arguments, std::string_view input = kDirty) const {
    return RunTool(ToolInvocation{std::move(arguments), std::string(input), root_ / folder, 0});
  }
  // What a set of runs prints, to compare before and after a configuration file is replaced.
  std::string Results() const {
    // Status, output and errors are joined, so a change in any of them shows. The runs cover a
    // walk with its excludes, plain standard input, an excluded name, a name under sub, and
    // --tab-operands, whose warning depends on whether the file turns tidy on.
    std::string all;
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--diff", "."}, {}, {"--stdin-filename", "vendor/x.asm"}, {"--stdin-filename", "sub/x.asm"},
             {"--tab-operands"}}) {
      const ToolRun result = Run(".", arguments);
      all += std::to_string(result.status) + result.standardOutput + result.standardError;
    }
    return all;
  }
  void ExpectSourcesUntouched() const {
    for (const char* file : kSources) EXPECT_EQ(ReadFileBytes(root_ / file), kDirty) << file;
  }

  static constexpr std::string_view kRootConfig = "tidy = true\nexclude = [\"vendor\", \"*/gen_*\"]\n";
  static constexpr const char* kSources[] = {"a.asm",   "vendor/v.asm",     "sub/b.asm",          "sub/vendor/w.asm",
                                             "lib/c.asm", "lib/gen_x.asm", "lib/vendor/d.asm"};
  const TemporaryDirectory root_;
};

TEST_F(CliConfig, EachInputGetsTheSettingsOfTheNearestFileUnderTheCommandLine) {
  const struct {
    std::string_view folder;
    std::vector<std::string> arguments;
    std::string expected;  // empty: the input unchanged
  } cases[] = {
      {".", {}, ConvertText(kDirty, Tidy())},
      {"sub", {}, ConvertText(kDirty, Upper())},
      {"sub/vendor", {}, ConvertText(kDirty, Upper())},
      {"lib", {}, ConvertText(kDirty, Tidy())},
      {".", {"-"}, ConvertText(kDirty, Tidy())},
      {".", {"--stdin-filename", "sub/new.asm"}, ConvertText(kDirty, Upper())},
      {"sub", {"--stdin-filename", "../lib/new.asm"}, ConvertText(kDirty, Tidy())},
      {".", {"--stdin-filename", "vendor/new.asm"}, ""},
      {".", {"--stdin-filename", "lib/gen_new.asm"}, ""},
      {".", {"--stdin-filename", "sub/vendor/new.asm"}, ConvertText(kDirty, Upper())},
      {".", {"a.asm"}, ConvertText(kDirty, Tidy())},
      {".", {"sub/b.asm"}, ConvertText(kDirty, Upper())},
      {"sub", {"../a.asm"}, ConvertText(kDirty, Tidy())},
      {".", {"vendor/v.asm"}, ""},
      {".", {"lib/vendor/d.asm"}, ConvertText(kDirty, Tidy())},
      {".", {"--no-tidy"}, ConvertText(kDirty, Defaults())},
      {"sub", {"--tidy"}, ConvertText(kDirty, UpperTidy())},
      {"sub", {"--case", "keep"}, ConvertText(kDirty, Keep())},
      {".", {"--config", "sub/.declank.toml", "a.asm"}, ConvertText(kDirty, Upper())},
      {"sub", {"--config", "../declank.toml"}, ConvertText(kDirty, Tidy())},
      {"sub", {"--no-config", "b.asm"}, ConvertText(kDirty, Defaults())},
      {".", {"--no-config", "vendor/v.asm"}, ConvertText(kDirty, Defaults())},
  };
  for (const auto& c : cases) {
    // Some cases have no arguments, hence the check before arguments[0] is read.
    const std::string label = std::string(c.folder) + ": " + (c.arguments.empty() ? "" : c.arguments[0]);
    const ToolRun run = Run(c.folder, c.arguments);
    EXPECT_EQ(run.status, 0) << label << run.standardError;
    // An excluded input comes out as it went in, still with status 0, whether it was named as a
    // file or arrived on standard input.
    EXPECT_EQ(run.standardOutput, c.expected.empty() ? std::string(kDirty) : c.expected) << label;
  }
}

// The search climbs from the working folder, so this counts on there being no configuration file
// in the folders above the temporary one.
TEST_F(CliConfig, StandardInputWithoutAFileAboveGetsTheDefaults) {
  const TemporaryDirectory bare;
  const ToolRun run = RunTool(ToolInvocation{{}, std::string(kDirty), bare.path(), 0});
  EXPECT_EQ(run.standardOutput, ConvertText(kDirty, Defaults()));
}

TEST_F(CliConfig, WalksTakeWhatEachFoldersFileIncludesAndExcludes) {
  const struct {
    std::string_view folder;
    std::vector<std::string> arguments;
    std::string listed;
  } cases[] = {
      {".", {"--check", "."}, "a.asm\nlib/c.asm\nlib/vendor/d.asm\nsub/b.asm\nsub/vendor/w.asm\n"},
      {"lib", {"--check", "."}, "c.asm\nvendor/d.asm\n"},
      {"sub", {"--check", ".."}, "../a.asm\n../lib/c.asm\n../lib/vendor/d.asm\n../sub/b.asm\n../sub/vendor/w.asm\n"},
      {".", {"--check", "vendor"}, ""},
      {".", {"--check", "--exclude", "lib", "."}, "a.asm\nsub/b.asm\nsub/vendor/w.asm\n"},
      {".", {"--check", "--no-config", "lib"}, "lib/c.asm\nlib/gen_x.asm\nlib/vendor/d.asm\n"},
      {".", {"--check", "--stdin-filename", "lib/new.asm"}, "lib/new.asm\n"},
      {".", {"--check", "--stdin-filename", "vendor/new.asm"}, ""},
  };
  for (const auto& c : cases) {
    const ToolRun run = Run(c.folder, c.arguments);
    // The label reads arguments[1], so each case needs at least two arguments.
    EXPECT_EQ(run.standardOutput, c.listed) << c.folder << " " << c.arguments[1];
    // --check returns 1 when it lists a file that would change and 0 when it lists none, which
    // includes a folder that is wholly excluded.
    EXPECT_EQ(run.status, c.listed.empty() ? 0 : 1) << c.folder << " " << c.arguments[1] << run.standardError;
  }
}

// Unlike --exclude, --include does not add to the file's patterns: the first run no longer takes
// c.asm, and the second no longer takes notes.txt. gen_x.asm appears in the second because lib now
// has its own file, so the root file's excludes no longer reach it.
TEST_F(CliConfig, IncludeReplacesTheDefaultPatternsAndTheFlagReplacesTheFile) {
  WriteFileBytes(root_ / "lib/declank.toml", "include = [\"*.txt\"]\n");
  WriteFileBytes(root_ / "lib/notes.txt", kDirty);
  EXPECT_EQ(Run(".", {"--check", "lib"}).standardOutput, "lib/notes.txt\n");
  EXPECT_EQ(Run(".", {"--check", "--include", "*.asm", "lib"}).standardOutput,
            "lib/c.asm\nlib/gen_x.asm\nlib/vendor/d.asm\n");
}

// The walk starts outside the working folder, so the settings must come from where each file lies:
// a.asm is tidied by the root file even though the run starts in sub, whose own file asks for
// upper case.
TEST_F(CliConfig, InPlaceRewritesEachFileWithItsOwnSettings) {
  const ToolRun run = Run("sub", {"-i", ".."});
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(ReadFileBytes(root_ / "a.asm"), ConvertText(kDirty, Tidy()));
  EXPECT_EQ(ReadFileBytes(root_ / "sub/b.asm"), ConvertText(kDirty, Upper()));
  EXPECT_EQ(ReadFileBytes(root_ / "vendor/v.asm"), kDirty);
  EXPECT_EQ(ReadFileBytes(root_ / "lib/gen_x.asm"), kDirty);
}

TEST_F(CliConfig, PrintedConfigurationReadsBackAsTheSameSettings) {
  // Taken before the first file is replaced, as the reference for all three cases. The
  // replacements stay in place, so each later case also runs on top of the earlier ones.
  const std::string before = Results();
  // Printed from lib, the settings are the root file's, and they replace it: patterns stay relative to
  // the folder they were written for.
  const struct {
    std::string_view folder;
    std::string_view file;  // relative to the root
  } cases[] = {{".", "declank.toml"}, {"sub", "sub/.declank.toml"}, {"lib", "declank.toml"}};
  for (const auto& c : cases) {
    const ToolRun printed = Run(c.folder, {"--print-config"});
    // This has to be an ASSERT: after a failed run the output must not be written over a
    // configuration file below.
    ASSERT_EQ(printed.status, 0) << printed.standardError;
    // The header starts with #, a comment in TOML, so the whole output can be written back as a
    // file. With no path argument the settings shown are those for ".".
    EXPECT_TRUE(printed.standardOutput.starts_with("# declank settings for .: the built-in defaults"))
        << printed.standardOutput;
    WriteFileBytes(root_ / c.file, printed.standardOutput);
    EXPECT_EQ(Results(), before) << c.folder;
  }
}

// The header names the layers from weakest to strongest. The file's "upper" gives way to
// --case=keep, and tidy comes from the flag. exclude is empty because the root file plays no part
// for a path under sub. An unset dialect is printed as a comment, so reading the text back leaves
// it unset.
TEST_F(CliConfig, PrintConfigShowsTheCommandLineOverTheFile) {
  const ToolRun printed = Run(".", {"--print-config", "sub/b.asm", "--tidy", "--case=keep"});
  EXPECT_EQ(printed.status, 0);
  EXPECT_EQ(printed.standardOutput, "# declank settings for sub/b.asm: the built-in defaults, " +
                                        (root_ / "sub/.declank.toml").string() +
                                        ", the command line\n"
                                        "case = \"keep\"\nhex = true\noctal = true\nbin = true\nall-to-hex = false\n"
                                        "strip-dots = true\nfix-colons = false\nstrip-comments = false\ntidy = true\n"
                                        "tab-operands = false\nempty-comment = true\ncode-column = 24\n"
                                        "comment-column = 56\nblock-indent = 2\nblanks = \"single\"\n"
                                        "# dialect = \"classic\" (unset: a file that looks like another "
                                        "assembler's source is left alone)\n"
                                        "include = [\"*.asm\", \"*.z80\", \"*.a80\", \"*.s\", \"*.inc\", \"*.mac\", "
                                        "\"*.src\"]\nexclude = []\n");
  WriteFileBytes(root_ / "sub/.declank.toml", printed.standardOutput);
  // The flags are gone from this run, so keep and tidy can come only from the file just written.
  // No helper above combines the two, hence the lambda.
  EXPECT_EQ(Run("sub", {"b.asm"}).standardOutput, ConvertText(kDirty, [] {
              ConversionOptions options = Keep();
              options.cbTidyText = true;
              return options;
            }()));
}

// The file's dialect counts as the flag's does: named, a source with another assembler's mark is
// converted; --print-config shows it.
TEST_F(CliConfig, TheFilesDialectIsADialectSet) {
  // The .area directive and the # before the number mark this as another assembler's source.
  // Without a dialect set, the tool refuses it with status 3.
  const std::string foreign = "        .area _CODE\n        LD A,#0x1F\n";
  EXPECT_EQ(Run(".", {"--stdin-filename", "lib/x.asm"}, foreign).status, 3);
  // This file is nearer to lib/x.asm than the root file and says nothing of tidy, so the converted
  // text below is compared with Defaults, not Tidy.
  WriteFileBytes(root_ / "lib/declank.toml", "dialect = \"classic\"\n");
  const ToolRun run = Run(".", {"--stdin-filename", "lib/x.asm"}, foreign);
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, ConvertText(foreign, Defaults()));
  // The line break before dialect matters: it keeps the commented form "# dialect = ..." of an
  // unset dialect from matching. The next check puts the flag over the file's value.
  EXPECT_NE(Run("lib", {"--print-config"}).standardOutput.find("\ndialect = \"classic\"\n"), std::string::npos);
  EXPECT_NE(Run("lib", {"--print-config", "--dialect=gas"}).standardOutput.find("\ndialect = \"gas\"\n"),
            std::string::npos);
}

// Every configuration file the walk meets has to be read before the first write. The runs use -i,
// so a late error would show as a changed source.
TEST_F(CliConfig, BadFilesStopTheRunBeforeAnyFileIsTouched) {
  const std::string rootFile = (root_ / "declank.toml").string();
  std::string deepKey;
  // Each "a." takes two columns, so the dot that leads to part 65 is the 64th, at column 128. That
  // is the position the message must give, though the key goes on for 50001 parts.
  for (int i = 0; i < 50000; ++i) deepKey += "a.";
  deepKey += "a = 1\n";
  // The first bracket is at column 5, after "x = ", so the 65th is at 5 + 64 = 69, where the error
  // is expected.
  const std::string deepArray = "x = " + std::string(100000, '[');
  const struct {
    std::string_view file;  // relative to the root
    // A view, so deepKey and deepArray must be complete before the table is built and must outlive
    // it.
    std::string_view text;
    std::string message;    // after "declank: "
  } cases[] = {
      {"declank.toml", "tidy = true\ntidy = \n", rootFile + ":2:8: expected a value after \"=\""},
      {"declank.toml", "tidy = true\n\n  hexx = false\n", rootFile + ":3:3: unknown key \"hexx\"; did you mean \"hex\"?"},
      {"declank.toml", "tidy = \"yes\"\n", rootFile + ":1:8: tidy: expected true or false, got a string"},
      {"declank.toml", "case = \"title\"\n", rootFile + ":1:8: case: expected \"lower\", \"upper\" or \"keep\", got \"title\""},
      {"declank.toml", "exclude = [1]\n", rootFile + ":1:12: exclude: expected an array of glob patterns (strings), got an integer"},
      {"declank.toml", deepKey, rootFile + ":1:128: a key has more than 64 dotted parts"},
      {"declank.toml", deepArray, rootFile + ":1:69: tables and arrays nest more than 64 deep"},
      {".declank.toml", "", rootFile + " and " + (root_ / ".declank.toml").string() +
                                ": two configuration files in one folder; keep one"},
      // A bad file deep in the walk stops it before the first file, a.asm, is written.
      {"sub/vendor/declank.toml", "x = 1\n",
       (root_ / "sub/vendor/declank.toml").string() + ":1:1: unknown key \"x\"; did you mean \"hex\"?"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(root_ / c.file, c.text);
    const ToolRun run = Run(".", {"-i", "."});
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError, "declank: " + c.message + "\n");
    ExpectSourcesUntouched();
    // The order matters. Removing first clears a file the case added elsewhere, and writing
    // afterwards restores the root file that other cases replaced. The other way round, a case on
    // declank.toml would leave the root without one.
    fs::remove(root_ / c.file);
    WriteFileBytes(root_ / "declank.toml", kRootConfig);
  }
}

// A path given with --config appears in the message as it was typed, while a file found by
// searching appears with its full path.
TEST_F(CliConfig, AConfigurationThatCannotBeReadIsAnError) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--config", "missing.toml", "a.asm"}, "missing.toml: No such file or directory"},
      {{"--config", "lib", "a.asm"}, "lib: Is a directory"},
      {{"--print-config", "--config", "missing.toml"}, "missing.toml: No such file or directory"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Run(".", c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.standardError, "declank: " + c.message + "\n");
  }
  // A directory with the name of a configuration file stops the search with an error; the tool
  // does not pass over it to the root file.
  fs::create_directory(root_ / "lib/declank.toml");
  const ToolRun run = Run(".", {"--check", "lib/c.asm"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.standardError, "declank: " + (root_ / "lib/declank.toml").string() + ": Is a directory\n");
}

// Conflicting flags, too many paths and missing values all end with status 2. Only the flag's name
// is looked for, so the wording of the message may change.
TEST(CliConfigFlags, UsageErrors) {
  const struct {
    std::vector<std::string> arguments;
    std::string named;
  } cases[] = {
      {{"--config", "a.toml", "--no-config"}, "--no-config"},
      {{"--print-config", ".", "a.asm"}, "--print-config"},
      {{"--print-config", "--check"}, "--check"},
      {{"--config"}, "--config"},
      {{"--stdin-filename"}, "--stdin-filename"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.named;
    EXPECT_NE(run.standardError.find(c.named), std::string::npos) << run.standardError;
  }
}

TEST(CliConfigFlags, VersionHasAShortForm) {
  const ToolRun run = RunTool({"-V"});
  EXPECT_EQ(run.status, 0);
  // Comparing with --version avoids writing a version number into the test.
  EXPECT_EQ(run.standardOutput, RunTool({"--version"}).standardOutput);
  EXPECT_TRUE(run.standardOutput.starts_with("declank ")) << run.standardOutput;
}

}  // namespace
}  // namespace declank::cli::test
