// Runs the built declank on fixtures in temporary directories: modes and exit statuses, flags, inputs,
// encodings, failures that must leave nothing behind, and parallel runs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ToolProcess.h"
#include "cli/Encoding.h"
#include "conversion/Conversion.h"

namespace declank::cli::test {
namespace {

namespace fs = std::filesystem;

// A source that the initial options rewrite, and what they make of it.
constexpr std::string_view kDirty = "start: LD A,0x1F\n  .ORG 100H\n";
// Must be kept in step with kDirty. The mnemonics and the register go to lower case, 0x1F and 100H
// take the $ notation, and .ORG loses its dot; the label and its colon stay.
constexpr std::string_view kDirtyConverted = "start: ld a,$1F\n  org $100\n";
// A source that the initial options leave as it is.
constexpr std::string_view kClean = "  ld a,b\n  ret\n";

// Runs in the given directory with empty standard input, so that files can be named by relative
// paths and messages show those short names. The default limit of 0 leaves the size of written
// files unrestricted.
ToolRun RunIn(const fs::path& directory, std::vector<std::string> arguments, off_t fileSizeLimit = 0) {
  return RunTool(ToolInvocation{std::move(arguments), {}, directory, fileSizeLimit});
}

// Asks for the effective user, the one whose rights count when a file is opened or created.
bool RunningAsRoot() { return ::geteuid() == 0; }

// Builds a listing as --check prints it, one name and a line break each; no names give the empty
// text.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Moves the time a whole day back. A rewrite then shows as a changed time even if it happens
// within the same tick of the file system's clock as the file's creation.
void SetOldModificationTime(const fs::path& path) {
  fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(24));
}

// ---- Modes ----

TEST(CliModes, StandardInputToStandardOutput) {
  // No argument at all and a single "-" both mean standard input.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
    const ToolRun run = RunTool(arguments, std::string(kDirty));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardOutput, kDirtyConverted);
    EXPECT_EQ(run.standardError, "");
  }
}

TEST(CliModes, FilesToStandardOutputInOrder) {
  const TemporaryDirectory dir;
  // b.asm is named before a.asm, so an output in sorted order would fail the comparison below.
  WriteFileBytes(dir / "b.asm", kDirty);
  WriteFileBytes(dir / "a.asm", kClean);
  const ToolRun run = RunTool({(dir / "b.asm").string(), (dir / "a.asm").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, std::string(kDirtyConverted) + std::string(kClean));
  EXPECT_EQ(ReadFileBytes(dir / "b.asm"), kDirty);
}

TEST(CliModes, OutputFileGetsTheResultOfTheOneInput) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "in.asm", kDirty);
  const ToolRun run = RunTool({"-o", (dir / "out.asm").string(), (dir / "in.asm").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(ReadFileBytes(dir / "out.asm"), kDirtyConverted);
  EXPECT_EQ(ReadFileBytes(dir / "in.asm"), kDirty);
  // The exact listing also shows that no temporary file was left beside the result.
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.asm", "out.asm"}));

  const ToolRun fromStandardInput = RunTool({"--output", (dir / "stdin.asm").string()}, std::string(kDirty));
  EXPECT_EQ(fromStandardInput.status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "stdin.asm"), kDirtyConverted);
}

TEST(CliModes, OutputToADeviceOrStandardOutputIsWrittenDirectly) {
  const ToolRun toNull = RunTool({"-o", "/dev/null"}, std::string(kDirty));
  EXPECT_EQ(toNull.status, 0) << toNull.standardError;
  // Replacing /dev/stdout with a renamed file could not bring the text to the tool's own standard
  // output, so its arrival there shows that the target was opened and written.
  const ToolRun toStandardOutput = RunTool({"-o", "/dev/stdout"}, std::string(kDirty));
  EXPECT_EQ(toStandardOutput.status, 0) << toStandardOutput.standardError;
  EXPECT_EQ(toStandardOutput.standardOutput, kDirtyConverted);
}

TEST(CliModes, InPlaceRewritesOnlyFilesThatChange) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "dirty.asm", kDirty);
  WriteFileBytes(dir / "clean.asm", kClean);
  // The clean file's time is set back before the run and compared after it; equal contents alone
  // could not tell an untouched file from one rewritten with the same text.
  SetOldModificationTime(dir / "clean.asm");
  const fs::file_time_type cleanTime = fs::last_write_time(dir / "clean.asm");
  const ToolRun run = RunTool({"-i", dir.path().string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(ReadFileBytes(dir / "dirty.asm"), kDirtyConverted);
  EXPECT_EQ(ReadFileBytes(dir / "clean.asm"), kClean);
  EXPECT_EQ(fs::last_write_time(dir / "clean.asm"), cleanTime);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"clean.asm", "dirty.asm"}));
}

// ---- Large files: their result goes out in pieces as it is made ----

// A text of several pieces' size (kSinkPiece) whose blocks span many lines, so that pieces end inside
// them: conditional and macro blocks, an M80 comment block, the tidy layout's indented blocks.
std::string LargeText(std::string_view lineBreak, std::string_view block) {
  // The size is tested once per round of 3,000 groups, so the text may overshoot by most of a
  // round. Each group closes its own IF, but the caller's block line comes once per round, and an
  // "IF 1" there is never closed: the nesting grows by one each round. The quoted 'a;b' holds a
  // semicolon that must not start a comment.
  std::string text;
  for (int round = 0; text.size() < 3 * kSinkPiece + 1000; ++round) {
    text += std::string(block) + std::string(lineBreak);
    for (int i = 0; i < 3000; ++i) {
      text += "label" + std::to_string(round) + "_" + std::to_string(i) + ": LD A,0x1F ; c" + std::string(lineBreak);
      text += "  IF X" + std::to_string(i) + std::string(lineBreak) + "  .ORG 100H" + std::string(lineBreak);
      text += " DB 'a;b',01B" + std::string(lineBreak) + "  ENDIF" + std::string(lineBreak);
    }
  }
  return text;
}

// The flags go to the tool and the options to ConvertText, so both must describe the same settings
// or the comparison means nothing.
struct LargeCase {
  std::string name;
  std::string text;
  std::vector<std::string> flags;
  ConversionOptions options;
};

std::vector<LargeCase> LargeCases() {
  ConversionOptions tidy;
  tidy.cbTidyText = true;
  ConversionOptions m80;
  m80.dialect = TDialect::M80;
  // The comment block runs from one * to the next and is filled up to two pieces' size, so a piece
  // border falls inside it. If the state were lost there, the LD lines in the block would be
  // converted.
  std::string m80Text = "  .Z80\n  .COMMENT *\n";
  while (m80Text.size() < 2 * kSinkPiece) m80Text += "  LD A,0x1F ; inside the comment block\n";
  m80Text += "*\n" + LargeText("\n", "  NOP");
  // The last line is added without a line break, which the conversion must neither supply nor trip
  // over when the final piece ends.
  std::string unended = LargeText("\n", "  MACRO m\n  LD A,1\n  ENDM");
  unended += "  LD A,0x1F";
  // The options of a case stay at their defaults where it has no flags. The set covers both line
  // breaks, both spellings of a macro's head, blocks still open at the end, and trailing empty
  // lines.
  return {
      {"line feeds", LargeText("\n", "m MACRO\n  LD A,1\n  ENDM"), {}, {}},
      {"CR LF", LargeText("\r\n", "  IF 1"), {}, {}},
      {"tidy", LargeText("\n", "  IF 1"), {"--tidy"}, tidy},
      {"M80 comment block", m80Text, {"--dialect", "m80"}, m80},
      {"no final break", unended, {}, {}},
      {"empty lines at the end", LargeText("\r\n", "  NOP") + "\r\n\r\n", {}, {}},
  };
}

// Takes the flags by value, so the case's own list is not extended from one run to the next.
std::vector<std::string> With(std::vector<std::string> flags, std::initializer_list<std::string> more) {
  flags.insert(flags.end(), more);
  return flags;
}

// Standard output, -o, -i and --check each give the whole-text conversion, byte for byte.
TEST(CliLargeFiles, EveryModeGivesTheWholeTextConversion) {
  for (const LargeCase& c : LargeCases()) {
    const TemporaryDirectory dir;
    // The reference is made in this process from the whole text at once; the tool's output in
    // pieces must not differ from it.
    const std::string expected = ConvertText(c.text, c.options);
    // Were the text already converted, --check could not give 1 and -i would have nothing to
    // write.
    ASSERT_NE(expected, c.text) << c.name;
    WriteFileBytes(dir / "in.asm", c.text);
    const ToolRun printed = RunTool(With(c.flags, {(dir / "in.asm").string()}));
    EXPECT_EQ(printed.status, 0) << c.name << printed.standardError;
    // The texts are compared inside EXPECT_TRUE so that a failure does not print megabytes of
    // them.
    EXPECT_TRUE(printed.standardOutput == expected) << c.name;
    const ToolRun written = RunTool(With(c.flags, {"-o", (dir / "out.asm").string(), (dir / "in.asm").string()}));
    EXPECT_EQ(written.status, 0) << c.name << written.standardError;
    EXPECT_TRUE(ReadFileBytes(dir / "out.asm") == expected) << c.name;
    // The runs that leave the input as it is come first. -i is the last of the four because it
    // replaces in.asm, which the others read.
    const ToolRun checked = RunTool(With(c.flags, {"--check", (dir / "in.asm").string()}));
    EXPECT_EQ(checked.status, 1) << c.name << checked.standardError;
    const ToolRun rewritten = RunTool(With(c.flags, {"-i", (dir / "in.asm").string()}));
    EXPECT_EQ(rewritten.status, 0) << c.name << rewritten.standardError;
    EXPECT_TRUE(ReadFileBytes(dir / "in.asm") == expected) << c.name;
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.asm", "out.asm"})) << c.name;
    // Converted once more, it stays as it is: -i leaves it untouched and --check finds nothing.
    SetOldModificationTime(dir / "in.asm");
    // The time is read back after it has been set, so that it is compared as the file system
    // stored it, at the file system's own precision.
    const fs::file_time_type time = fs::last_write_time(dir / "in.asm");
    EXPECT_EQ(RunTool(With(c.flags, {"-i", (dir / "in.asm").string()})).status, 0) << c.name;
    EXPECT_EQ(fs::last_write_time(dir / "in.asm"), time) << c.name;
    EXPECT_EQ(RunTool(With(c.flags, {"--check", (dir / "in.asm").string()})).status, 0) << c.name;
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.asm", "out.asm"})) << c.name;
  }
}

// A result that differs from the original only in its last bytes, or that is shorter, still counts as
// differing and is written whole.
TEST(CliLargeFiles, ADifferenceAtTheEndIsFound) {
  const TemporaryDirectory dir;
  // Converting the text first makes it a fixed point: what is appended afterwards is then the one
  // difference in a file several pieces long.
  const std::string clean = ConvertText(LargeText("\n", "  NOP"), {});
  const std::string shorter = clean + "  .ORG 100H\n";
  // Dropping the dot of .ORG saves one character, and 100H and $100 are equally long, so the
  // result is one byte shorter than the file. A comparison that stopped at the shorter text's end
  // would have to notice the rest.
  ASSERT_LT(ConvertText(shorter, {}).size(), shorter.size());
  for (const std::string& text : {clean + "  LD A,0x1F\n", shorter}) {
    WriteFileBytes(dir / "in.asm", text);
    EXPECT_EQ(RunTool({"--check", (dir / "in.asm").string()}).status, 1);
    EXPECT_EQ(RunTool({"-i", (dir / "in.asm").string()}).status, 0);
    EXPECT_TRUE(ReadFileBytes(dir / "in.asm") == ConvertText(text, {}));
  }
}

// What decides about the whole file, found near its end, still comes before the first byte is written:
// nothing reaches -o or -i, and standard output gets the text as it was (nothing for a NUL).
TEST(CliLargeFiles, AVerdictNearTheEndWritesNothing) {
  // The text before the tail is ordinary and several pieces long. Writing pieces before the whole
  // file was examined would therefore leave output behind, which the checks below would find.
  const std::string text = LargeText("\n", "  NOP");
  // A NUL makes the file no text at all, so nothing is printed; a foreign dialect's mark leaves
  // the text printable, and standard output gets it unconverted.
  const struct {
    std::string name;
    std::string tail;
    std::string message;
    bool printsOriginal;
  } cases[] = {
      {"NUL", std::string("  nop\0\n", 7), "not a text file (holds a NUL byte); left alone", false},
      {"mark", "  .area _CODE\n", "looks like sdas source", true},
  };
  for (const auto& c : cases) {
    const TemporaryDirectory dir;
    WriteFileBytes(dir / "in.asm", text + c.tail);
    const ToolRun printed = RunTool({(dir / "in.asm").string()});
    EXPECT_EQ(printed.status, 3) << c.name;
    EXPECT_NE(printed.standardError.find(c.message), std::string::npos) << c.name << printed.standardError;
    EXPECT_TRUE(printed.standardOutput == (c.printsOriginal ? text + c.tail : std::string())) << c.name;
    // out.asm doesn't exist before this run. The listing at the end shows that the refused run
    // neither created it nor left a temporary file.
    EXPECT_EQ(RunTool({"-o", (dir / "out.asm").string(), (dir / "in.asm").string()}).status, 3) << c.name;
    EXPECT_EQ(RunTool({"-i", (dir / "in.asm").string()}).status, 3) << c.name;
    EXPECT_TRUE(ReadFileBytes(dir / "in.asm") == text + c.tail) << c.name;
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.asm"})) << c.name;
  }
}

TEST(CliModes, CheckListsFilesThatDifferAndWritesNothing) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "dirty.asm", kDirty);
  WriteFileBytes(dir / "clean.asm", kClean);
  const ToolRun run = RunTool({"--check", dir.path().string()});
  EXPECT_EQ(run.status, 1);
  // Only the file that differs is listed, by the path under which the walk reached it.
  EXPECT_EQ(run.standardOutput, (dir / "dirty.asm").string() + "\n");
  EXPECT_EQ(ReadFileBytes(dir / "dirty.asm"), kDirty);

  const ToolRun clean = RunTool({"--check", (dir / "clean.asm").string()});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.standardOutput, "");

  // -q drops the listing but not the verdict: the status still says that something differs.
  const ToolRun quiet = RunTool({"--check", "-q", dir.path().string()});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.standardOutput, "");

  const ToolRun standardInput = RunTool({"--check"}, std::string(kDirty));
  EXPECT_EQ(standardInput.status, 1);
  // Standard input has no path, so a fixed name stands for it in the listing.
  EXPECT_EQ(standardInput.standardOutput, "<stdin>\n");
}

TEST(CliModes, DiffPrintsAUnifiedDiffWithPathsAsNamed) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "file.asm", "; head\n  nop\n  nop\n  nop\n  LD A,0x1F\n  nop\n  nop\n  nop\n  nop\n  nop");
  WriteFileBytes(dir / "clean.asm", kClean);
  const ToolRun run = RunIn(dir.path(), {"--diff", "file.asm", "clean.asm"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardOutput,
            "--- a/file.asm\n"
            "+++ b/file.asm\n"
            "@@ -2,7 +2,7 @@\n"
            "   nop\n"
            "   nop\n"
            "   nop\n"
            "-  LD A,0x1F\n"
            "+  ld a,$1F\n"
            "   nop\n"
            "   nop\n"
            "   nop\n");
  EXPECT_EQ(ReadFileBytes(dir / "file.asm").substr(0, 6), "; head");

  const ToolRun clean = RunIn(dir.path(), {"--diff", "clean.asm"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.standardOutput, "");
}

TEST(CliModes, DiffMatchesDiffU) {
  // The reference comes from the system's own diff; without it there is nothing to compare with,
  // so the test is skipped and not failed.
  if (std::system("diff --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "diff is not installed";
  const TemporaryDirectory dir;
  std::string source;
  for (int i = 0; i < 60; ++i) source += i % 9 == 0 ? "  LD A," + std::to_string(i) + "H\n" : "  nop ; " + std::to_string(i) + "\n";
  source += "  LD B,1";  // the last line changes and has no line break
  WriteFileBytes(dir / "f.asm", source);
  WriteFileBytes(dir / "expected.asm", RunTool({(dir / "f.asm").string()}).standardOutput);
  const std::string command = "cd " + dir.path().string() +
                              " && diff -u --label a/f.asm --label b/f.asm f.asm expected.asm > reference.diff";
  // system gives a wait status whose exit code sits in the higher byte. diff exits with 1 when the
  // files differ; 0 or 2 would mean that the reference is not usable.
  ASSERT_EQ(std::system(command.c_str()) >> 8, 1);
  const ToolRun run = RunIn(dir.path(), {"--diff", "f.asm"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.standardOutput, ReadFileBytes(dir / "reference.diff"));
}

// ---- Flags ----

// The tool's output for each flag must be the engine's with exactly that option changed.
struct FlagCase {
  // The first argument also names the case in messages, so the list must not be empty.
  std::vector<std::string> arguments;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each changes
  // the options it is given.
  void (*adjust)(ConversionOptions&);
};

TEST(CliFlags, EachFlagSetsItsOption) {
  // Holds something for each flag to act on: hexadecimal, octal, binary and decimal numbers, a
  // dotted directive, labels with and without a colon, and a comment. A new flag may need a new
  // item here.
  const std::string sample =
      "start: LD A,0x1F\n  .ORG 100H\n  ld a,17Q\n  ld b,101B\n  ld c,10\nhere\nthere: jp here ; back\n";
  // The last two cases set a switch and take it back, so the later flag has to win and the options
  // end at their defaults.
  const std::vector<FlagCase> cases = {
      {{"--case=upper"}, [](ConversionOptions& o) { o.cbTokensToLowerCase = false, o.cbTokensToUpperCase = true; }},
      {{"--case", "keep"}, [](ConversionOptions& o) { o.cbTokensToLowerCase = false; }},
      {{"--no-hex"}, [](ConversionOptions& o) { o.cbAlterHex = false; }},
      {{"--no-octal"}, [](ConversionOptions& o) { o.cbAlterOctal = false; }},
      {{"--no-bin"}, [](ConversionOptions& o) { o.cbAlterBin = false; }},
      {{"--all-to-hex"}, [](ConversionOptions& o) { o.cbAllToHex = true; }},
      {{"--no-strip-dots"}, [](ConversionOptions& o) { o.cbStripSpuriousDPs = false; }},
      {{"--fix-colons"}, [](ConversionOptions& o) { o.cbFixColons = true; }},
      {{"--strip-comments"}, [](ConversionOptions& o) { o.cbStripLineComments = true; }},
      {{"--tidy"}, [](ConversionOptions& o) { o.cbTidyText = true; }},
      {{"--tidy", "--tab-operands"}, [](ConversionOptions& o) { o.cbTidyText = true, o.cbTabOperands = true; }},
      {{"--no-hex", "--hex"}, [](ConversionOptions&) {}},
      {{"--all-to-hex", "--no-all-to-hex"}, [](ConversionOptions&) {}},
  };
  const std::string defaultResult = ConvertText(sample, ConversionOptions{});
  for (const FlagCase& flag : cases) {
    ConversionOptions options;
    flag.adjust(options);
    const std::string expected = ConvertText(sample, options);
    // Guards the test itself: if the sample came out the same with the option changed, a tool that
    // ignored the flag would pass. Cases that end at the defaults are exempt, since their result
    // must be the default one.
    if (!(options == ConversionOptions{})) {
      EXPECT_NE(expected, defaultResult) << "the sample does not show " << flag.arguments[0];
    }
    const ToolRun run = RunTool(flag.arguments, sample);
    EXPECT_EQ(run.status, 0) << flag.arguments[0] << ": " << run.standardError;
    EXPECT_EQ(run.standardOutput, expected) << flag.arguments[0];
  }
}

TEST(CliFlags, DefaultsAreTheInitialOptions) {
  const std::string sample = "start: LD A,0x1F\n  .ORG 100H\n  ld a,17Q\n  ld b,101B\n  ld c,10\n";
  // Spells out each default as a flag. A default changed in ConversionOptions but not here, or the
  // other way round, makes the first comparison fail; the run without flags ties the tool's own
  // defaults to the same text.
  const ToolRun run = RunTool({"--case=lower", "--hex", "--octal", "--bin", "--no-all-to-hex", "--strip-dots",
                               "--no-fix-colons", "--no-strip-comments", "--no-tidy", "--no-tab-operands"},
                              sample);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardOutput, ConvertText(sample, ConversionOptions{}));
  EXPECT_EQ(RunTool({}, sample).standardOutput, run.standardOutput);
}

// The help's text of one option: its names' line and the description lines below, joined by spaces.
std::string HelpEntry(const std::string& help, const std::string& names) {
  // The line break and two blanks in front tie the names to the start of an entry, so a flag
  // mentioned inside a description is not found. The names end with a blank when the description
  // follows on their line, or with a line break when they fill it.
  std::size_t at = help.find("\n  " + names + " ");
  if (at == std::string::npos) at = help.find("\n  " + names + "\n");
  if (at == std::string::npos) return {};
  std::string entry;
  // Begins one past the line break that the search matched, at the entry's own first line.
  for (std::size_t line = at + 1; line < help.size();) {
    const std::size_t end = help.find('\n', line);
    const std::string text = help.substr(line, end - line);
    // A description's further lines are indented by at least six blanks; the next entry, with two,
    // or an empty line ends this one.
    if (line != at + 1 && !text.starts_with("      ")) break;
    // The first line is kept whole and later lines lose their indentation, so a default that the
    // help wraps over two lines can still be found as one phrase.
    entry += (line == at + 1 ? text : text.substr(text.find_first_not_of(' '))) + " ";
    line = end + 1;
  }
  return entry;
}

TEST(CliFlags, HelpListsEveryFlagWithItsDefault) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_EQ(run.status, 0);
  // Where more text follows the value inside the parentheses, the expected text stops before the
  // closing one.
  const std::vector<std::pair<std::string, std::string>> flags = {
      {"--dialect NAME", "classic, z80asm, pasmo, sjasmplus, rasm, maxam, wla-dx, spasm, tasm, zmac, m80, sdas or gas (default: classic,"},
      {"--case lower|upper|keep", "(default: lower)"}, {"--hex, --no-hex", "(default: on)"},
      {"--octal, --no-octal", "(default: on)"},        {"--bin, --no-bin", "(default: on)"},
      {"--all-to-hex, --no-all-to-hex", "(default: off)"}, {"--strip-dots, --no-strip-dots", "(default: on)"},
      {"--fix-colons, --no-fix-colons", "(default: off)"}, {"--strip-comments, --no-strip-comments", "(default: off)"},
      {"--tidy, --no-tidy", "(default: off)"},         {"--tab-operands, --no-tab-operands", "(default: off)"},
      {"-o, --output FILE", "(default: standard output)"}, {"-i, --in-place", "(default: off)"},
      {"--check", "(default: off)"},                   {"--diff", "(default: off)"},
      {"--include GLOB", "(default: *.asm *.z80 *.a80 *.s *.inc *.mac *.src"}, {"--exclude GLOB", "(default: none)"},
      {"-j, --jobs N", "(default: the number of cores"}, {"--progress, --no-progress", "(default: on a terminal"},
      {"-q, --quiet", "(default: off)"},               {"-v, --verbose", "(default: off)"},
      {"--color auto|always|never", "(default: auto)"}, {"--config FILE", "(default: the nearest"},
      {"--no-config", "(default: off)"},               {"--stdin-filename PATH", "(default: none)"},
  };
  for (const auto& [names, defaultText] : flags) {
    // An entry that is missing comes back empty, so an undocumented flag fails here in the same
    // way as a wrong default.
    EXPECT_NE(HelpEntry(run.standardOutput, names).find(defaultText), std::string::npos) << names;
  }
  EXPECT_NE(run.standardOutput.find("--version"), std::string::npos);
}

TEST(CliFlags, HelpHasItsGroupsAndFitsEightyColumnsWithoutBreakingAFlag) {
  const std::string help = RunTool({"--help"}).standardOutput;
  std::size_t lastGroup = 0;
  for (const char* group : {"\nModes:\n", "\nConversion:\n", "\nFiles:\n", "\nOutput:\n"}) {
    const std::size_t at = help.find(group);
    ASSERT_NE(at, std::string::npos) << group;
    // Each heading has to come after the one before it, which fixes the order of the groups and
    // not just their presence.
    EXPECT_GT(at, lastGroup) << group;
    lastGroup = at;
  }
  for (std::size_t line = 0; line < help.size();) {
    const std::size_t end = help.find('\n', line);
    const std::string text = help.substr(line, end - line);
    EXPECT_LE(text.size(), 80u) << text;
    EXPECT_FALSE(text.ends_with(" ")) << text;
    // Only a line of names starts with a dash; a description's continuation never does.
    const std::size_t first = text.find_first_not_of(' ');
    // Names start in column 2. A dash as first character further right would mean that a
    // description was wrapped in the middle or in front of a flag, where it reads like an entry of
    // its own.
    if (first != std::string::npos && text[first] == '-') {
      EXPECT_EQ(first, 2u) << text;
    }
    line = end + 1;
  }
  EXPECT_NE(help.find("each tab becomes one space"), std::string::npos);
}

TEST(CliFlags, VersionNamesTheProgram) {
  const ToolRun run = RunTool({"--version"});
  EXPECT_EQ(run.status, 0);
  // Just the program's name is fixed, so a new version number does not break the test.
  EXPECT_TRUE(run.standardOutput.starts_with("declank ")) << run.standardOutput;
}

TEST(CliFlags, UsageErrorsNameTheFlagOnOneLineAndExitWithTwo) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "a.asm", kDirty);
  WriteFileBytes(dir / "b.asm", kDirty);
  const std::string a = (dir / "a.asm").string();
  const std::string b = (dir / "b.asm").string();
  // Each command line is paired with the text its message must hold, mostly the flag or value at
  // fault. Some mistakes lie in a combination: two modes at once, -o with two inputs or a
  // directory, -i without a file to rewrite, or standard input named twice.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--case=title"}, "title"},
      {{"--case"}, "--case"},
      {{"--jobs", "0"}, "--jobs"},
      {{"-j", "many"}, "-j"},
      {{"-i", "--check", a}, "--check"},
      {{"-i", "-o", b, a}, "--output"},
      {{"-o", b, a, a}, "--output"},
      {{"-o", b, dir.path().string()}, dir.path().string()},
      {{dir.path().string()}, "is a directory"},
      {{"-i"}, "--in-place"},
      {{"-i", "-", a}, "--in-place"},
      {{"-", "-"}, "standard input"},
      {{"--include"}, "--include"},
      {{"--color=sometimes"}, "--color"},
      {{"--dialect=sdcc"}, "\"sdcc\" is not a dialect (classic, z80asm, pasmo, sjasmplus, rasm, maxam, wla-dx, spasm, tasm, zmac, m80, sdas or gas)"},
      {{"--dialect"}, "--dialect"},
  };
  for (const auto& [arguments, named] : cases) {
    const ToolRun run = RunTool(arguments, std::string(kDirty));
    EXPECT_EQ(run.status, 2) << named;
    EXPECT_EQ(run.standardOutput, "") << named;
    EXPECT_TRUE(run.standardError.starts_with("declank: ")) << run.standardError;
    EXPECT_NE(run.standardError.find(named), std::string::npos) << run.standardError;
    // The first line break must be the last character, so the message is exactly one line.
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
  }
  // Several of the command lines name this file with -i or -o; that it is unchanged after them all
  // shows that a usage error stops the run before any work.
  EXPECT_EQ(ReadFileBytes(dir / "a.asm"), kDirty);
  EXPECT_FALSE(fs::exists(dir / "b.asm.out"));
}

// ---- Inputs ----

class CliTree : public ::testing::Test {
 protected:
  // create_directory makes one level, so each parent stands before its children in the list. All
  // files hold the same text that needs converting, which lets a --check listing show exactly
  // which files a walk took.
  void SetUp() override {
    for (const char* sub : {"src", "src/sub", "src/.hidden", "src/vendor", "elsewhere"}) fs::create_directory(dir / sub);
    for (const char* file : {"src/b.ASM", "src/a.z80", "src/notes.txt", "src/sub/c.inc", "src/sub/d.S",
                             "src/.hidden/e.asm", "src/vendor/f.asm", "src/.g.asm", "elsewhere/h.asm"}) {
      WriteFileBytes(dir / file, kDirty);
    }
    // Three kinds of link: to a folder outside src, to a file outside it, and to a file within it.
    // The last has a relative target, which is resolved from the folder that holds the link.
    fs::create_directory_symlink(dir / "elsewhere", dir / "src/linked-dir");
    fs::create_symlink(dir / "elsewhere/h.asm", dir / "src/linked.asm");
    fs::create_symlink("sub/c.inc", dir / "src/inside.asm");
  }
  std::string Path(const std::string& relative) const { return (dir / relative).string(); }
  // Gives the listing alone and drops status and messages. As no file of the tree is clean, a file
  // absent from the listing was not taken.
  std::string Checked(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "--check");
    return RunTool(arguments).standardOutput;
  }
  const TemporaryDirectory dir;
};

TEST_F(CliTree, DirectoriesAreWalkedInSortedOrderWithTheDefaultPatterns) {
  // The order is by bytes, so .g.asm comes first. A hidden file is taken but the folder .hidden is
  // not entered, nor is the linked folder. b.ASM and d.S show that the patterns ignore case;
  // notes.txt matches none of them.
  EXPECT_EQ(Checked({Path("src")}), Lines({Path("src/.g.asm"), Path("src/a.z80"), Path("src/b.ASM"), Path("src/inside.asm"),
                                           Path("src/sub/c.inc"), Path("src/sub/d.S"), Path("src/vendor/f.asm")}));
}

// A link to a file outside the folder walked is skipped with a notice, so that -i over a checkout cannot
// rewrite a file elsewhere; a link named on the command line is followed, and one within the folder too.
TEST_F(CliTree, AWalkSkipsLinksToFilesOutsideTheFolder) {
  const ToolRun walk = RunTool({"-i", Path("src")});
  EXPECT_EQ(walk.status, 0);
  EXPECT_EQ(walk.standardError,
            "declank: " + Path("src/linked.asm") + ": a symbolic link to a file outside the folder walked; skipped\n");
  EXPECT_EQ(ReadFileBytes(dir / "elsewhere/h.asm"), kDirty);
  // Reached both by its own name and through inside.asm. The link must survive the rewrite, and
  // the second visit must do no harm.
  EXPECT_EQ(ReadFileBytes(dir / "src/sub/c.inc"), kDirtyConverted);
  EXPECT_TRUE(fs::is_symlink(dir / "src/inside.asm"));
  // Through a link to the folder itself, its links still lead inside.
  fs::create_directory_symlink(dir / "src", dir / "src-link");
  // The folder is reached here through a link itself, so inside and outside have to be judged by
  // where the paths really lead. Only linked.asm may be reported, not inside.asm.
  EXPECT_EQ(RunTool({"--check", Path("src-link")}).standardError,
            "declank: " + Path("src-link/linked.asm") + ": a symbolic link to a file outside the folder walked; skipped\n");
  // Naming the link is a clear request for its target, so the same file that the walk skipped is
  // now rewritten.
  const ToolRun named = RunTool({"-i", Path("src/linked.asm")});
  EXPECT_EQ(named.status, 0) << named.standardError;
  EXPECT_EQ(ReadFileBytes(dir / "elsewhere/h.asm"), kDirtyConverted);
}

TEST_F(CliTree, IncludeReplacesTheDefaultsAndExcludeDropsRelativePaths) {
  // A pattern in capitals finds notes.txt, and the default patterns no longer apply: no .asm file
  // is listed.
  EXPECT_EQ(Checked({"--include", "*.TXT", Path("src")}), Lines({Path("src/notes.txt")}));
  EXPECT_EQ(Checked({"--include", "*.inc", "--include", "*.z80", Path("src")}),
            Lines({Path("src/a.z80"), Path("src/sub/c.inc")}));
  // A folder's name takes out what lies below it, a pattern with a slash is matched against the
  // path relative to the folder walked, and ".*" takes out .g.asm. inside.asm stays although its
  // target c.inc is excluded, since the name the walk sees is what counts.
  EXPECT_EQ(Checked({"--exclude", "vendor", "--exclude", "sub/*.inc", "--exclude", ".*", Path("src")}),
            Lines({Path("src/a.z80"), Path("src/b.ASM"), Path("src/inside.asm"), Path("src/sub/d.S")}));
}

// A file named is taken whatever its name; --exclude still takes it out, as a configuration's exclude does.
TEST_F(CliTree, NamedFilesAreTakenWhateverTheirNameUnlessExcluded) {
  // notes.txt matches no default pattern, yet naming it is enough.
  EXPECT_EQ(Checked({Path("src/notes.txt")}), Lines({Path("src/notes.txt")}));
  EXPECT_EQ(Checked({Path("src/notes.txt"), "--exclude", "*.txt"}), "");
}

// ---- Encodings and line breaks ----

struct EncodedCase {
  std::string name;
  // The form in which the text is written to disk and in which the result must come back.
  TextEncoding encoding;
  std::string text;  // UTF-8
};

TEST(CliEncodings, FilesComeBackInTheirOwnForm) {
  // The first text holds a character beyond the 16-bit range, which takes two units in UTF-16. The
  // others cover the opposite byte order, a byte-order mark with no final line break, and lines
  // that end in a lone CR.
  const std::vector<EncodedCase> cases = {
      {"utf16le-crlf", TextEncoding::Utf16LE, "start: LD A,0x1F ; \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\r\n  .ORG 100H\r\n"},
      {"utf16be-lf", TextEncoding::Utf16BE, "  LD A,0x1F ; \xC3\xA4\n"},
      {"utf8-mark", TextEncoding::Utf8WithMark, "  LD A,0x1F ; \xC3\xA4\r\n  RET"},
      {"utf8-cr", TextEncoding::Utf8, "  LD A,0x1F\r  RET\r"},
  };
  const TemporaryDirectory dir;
  for (const EncodedCase& file : cases) {
    const std::string bytes = EncodeFromUtf8(file.text, file.encoding);
    // The expected bytes are the plain conversion of the UTF-8 text put into the file's encoding,
    // so any loss in decoding or encoding shows as a difference.
    const std::string expected = EncodeFromUtf8(ConvertText(file.text, ConversionOptions{}), file.encoding);
    // A file that needed no change would come through -i untouched and prove nothing about writing
    // its encoding.
    ASSERT_NE(bytes, expected) << file.name;
    WriteFileBytes(dir / (file.name + ".asm"), bytes);
    const ToolRun printed = RunTool({(dir / (file.name + ".asm")).string()});
    EXPECT_EQ(printed.standardOutput, expected) << file.name;
    const ToolRun rewritten = RunTool({"-i", (dir / (file.name + ".asm")).string()});
    EXPECT_EQ(rewritten.status, 0) << file.name;
    EXPECT_EQ(ReadFileBytes(dir / (file.name + ".asm")), expected) << file.name;
  }
}

TEST(CliEncodings, EightBitBytesComeBackUnchangedButForRewrittenItems) {
  // These bytes are not valid UTF-8. Among them are 0x81, 0x8D, 0x90 and 0x9D, which Windows-1252
  // leaves without a character, so a detour through that code page could lose them. They stand in
  // a comment, at a line's start and in a string.
  const std::string input = "  LD A,0x1F ; \xE4\xF6\xFC \x81\x8D\x90\x9D\xFF\n\xB0\xB1\xB2 db 1\n  db '\xC0\xC1\xF5'\n";
  const std::string expected = "  ld a,$1F ; \xE4\xF6\xFC \x81\x8D\x90\x9D\xFF\n\xB0\xB1\xB2 db 1\n  db '\xC0\xC1\xF5'\n";
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "latin.asm", input);
  EXPECT_EQ(RunTool({(dir / "latin.asm").string()}).standardOutput, expected);
  EXPECT_EQ(RunTool({"-i", (dir / "latin.asm").string()}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "latin.asm"), expected);
}

TEST(CliEncodings, EachEightBitByteIsOneColumnForTidy) {
  // 0x81 is a continuation byte in UTF-8; read as UTF-8 it would count as no column at all.
  const std::string eightBit = RunTool({"--tidy"}, "  db '\x81\x81' ; c\n").standardOutput;
  // The reference has two ASCII letters in place of the two bytes, so both lines are equally long
  // in bytes and the same position of the semicolon means the same column.
  const std::string ascii = RunTool({"--tidy"}, "  db 'xx' ; c\n").standardOutput;
  // Without this, two outputs that both lack a semicolon would compare as equal.
  ASSERT_NE(ascii.find(';'), std::string::npos);
  EXPECT_EQ(eightBit.find(';'), ascii.find(';'));
}

TEST(CliEncodings, AMissingFinalLineBreakStaysMissing) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "f.asm", "  LD A,B");
  EXPECT_EQ(RunTool({(dir / "f.asm").string()}).standardOutput, "  ld a,b");
  EXPECT_EQ(RunTool({"-i", (dir / "f.asm").string()}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "f.asm"), "  ld a,b");
  // Empty input is a text without any line and gives empty output, with no line break added.
  EXPECT_EQ(RunTool({}, "").standardOutput, "");
}

// A file of many megabytes comes in with one read and a pipe in growing steps; either way the result is
// the conversion's, after the byte-order mark where the file has one.
TEST(CliEncodings, AFileOfManyMegabytesComesBackWholeFromAFileAndFromAPipe) {
  std::string text;
  while (text.size() < (12u << 20)) text += "Label: LD A,0x1F ; " + std::string(200, 'c') + "\r\n  .ORG 100H\r\n";
  const TemporaryDirectory dir;
  // Once without and once with the UTF-8 byte-order mark; its length, 0 or 3, tells the two apart
  // in a message.
  for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
    const std::string expected = mark + ConvertText(text, ConversionOptions{});
    WriteFileBytes(dir / "big.asm", mark + text);
    EXPECT_EQ(RunTool({(dir / "big.asm").string()}).standardOutput, expected) << mark.size();
    // The same bytes through standard input, whose length the tool cannot know beforehand.
    EXPECT_EQ(RunTool({}, mark + text).standardOutput, expected) << mark.size();
    EXPECT_EQ(RunTool({"-i", (dir / "big.asm").string()}).status, 0) << mark.size();
    EXPECT_EQ(ReadFileBytes(dir / "big.asm"), expected) << mark.size();
  }
}

// A file that holds a NUL byte once decoded is no source: left alone and reported, the others done.
struct BinaryCase {
  std::string name;
  std::string bytes;
  // Whether the tool must refuse the file with status 3 or convert it.
  bool refused;
};

TEST(CliEncodings, FilesHoldingANulByteAreLeftAlone) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes that a plain literal would end at. "\x7F" is cut off from
  // "ELF" because E and F are hexadecimal digits and would join the escape. Ordinary UTF-16 text
  // is full of zero bytes too, so the last two cases fail if the search for a NUL looks at the
  // bytes before decoding.
  const std::vector<BinaryCase> cases = {
      {"utf8", "  LD A,1\0\n"s, true},
      {"utf8-mark", "\xEF\xBB\xBF  LD A,1 ; \0\n"s, true},
      {"eight-bit", "  LD A,1 ; caf\xE9\0\n"s, true},
      {"elf", "\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0"s, true},
      {"gzip", "\x1F\x8B\x08\0\0\0\0\0\0\x03\xCB\xC9"s, true},
      {"utf16le-nul", EncodeFromUtf8("  LD A,1\0\n"s, TextEncoding::Utf16LE), true},
      {"utf16le", EncodeFromUtf8("  LD A,0x1F\r\n", TextEncoding::Utf16LE), false},
      {"utf16be", EncodeFromUtf8("  LD A,0x1F\n", TextEncoding::Utf16BE), false},
  };
  for (const BinaryCase& file : cases) {
    const TemporaryDirectory dir;
    WriteFileBytes(dir / "a.asm", file.bytes);
    WriteFileBytes(dir / "b.asm", kDirty);
    const ToolRun run = RunIn(dir.path(), {"-i", "."});
    // b.asm comes after a.asm in the walk and must be done whether or not a.asm was refused.
    EXPECT_EQ(ReadFileBytes(dir / "b.asm"), kDirtyConverted) << file.name;
    if (file.refused) {
      EXPECT_EQ(run.status, 3) << file.name;
      EXPECT_EQ(run.standardError, "declank: a.asm: not a text file (holds a NUL byte); left alone\n") << file.name;
      // A refused file keeps its bytes exactly, and the listing next to it shows that no temporary
      // file was made and forgotten.
      EXPECT_EQ(ReadFileBytes(dir / "a.asm"), file.bytes) << file.name;
      EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.asm", "b.asm"})) << file.name;
    } else {
      EXPECT_EQ(run.status, 0) << file.name << run.standardError;
      EXPECT_NE(ReadFileBytes(dir / "a.asm"), file.bytes) << file.name;
    }
    const ToolRun piped = RunTool({}, file.bytes);
    EXPECT_EQ(piped.status, file.refused ? 3 : 0) << file.name;
    if (file.refused) {
      // Unlike a source in another dialect, a binary piped in is not passed through.
      EXPECT_EQ(piped.standardOutput, "") << file.name;
      EXPECT_EQ(piped.standardError, "declank: <stdin>: not a text file (holds a NUL byte); left alone\n") << file.name;
    }
  }
}

// ---- Dialects ----

// Without a dialect set, a source that shows another assembler's mark is left alone in every mode and
// reported; standard output gets it unchanged, so a pipe or an editor loses nothing.
TEST(CliDialects, ASourceThatLooksLikeAnotherAssemblersIsLeftAloneWithoutADialect) {
  const std::string foreign = "; sdcc output\n        .area _CODE\n        LD A,#0x1F\n";
  const std::string reason =
      "looks like sdas source (\".area\" at line 2); set dialect in declank.toml or pass --dialect "
      "(--dialect classic converts it as before)\n";
  const std::vector<std::vector<std::string>> modes = {{}, {"-i"}, {"--check"}, {"--diff"}, {"-o", "out.asm"}};
  for (const std::vector<std::string>& mode : modes) {
    const TemporaryDirectory dir;
    WriteFileBytes(dir / "a.asm", foreign);
    WriteFileBytes(dir / "b.asm", kDirty);
    std::vector<std::string> arguments = mode;
    arguments.push_back("a.asm");
    // -o takes a single input, so b.asm is left out there; with it the run would end as a usage
    // error and not reach the check.
    if (mode.empty() || mode.front() != "-o") arguments.push_back("b.asm");
    const std::string shown = mode.empty() ? "a.asm" : mode.front();
    const ToolRun run = RunIn(dir.path(), arguments);
    // The status is 3 even where --check or --diff finds that b.asm differs, which alone would
    // give 1: a file left alone outranks a difference.
    EXPECT_EQ(run.status, 3) << shown;
    EXPECT_EQ(run.standardError, "declank: a.asm: " + reason) << shown;
    EXPECT_EQ(ReadFileBytes(dir / "a.asm"), foreign) << shown;
    EXPECT_FALSE(fs::exists(dir / "out.asm")) << shown;
    if (mode.empty()) {
      // The unconverted a.asm keeps its place in front of the converted b.asm, so the output still
      // holds both sources in the order named.
      EXPECT_EQ(run.standardOutput, foreign + std::string(kDirtyConverted));
    } else if (mode == std::vector<std::string>{"--check"}) {
      EXPECT_EQ(run.standardOutput, "b.asm\n");
    }
  }
  const ToolRun piped = RunTool({}, foreign);
  EXPECT_EQ(piped.status, 3);
  EXPECT_EQ(piped.standardOutput, foreign);
  EXPECT_EQ(piped.standardError, "declank: <stdin>: " + reason);
  // A dialect named, classic too, converts it.
  for (const std::string dialect : {"classic", "sdas"}) {
    // Naming a dialect switches the detection off as a reason to refuse; "classic" is no exception
    // although the source still shows the mark.
    const ToolRun named = RunTool({"--dialect", dialect}, foreign);
    EXPECT_EQ(named.status, 0) << dialect << named.standardError;
    ConversionOptions options;
    // The result is an optional; both names in the loop are dialects, so it holds a value.
    options.dialect = *DialectFromName(dialect);
    EXPECT_EQ(named.standardOutput, ConvertText(foreign, options)) << dialect;
  }
}

// ---- Stop signals ----

struct StopCase {
  int signal;
  // The value for -j, kept as text because it goes straight to the command line.
  std::string jobs;
};

// A real signal to a real run over a large tree: the run stops early, every file is wholly old or
// wholly new, no temporary file is left, the progress line is erased and the status is 128 + N.
TEST(CliSignals, AStopSignalDuringInPlaceLeavesEveryFileWholeAndNothingBehind) {
  // Enough work that the run cannot end between the first file's rename and the signal, even when the
  // test itself is slow to be scheduled on a loaded machine.
  std::string original;
  // 1,200 lines for each of the 1,800 files that every round writes.
  for (int i = 0; i < 600; ++i) original += "start" + std::to_string(i) + ": LD A,0x1F ; c\n  .ORG 100H\n";
  ConversionOptions tidy;
  tidy.cbTidyText = true;
  const std::string converted = ConvertText(original, tidy);
  // Each signal comes with a different number of jobs, so stopping is tried with one worker as
  // well as with many.
  for (const StopCase& stop : {StopCase{SIGINT, "1"}, StopCase{SIGTERM, "4"}, StopCase{SIGHUP, "16"}}) {
    const TemporaryDirectory dir;
    std::vector<fs::path> files;
    for (const char* sub : {"d0", "d1", "d2"}) {
      fs::create_directory(dir / sub);
      // Names from 1000 to 1599 all have four digits, so their order as text is that of the
      // numbers, and the first file made, d0/1000.asm, is also the first in a sorted walk.
      for (int f = 1000; f < 1600; ++f) {
        files.push_back(dir / sub / (std::to_string(f) + ".asm"));
        WriteFileBytes(files.back(), original);
      }
    }
    BackgroundTool tool({"-i", "--tidy", "--progress", "-j", stop.jobs, dir.path().string()});
    // The wait has an end, so a tool that hangs or draws no progress line leads to failing checks
    // and not to a test that never returns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The progress line is drawn at the runner's next tick, which may come after the first file is done;
    // the signal waits for both, so that there is a line to erase.
    const auto underWay = [&] {
      // Reading the whole file and comparing it is enough here because a file changes in one step
      // by a rename; the second condition looks for the start of a drawn progress line.
      return ReadFileBytes(files.front()) == converted &&
             tool.StandardErrorSoFar().find("\r[") != std::string::npos;
    };
    while (!underWay() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    tool.Signal(stop.signal);
    const ToolRun run = tool.Wait();
    // The usual form for a run ended by a signal: 130 for SIGINT, 143 for SIGTERM and 129 for
    // SIGHUP.
    EXPECT_EQ(run.status, 128 + stop.signal) << stop.signal;
    // A carriage return and the terminal's "erase to the end of the line" must be the last output,
    // so that the shell's prompt starts on a clean line.
    EXPECT_TRUE(run.standardError.ends_with("\r\x1b[K")) << stop.signal;
    std::size_t rewritten = 0;
    for (const fs::path& file : files) {
      const std::string bytes = ReadFileBytes(file);
      EXPECT_TRUE(bytes == original || bytes == converted) << file;
      // The comparison counts as 1 or 0.
      rewritten += bytes == converted;
    }
    // Together these bounds show that the signal came in the middle: something had been rewritten,
    // and the run did not go on to the end.
    EXPECT_GT(rewritten, 0u) << stop.signal;
    EXPECT_LT(rewritten, files.size()) << stop.signal;
    // Each folder was filled with 600 files, so a temporary file left behind would make 601.
    for (const char* sub : {"d0", "d1", "d2"}) EXPECT_EQ(Listing(dir / sub).size(), 600u) << stop.signal;
  }
}

// ---- Writing safely ----

TEST(CliWrites, InPlaceKeepsPermissionBitsAndSymbolicLinks) {
  const TemporaryDirectory dir;
  fs::create_directory(dir / "real");
  WriteFileBytes(dir / "real/target.asm", kDirty);
  // Mode 0640, which differs from what a newly created file would usually get, so a replacement
  // made without copying the mode would show.
  fs::permissions(dir / "real/target.asm", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/target.asm", dir / "link.asm");
  const ToolRun run = RunTool({"-i", (dir / "link.asm").string()});
  EXPECT_EQ(run.status, 0) << run.standardError;
  // Renaming the result over link.asm would turn the link into a plain file and leave the target
  // as it was; the tool has to write to the file the link leads to.
  EXPECT_TRUE(fs::is_symlink(dir / "link.asm"));
  EXPECT_EQ(ReadFileBytes(dir / "real/target.asm"), kDirtyConverted);
  EXPECT_EQ(fs::status(dir / "real/target.asm").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The target's own folder is examined because a replacement for it would be prepared there.
  EXPECT_EQ(Listing(dir / "real"), std::vector<std::string>{"target.asm"});
}

// A file big enough that its conversion takes a while, and what the initial options make of it.
struct BigSource {
  std::string original;
  std::string converted;
};
// Built at the first call and shared by the tests that need a slow conversion, since making and
// converting 48 MiB takes time. It is handed out by constant reference, so no test can change it
// for the next.
const BigSource& Big() {
  static const BigSource big = [] {
    BigSource source;
    const std::string block = "start: LD A,0x1F ; a comment of some length, as sources have them\n  .ORG 100H\n";
    while (source.original.size() < (48u << 20)) source.original += block;
    source.converted = ConvertText(source.original, ConversionOptions{});
    return source;
  }();
  return big;
}

// An editor or another process acts on the file once the tool has read it and while it converts: what
// the other did stands, the tool says so, and nothing of its own is left.
TEST(CliWrites, AFileChangedWhileBeingConvertedIsLeftAsItNowIs) {
  // The field "after" has four forms: null means that the file is gone, a leading + means the
  // original with that text and a line break appended, the empty text means the original
  // unchanged, and anything else is the whole content.
  const struct {
    const char* name;
    void (*act)(const fs::path&);
    const char* after;  // the file's text afterwards; null: gone
  } cases[] = {
      {"appended to", [](const fs::path& path) { std::ofstream(path, std::ios::app) << "extra\n"; }, "+extra"},
      {"saved by an editor", [](const fs::path& path) {
         // Saves as many editors do: a new file is written and renamed over the old one. The path
         // then leads to another inode, which a check of the old file's contents alone would miss.
         WriteFileBytes(path.parent_path() / ".editor.tmp", "saved\n");
         fs::rename(path.parent_path() / ".editor.tmp", path);
       }, "saved\n"},
      {"deleted", [](const fs::path& path) { fs::remove(path); }, nullptr},
      {"made read-only", [](const fs::path& path) { fs::permissions(path, fs::perms::owner_read); }, ""},
  };
  for (const auto& c : cases) {
    const TemporaryDirectory dir;
    const fs::path file = dir / "big.asm";
    WriteFileBytes(file, Big().original);
    BackgroundTool tool({"-i", file.string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Acting earlier would let the tool simply read the changed file. Once it has read as many
    // bytes as the file holds, the conversion is still ahead, and that is the time in which the
    // change must be noticed.
    while (tool.BytesRead() < Big().original.size() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    c.act(file);
    const ToolRun run = tool.Wait();
    // The read-only case changes no byte of the file, yet it counts as a change too: only its
    // permissions differ from what the tool saw.
    EXPECT_EQ(run.status, 3) << c.name;
    EXPECT_EQ(run.standardError, "declank: " + file.string() + ": changed while being converted; left alone\n")
        << c.name;
    if (c.after == nullptr) {
      EXPECT_FALSE(fs::exists(file)) << c.name;
      // The tool must not bring a deleted file back, and the directory stays empty.
      EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{}) << c.name;
      continue;
    }
    const std::string after = ReadFileBytes(file);
    // Decodes the forms of "after" by its first character; the null form has already been dealt
    // with above.
    const std::string expected = c.after[0] == '+' ? Big().original + (c.after + 1) + "\n"
                                 : c.after[0] == '\0' ? Big().original : std::string(c.after);
    EXPECT_TRUE(after == expected) << c.name << ": " << after.size() << " bytes";
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"big.asm"}) << c.name;
  }
}

// Every name of a hard-linked file sees the new text: it is rewritten through its inode. The mode keeps
// its setuid and setgid bits.
TEST(CliWrites, InPlaceKeepsHardLinksAndSetIdBits) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "a.asm", kDirty);
  fs::create_hard_link(dir / "a.asm", dir / "b.asm");
  struct stat before {};
  // The inode is noted before the run. Replacing the file by a rename would give a.asm a new one
  // and leave b.asm with the old text.
  ASSERT_EQ(::stat((dir / "a.asm").c_str(), &before), 0);
  const ToolRun run = RunTool({"-i", (dir / "a.asm").string()});
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(ReadFileBytes(dir / "a.asm"), kDirtyConverted);
  EXPECT_EQ(ReadFileBytes(dir / "b.asm"), kDirtyConverted);
  struct stat after {};
  ASSERT_EQ(::stat((dir / "b.asm").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Still two names for one file; a link broken during the rewrite would give 1.
  EXPECT_EQ(after.st_nlink, 2u);
  // A longer text grows the file, a shorter one cuts it.
  WriteFileBytes(dir / "a.asm", "  LD A,0x1F\n");
  // The rewrite goes through the other name this time. The text shrinks from 12 bytes to 11, so a
  // file that was overwritten but not cut would end with a stray line break.
  ASSERT_EQ(RunTool({"-i", (dir / "b.asm").string()}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "a.asm"), "  ld a,$1F\n");
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.asm", "b.asm"}));

  // Setuid alone, setgid alone, and both with narrower permissions.
  for (const mode_t mode : {mode_t{04755}, mode_t{02755}, mode_t{06750}}) {
    WriteFileBytes(dir / "s.asm", kDirty);
    // Set after the file is written, because the system may clear these bits when a file's
    // contents change. For the same reason the tool cannot rely on their staying by themselves.
    ASSERT_EQ(::chmod((dir / "s.asm").c_str(), mode), 0);
    const ToolRun setId = RunTool({"-i", (dir / "s.asm").string()});
    EXPECT_EQ(setId.status, 0) << setId.standardError;
    EXPECT_EQ(ReadFileBytes(dir / "s.asm"), kDirtyConverted);
    struct stat info {};
    ASSERT_EQ(::stat((dir / "s.asm").c_str(), &info), 0);
    // The mask takes the permission bits and the set-id bits and leaves out the file type, which
    // st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
  }
}

// A tree deeper than PATH_MAX: what lies within it is converted, what lies beyond is reported, never
// passed over in silence.
TEST(CliWalks, FoldersBeyondPathMaxAreReported) {
  const TemporaryDirectory dir;
  // With its slash each level adds 201 characters, so 30 levels make a path of over 6,000, well
  // beyond Linux's PATH_MAX of 4,096.
  const std::string folder(200, 'd');
  // The tree is built step by step from an open directory. A full path to the deeper folders would
  // be refused by the system, but each name relative to the parent is short.
  int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < 30; ++level) {
    const int file = ::openat(fd, "f.asm", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, kDirty.data(), kDirty.size()), static_cast<ssize_t>(kDirty.size()));
    ::close(file);
    ASSERT_EQ(::mkdirat(fd, folder.c_str(), 0755), 0);
    // The child is opened while the parent is still open, and only then is the parent closed; one
    // descriptor is held between rounds.
    const int next = ::openat(fd, folder.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
  }
  ::close(fd);
  const ToolRun run = RunIn(dir.path(), {"-i", "."});
  EXPECT_EQ(run.status, 3);
  // The run starts in the directory and walks ".", so the path reported begins with the first long
  // folder and not with the temporary directory.
  EXPECT_TRUE(run.standardError.starts_with("declank: " + folder + "/")) << run.standardError.substr(0, 100);
  EXPECT_TRUE(run.standardError.ends_with(": File name too long\n")) << run.standardError.substr(run.standardError.size() - 100);
  std::string path = (dir / "f.asm").string();
  std::size_t converted = 0;
  // Follows the tree down as long as a path can be opened and its file has been converted; the
  // first one that fails either test ends the count.
  while (path.size() < PATH_MAX && ReadFileBytes(path) == kDirtyConverted) {
    ++converted;
    // Puts one more folder in front of the five characters of "f.asm".
    path.insert(path.size() - 5, folder + "/");
  }
  // The 19th file lies 18 folders deep, which takes 18 * 201 = 3,618 characters and leaves over
  // 400 for the temporary directory's own path.
  EXPECT_GE(converted, 19u);
  // Shows why the count ended: the path had reached the limit. A shorter path here would mean that
  // a file within reach was not converted.
  EXPECT_GE(path.size(), std::size_t{PATH_MAX} - 1);
}

// A run killed while it writes leaves its temporary file; the next -i that takes the file removes it,
// and reports one whose maker still runs.
TEST(CliWalks, LeftoversOfKilledRunsAreRemovedUnlessTheirMakerLives) {
  const TemporaryDirectory dir;
  const fs::path file = dir / "big.asm";
  WriteFileBytes(file, Big().original);
  {
    BackgroundTool tool({"-i", file.string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A second entry beside big.asm is the tool's temporary file, so the kill falls while the
    // result is being written.
    while (Listing(dir.path()).size() < 2 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    tool.Signal(SIGKILL);
    // SIGKILL cannot be caught, so the tool has no chance to clean up, which is what leaves the
    // file for the next run.
    EXPECT_EQ(tool.Wait().status, 128 + SIGKILL);
  }
  ASSERT_EQ(Listing(dir.path()).size(), 2u);
  // The result is written beside the original, so the kill leaves the original whole.
  EXPECT_EQ(ReadFileBytes(file), Big().original);
  // The test's own process number: a process that certainly runs while the tool looks.
  const std::string live = std::to_string(::getpid());
  // Three files that the sweep must keep: one whose maker lives, one that belongs to other.asm,
  // which this run doesn't take, and one with no process number in its name. Only the first is
  // worth a message.
  const std::vector<std::string> others{".big.asm.declank-" + live + ".tmp", ".other.asm.declank-1.tmp",
                                        ".big.asm.declank-x.tmp"};
  for (const std::string& name : others) WriteFileBytes(dir / name, "partial");
  const ToolRun run = RunTool({"-i", dir.path().string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.standardError, "declank: " + (dir / others[0]).string() + ": left by process " + live +
                                   ", which still runs; not removed\n");
  EXPECT_EQ(ReadFileBytes(file), Big().converted);
  // The killed run's file is gone and the three others remain. In the listing's order a digit
  // comes before x, and .big before .other.
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{others[0], others[2], others[1], "big.asm"}));
  // A file that needs no rewrite is swept all the same, and one named as well as one found.
  fs::remove(dir / others[0]);
  // No process can have this number, as Linux gives out numbers only up to about four million. The
  // name also carries a second number, which the sweep must accept.
  WriteFileBytes(dir / ".big.asm.declank-999999999-2.tmp", "partial");
  // big.asm was converted by the run before, so this one has nothing to write, and the sweep
  // cannot depend on a rewrite.
  EXPECT_EQ(RunTool({"-i", file.string()}).status, 0);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{others[2], others[1], "big.asm"}));
}

// A name that holds a newline or an escape is quoted with escapes wherever the tool shows it, so that
// it cannot split a listing's line or reach the terminal; plain names are shown as they are.
TEST(CliNames, NamesWithControlCharactersAreQuoted) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "a\nb.asm", kDirty);
  WriteFileBytes(dir / "\x1b[31mred.asm", kDirty);
  WriteFileBytes(dir / "plain.asm", kDirty);
  const ToolRun check = RunIn(dir.path(), {"--check", "."});
  EXPECT_EQ(check.status, 1);
  // The order is that of the raw names, in which the escape character 0x1B comes before the
  // letters; the quoting is applied just for display.
  EXPECT_EQ(check.standardOutput, "\"\\x1b[31mred.asm\"\n\"a\\nb.asm\"\nplain.asm\n");
  const ToolRun diff = RunIn(dir.path(), {"--diff", "--color=never", "a\nb.asm"});
  // The a/ and b/ prefixes stand outside the quotes, and the whole header still takes one line for
  // each side.
  EXPECT_TRUE(diff.standardOutput.starts_with("--- a/\"a\\nb.asm\"\n+++ b/\"a\\nb.asm\"\n")) << diff.standardOutput;
  const ToolRun verbose = RunIn(dir.path(), {"-i", "-v", "."});
  EXPECT_EQ(verbose.standardError, "rewritten \"\\x1b[31mred.asm\"\nrewritten \"a\\nb.asm\"\nrewritten plain.asm\n"
                                   "3 files rewritten, 0 unchanged\n");
  // The name in an error about a missing file comes from the command line and not from a walk, and
  // is quoted in the same way.
  const ToolRun missing = RunIn(dir.path(), {"--check", "gone\n.asm"});
  EXPECT_EQ(missing.standardError, "declank: \"gone\\n.asm\": No such file or directory\n");
}

// An empty argument names no file: it is a usage error, not standard input.
TEST(CliNames, AnEmptyPathIsAUsageError) {
  // The empty path is tried alone, after a mode, and next to another input; one empty argument
  // spoils the run in each place.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{""}, {"-i", ""}, {"--check", "a.asm", ""}}) {
    const ToolRun run = RunTool(arguments, std::string(kDirty));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.standardError,
              "declank: an empty PATH (\"\") names no file; give a file, a directory or \"-\" (see --help)\n");
  }
}

// A value echoed in a message is cut, so that a huge argument gives a line a reader can take in.
TEST(CliNames, EchoedValuesAreCut) {
  // The trailing x makes the value no number at all. The message keeps the first 200 of its
  // 100,001 characters and marks the cut with three dots.
  const ToolRun run = RunTool({"-j", std::string(100000, '7') + "x"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.standardError, "declank: -j: \"" + std::string(200, '7') + "...\" is not a number of jobs (1 to 1024)\n");
}

// Runs the tool with its address space limited to `kilobytes`, as `ulimit -v` does.
declank::test::ProgramResult RunWithMemoryLimit(const fs::path& directory, int kilobytes,
                                               const std::vector<std::string>& arguments) {
  // The shell sets the limit and then replaces itself with the tool, so the exit status is the
  // tool's. The binary is passed as $0 and the arguments as $@, which keeps the shell from
  // splitting or expanding them.
  std::vector<std::string> argv{"/bin/sh", "-c", "ulimit -v " + std::to_string(kilobytes) + " && exec \"$0\" \"$@\"",
                                DECLANK_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // Standard output goes to a file named "out" in the directory; the tests read it there and have
  // to count it in a listing.
  return declank::test::RunProgram(argv, {}, directory / "out", {directory});
}

// The sanitizers reserve far more address space than such a limit leaves.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
// The two tests that run under a memory limit read this and skip themselves when it is true.
constexpr bool kSanitized = false;
#endif

// Where threads cannot be started (each takes its stack from a small address space), fewer jobs run,
// down to one: the result, the summary and the status are those of any run.
TEST(CliFailures, FewerJobsRunWhenThreadsCannotStart) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
  const TemporaryDirectory dir;
  fs::create_directory(dir / "src");
  for (int i = 0; i < 100; ++i) WriteFileBytes(dir / "src" / ("f" + std::to_string(i) + ".asm"), kDirty);
  // The limit is about 195 MiB. At a usual stack of 8 MiB each, 64 threads would ask for 512 MiB,
  // so some of them cannot be started.
  const auto check = RunWithMemoryLimit(dir.path(), 200000, {"-j", "64", "--check", "src"});
  EXPECT_EQ(check.exitStatus, 1) << check.standardError;
  EXPECT_EQ(check.standardError, "");
  const std::string listing = ReadFileBytes(dir / "out");
  // One line for each of the 100 files: work meant for a thread that did not start was taken over
  // by the others.
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 100);
  const auto rewrite = RunWithMemoryLimit(dir.path(), 200000, {"-j", "64", "-i", "-q", "-v", "src"});
  EXPECT_EQ(rewrite.exitStatus, 0) << rewrite.standardError;
  // The summary asked for by -v is compared at the end of the output and must count each file
  // once.
  EXPECT_TRUE(rewrite.standardError.ends_with("100 files rewritten, 0 unchanged\n")) << rewrite.standardError;
}

// Out of memory fails the one file, naming it and the step, and leaves it as it was; the others are done.
// A file's result goes out in pieces, so only a limit below the file's own size leaves no room for it.
TEST(CliFailures, OutOfMemoryNamesTheFileAndTheStep) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
  const TemporaryDirectory dir;
  std::string big;
  while (big.size() < (140u << 20)) big += "start: LD A,0x1F ; c\n";
  WriteFileBytes(dir / "big.asm", big);
  WriteFileBytes(dir / "small.asm", kDirty);
  // The file has 140 MiB and the limit is about 146 MiB, which has to hold the program and its
  // libraries as well.
  const auto run = RunWithMemoryLimit(dir.path(), 150000, {"-i", "big.asm", "small.asm"});
  EXPECT_EQ(run.exitStatus, 3);
  // The message's end is left open, since the step that runs out first depends on the system.
  EXPECT_TRUE(run.standardError.starts_with("declank: big.asm: out of memory while ")) << run.standardError;
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1) << run.standardError;
  EXPECT_TRUE(ReadFileBytes(dir / "big.asm") == big);
  // small.asm comes after the failure, so the memory taken for big.asm must have been given back
  // and the run must have gone on.
  EXPECT_EQ(ReadFileBytes(dir / "small.asm"), kDirtyConverted);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"big.asm", "out", "small.asm"}));
}

TEST(CliWrites, AReadOnlyFileIsReportedLeftAloneAndTheOthersAreDone) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "a.asm", kDirty);
  WriteFileBytes(dir / "b.asm", kDirty);
  WriteFileBytes(dir / "c.asm", kDirty);
  // The directory stays writable, so a rename over b.asm would succeed. The tool therefore has to
  // look at the file's own permission bits, which also makes the test hold for root.
  fs::permissions(dir / "b.asm", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ToolRun run = RunTool({"-i", dir.path().string()});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.standardError, "declank: " + (dir / "b.asm").string() + ": file is read-only\n");
  EXPECT_EQ(ReadFileBytes(dir / "a.asm"), kDirtyConverted);
  EXPECT_EQ(ReadFileBytes(dir / "b.asm"), kDirty);
  EXPECT_EQ(ReadFileBytes(dir / "c.asm"), kDirtyConverted);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.asm", "b.asm", "c.asm"}));
}

TEST(CliWrites, AMissingInputIsReportedAndTheOthersAreDone) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "a.asm", kDirty);
  const ToolRun run = RunTool({"--check", (dir / "missing.asm").string(), (dir / "a.asm").string()});
  // a.asm differs, which alone would give 1; the missing file raises the status to 3.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.standardError, "declank: " + (dir / "missing.asm").string() + ": No such file or directory\n");
  EXPECT_EQ(run.standardOutput, (dir / "a.asm").string() + "\n");
}

TEST(CliWrites, OutputThatCannotBeWrittenLeavesNothingBehind) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "in.asm", kDirty);
  // Four ways to fail: a device that takes no data, a parent that is a file, a parent that doesn't
  // exist, and a file system in which no file can be created.
  const std::vector<std::pair<std::string, std::string>> targets = {
      {"/dev/full", "No space left on device"},
      {(dir / "in.asm/out.asm").string(), "Not a directory"},
      {(dir / "missing/out.asm").string(), "No such file or directory"},
      {"/proc/declank-out.asm", "cannot create a temporary file"},
  };
  for (const auto& [target, reason] : targets) {
    const ToolRun run = RunTool({"-o", target, (dir / "in.asm").string()});
    EXPECT_EQ(run.status, 3) << target;
    EXPECT_NE(run.standardError.find("declank: " + target + ": "), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find(reason), std::string::npos) << run.standardError;
    // Run after each target, so what one of them leaves behind is not blamed on another.
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"in.asm"}) << target;
  }
}

TEST(CliWrites, AWriteThatFailsMidwayLeavesTheTargetAndNoTemporaryFile) {
  // A file-size limit fails the write after the temporary file exists, even for root.
  const TemporaryDirectory dir;
  std::string big;
  while (big.size() < 64 * 1024) big += "  LD A,0x1F\n";
  WriteFileBytes(dir / "big.asm", big);
  // The text is at least 64 KiB and the limit 16 KiB, so the write starts and fails partway. The
  // original can then survive only if the result was being written elsewhere.
  const ToolRun inPlace = RunIn(dir.path(), {"-i", "big.asm"}, 16 * 1024);
  EXPECT_EQ(inPlace.status, 3);
  EXPECT_TRUE(inPlace.standardError.starts_with("declank: big.asm: ")) << inPlace.standardError;
  EXPECT_EQ(ReadFileBytes(dir / "big.asm"), big);
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"big.asm"});

  const ToolRun output = RunIn(dir.path(), {"-o", "out.asm", "big.asm"}, 16 * 1024);
  EXPECT_EQ(output.status, 3);
  // Neither out.asm nor its temporary file may remain: half a result under the final name would
  // look like a complete one.
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"big.asm"});
}

TEST(CliWrites, ADirectoryWithoutWritePermissionLeavesNothingBehind) {
  if (RunningAsRoot()) GTEST_SKIP() << "root writes into a directory whatever its permission bits";
  const TemporaryDirectory dir;
  fs::create_directory(dir / "locked");
  WriteFileBytes(dir / "locked/a.asm", kDirty);
  // Reading and entering the folder still works, so the walk finds a.asm and reads it; just
  // creating a file beside it is refused.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const ToolRun run = RunTool({"-i", (dir / "locked").string()});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(ReadFileBytes(dir / "locked/a.asm"), kDirty);
  EXPECT_EQ(Listing(dir / "locked"), std::vector<std::string>{"a.asm"});
}

TEST(CliWrites, DifferencesAndFailuresTogetherGiveThree) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "a.asm", kDirty);
  // The missing file comes last here and first in the next line, so the status cannot depend on
  // which outcome the tool met first.
  EXPECT_EQ(RunTool({"--check", (dir / "a.asm").string(), (dir / "missing.asm").string()}).status, 3);
  EXPECT_EQ(RunTool({"--diff", (dir / "missing.asm").string(), (dir / "a.asm").string()}).status, 3);
}

// ---- Parallel runs ----

TEST(CliParallel, EightJobsPrintExactlyWhatOneJobPrints) {
  const TemporaryDirectory dir;
  std::vector<std::string> named;
  for (int i = 0; i < 60; ++i) {
    std::string source;
    // Between 50 and 449 lines, different from file to file, so with eight jobs the files finish
    // in another order than they were named.
    for (int line = 0; line < 50 + (i * 37) % 400; ++line) {
      // Every second to every sixth line changes, depending on the file, which gives diffs of
      // different density.
      source += line % (i % 5 + 2) == 0 ? "  LD A," + std::to_string(line) + "H\n" : "  nop\n";
    }
    const std::string name = std::to_string(i).append(".asm");
    // Each fourth file needs no change, so the parallel run also has to keep its place for files
    // that print nothing in --check and --diff.
    WriteFileBytes(dir / name, i % 4 == 0 ? std::string(kClean) : source);
    named.push_back(name);
  }
  // A failure in the middle of the list; its message, too, has to be the same with one job as with
  // eight.
  named.insert(named.begin() + 30, "missing.asm");
  // The empty mode stands for no mode flag, which prints the converted files themselves.
  for (const std::string mode : {"--diff", "--check", ""}) {
    std::vector<std::string> one = named;
    std::vector<std::string> eight = named;
    one.insert(one.begin(), {"-j", "1"});
    eight.insert(eight.begin(), {"-j", "8"});
    if (!mode.empty()) {
      one.insert(one.begin(), mode);
      eight.insert(eight.begin(), mode);
    }
    const ToolRun serial = RunIn(dir.path(), one);
    const ToolRun parallel = RunIn(dir.path(), eight);
    EXPECT_EQ(serial.status, 3) << mode;
    EXPECT_EQ(parallel.status, serial.status) << mode;
    // Two empty outputs would be equal as well, so the comparison below needs this to mean
    // something.
    EXPECT_FALSE(serial.standardOutput.empty()) << mode;
    EXPECT_EQ(parallel.standardOutput, serial.standardOutput) << mode;
    EXPECT_EQ(parallel.standardError, serial.standardError) << mode;
  }
}

}  // namespace
}  // namespace declank::cli::test
