// The tidy layout through the built declank: no blanks at a line's end, so that a trim and the layout
// agree; labels keep all their colons; the output stays within its bound on the worst inputs; and the
// layout's settings from declank.toml and the command line, with errors that name the key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ToolProcess.h"
#include "conversion/Conversion.h"

namespace declank::cli::test {
namespace {

namespace fs = std::filesystem;

// One run of the tool: the flags are its whole command line, the input goes to standard input, and
// the expected text must match standard output byte for byte.
struct LayoutCase {
  const char* name;
  std::vector<std::string> flags;
  std::string input;
  std::string expected;
};

// The checks are EXPECT, not ASSERT, so a failing case does not hide the ones after it; the case's
// name in the message tells which one it was.
void ExpectOutputs(const std::vector<LayoutCase>& cases) {
  for (const LayoutCase& c : cases) {
    const ToolRun run = RunTool(c.flags, c.input);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.standardError;
    EXPECT_EQ(run.standardOutput, c.expected) << c.name;
  }
}

// Cuts spaces and tabs from each line's end, as an editor's or a hook's trim does: "a \n \nb"
// becomes "a\n\nb". A carriage return is no blank here, so blanks before a CR LF stay.
std::string Trimmed(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a break ends at the text's end; start then becomes size + 1, which ends
    // the loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const std::size_t last = line.find_last_not_of(" \t");
    // For a line that is empty or all blanks find_last_not_of gives npos, and npos + 1 would wrap
    // to 0 only by luck of the type; the choice spells out that nothing of such a line is kept.
    out += line.substr(0, last == std::string::npos ? 0 : last + 1);
    // The break is written back just where the text had one, so a missing final line break stays
    // missing.
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

// Each fails when the layout pads toward a field that never comes.
TEST(CliLayout, WritesNoBlanksAtALineEnd) {
  // The 24 blanks are the default code column. With operands tabbed out, "ld" and six blanks fill
  // eight columns before "a,b", while "ret" has no operand and so must get no padding after it.
  // Blanks inside a comment belong to its text and stay.
  ExpectOutputs({
      {"a label alone", {"--tidy"}, "dangling2:\nFred \n", "dangling2:\nFred\n"},
      {"a word alone", {"--tidy"}, "        x   \n", std::string(24, ' ') + "x\n"},
      {"tabbed-out operands", {"--tidy", "--tab-operands", "--no-empty-comment"}, "        ret \n        ld a,b\n",
       std::string(24, ' ') + "ret\n" + std::string(24, ' ') + "ld      a,b\n"},
      {"a comment's own blanks stay", {"--tidy"}, "; note  \n", "; note  \n"},
  });
}

// The fixtures' tidy output, trimmed by a hook, checks clean: the two never fight.
TEST(CliLayout, ATrimmedTidyOutputChecksClean) {
  // The directory is shared by all rounds; trimmed.asm is simply overwritten each time.
  const TemporaryDirectory dir;
  for (const fs::directory_entry& entry : fs::directory_iterator(DECLANK_FIXTURES)) {
    // The second set adds the settings that pad and rewrite more. The vectors are spelled out
    // because a plain nested brace list has no type for the loop to deduce.
    for (const std::vector<std::string>& flags :
         {std::vector<std::string>{"--tidy"}, std::vector<std::string>{"--tidy", "--tab-operands", "--fix-colons"}}) {
      std::vector<std::string> arguments = flags;
      arguments.push_back(entry.path().string());
      const ToolRun tidy = RunTool(arguments);
      ASSERT_EQ(tidy.status, 0) << tidy.standardError;
      WriteFileBytes(dir / "trimmed.asm", Trimmed(tidy.standardOutput));
      // The fixture's path, the last argument, gives way to --check and the trimmed file follows
      // it, so the check runs with the very flags that made the layout. Other flags would report
      // differences that have nothing to do with trimming.
      arguments.back() = "--check";
      arguments.push_back((dir / "trimmed.asm").string());
      EXPECT_EQ(RunTool(arguments).status, 0) << entry.path() << " " << flags.size();
    }
  }
}

// sdas exports a label written with two colons; each fails when the label ends at its first colon.
TEST(CliLayout, ALabelKeepsAllItsColons) {
  // "_sum::" is six characters, so 18 blanks bring the code to column 24. With --fix-colons a
  // label before code loses a single colon, and a blank takes its place so that the columns hold
  // ("x: ld" gives "x  ld"), but a double colon stays; a label alone on its line gains a colon if
  // it has none.
  ExpectOutputs({
      {"tidy, alone", {"--tidy"}, "_sum::\n", "_sum::\n"},
      {"tidy, before code", {"--tidy", "--no-empty-comment"}, "_sum:: ld a,b\n", "_sum::" + std::string(18, ' ') + "ld a,b\n"},
      {"colons, before code", {"--fix-colons"}, "_sum:: ld a,b\nx: ld a,b\n", "_sum:: ld a,b\nx  ld a,b\n"},
      {"colons, alone", {"--fix-colons"}, "_sum::\n_x\n", "_sum::\n_x:\n"},
  });
}

std::string Repeated(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// Counts from 1, so the empty piece after a final line break is a line too: "a\nb\n" gives 3. The
// bound below relies on this count for its allowance per line.
std::size_t LineCount(const std::string& text) {
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// The same settings as the flags that the bound's test passes to the tool. The two must be changed
// together, since the bound is worked out from these options and the output comes from those
// flags.
ConversionOptions Tidied(bool tabOperands) {
  ConversionOptions options;
  options.cbTidyText = true;
  options.cbTabOperands = tabOperands;
  options.cbFixColons = true;
  options.cbAllToHex = true;
  return options;
}

// The worst inputs for the bound: unclosed blocks, which once grew the indentation with every line, short
// lines that the layout pads the most, numbers that grow the most, and long lines; a CR LF first sets
// every later LF's break.
TEST(CliLayout, TheOutputStaysWithinItsBound) {
  // One line of 11 + 300,000 + 3 = 300,014 bytes. With so few line breaks the allowance per line
  // hardly counts, so the growth factor alone has to cover what the numbers gain.
  const std::string longLine = "        db " + Repeated("1b,", 100000) + "1b\n";
  const std::vector<std::pair<const char*, std::string>> inputs = {
      {"unclosed macros", Repeated("        MACRO\n", 20000) + "        nop\n"},
      {"unclosed conditionals", Repeated("        if 1\n", 20000) + "        nop\n"},
      {"short lines", "x\r\n" + Repeated("1b\n", 20000)},
      {"empty lines", "\r\n" + Repeated("\n", 20000)},
      {"a long line", longLine},
  };
  for (const bool tabOperands : {false, true}) {
    const ConversionOptions options = Tidied(tabOperands);
    std::vector<std::string> flags = {"--tidy", "--fix-colons", "--all-to-hex"};
    if (tabOperands) flags.push_back("--tab-operands");
    for (const auto& [name, input] : inputs) {
      const ToolRun run = RunTool(flags, input);
      ASSERT_EQ(run.status, 0) << name;
      // The bound has a share per input byte and a share per line. For "empty lines" the input is
      // 20,002 bytes and counts as 20,002 lines, so there the share per line carries nearly the
      // whole weight; for the long line it is the other way round.
      const std::size_t bound = kGrowthFactor * input.size() + MostAddedPerLine(options) * LineCount(input);
      EXPECT_LE(run.standardOutput.size(), bound) << name << (tabOperands ? ", tabbed out" : "");
    }
  }
  // 20,000 unclosed blocks leave the code at the deepest level's column, not 40,000 columns in.
  const ToolRun deep = RunTool({"--tidy", "--no-empty-comment"}, Repeated("        MACRO\n", 20000) + "        nop\n");
  // Indentation stops growing at 32 levels of two columns, so the code stands at 24 + 64 = 88. The
  // line break in front of the blanks matters: without it a line with more than 88 blanks would
  // match as well.
  EXPECT_TRUE(deep.standardOutput.ends_with("\n" + std::string(24 + 2 * 32, ' ') + "nop\n"));
}

// ---- The layout's settings ----

constexpr std::string_view kSource = "start: ld a,1 ; go\nm macro\n        nop\n        endm\n        ret\n";

// The flags and the toml text must state the same settings, because one expected layout is
// compared with both runs.
struct SettingCase {
  const char* name;
  std::vector<std::string> flags;  // on the command line
  std::string toml;                // the same in declank.toml
  std::string expected;
};

// Each setting alone, from the command line and from a configuration file, gives the same layout.
TEST(CliLayoutSettings, EachSettingFromTheCommandLineAndTheFile) {
  const std::string pad16(16, ' ');
  // The blanks follow from the columns. With code-column 16, "start:" takes 6 and 10 blanks lead
  // to 16; "ld a,1" ends at 22 and 34 blanks lead to the default comment column 56. Inside the
  // macro, nop and endm stand two columns further in, at 18, and 18 + 3 + 35 is 56 again. A change
  // of a default moves the expected text of the cases that don't set it.
  const std::vector<SettingCase> cases = {
      {"code-column", {"--code-column=16"}, "code-column = 16\n",
       "start:" + std::string(10, ' ') + "ld a,1" + std::string(34, ' ') + "; go\nm" + std::string(15, ' ') +
           "macro" + std::string(35, ' ') + ";\n" + std::string(18, ' ') + "nop" + std::string(35, ' ') + ";\n" +
           std::string(18, ' ') + "endm" + std::string(34, ' ') + ";\n" + pad16 + "ret" + std::string(37, ' ') +
           ";\n"},
      {"comment-column", {"--comment-column", "40"}, "comment-column = 40\n",
       "start:" + std::string(18, ' ') + "ld a,1" + std::string(10, ' ') + "; go\nm" + std::string(23, ' ') +
           "macro" + std::string(11, ' ') + ";\n" + std::string(26, ' ') + "nop" + std::string(11, ' ') + ";\n" +
           std::string(26, ' ') + "endm" + std::string(10, ' ') + ";\n" + std::string(24, ' ') + "ret" +
           std::string(13, ' ') + ";\n"},
      {"block-indent", {"--block-indent=8", "--no-empty-comment"}, "block-indent = 8\nempty-comment = false\n",
       "start:" + std::string(18, ' ') + "ld a,1" + std::string(26, ' ') + "; go\nm" + std::string(23, ' ') +
           "macro\n" + std::string(32, ' ') + "nop\n" + std::string(32, ' ') + "endm\n" + std::string(24, ' ') +
           "ret\n"},
      {"empty-comment", {"--no-empty-comment"}, "empty-comment = false\n",
       "start:" + std::string(18, ' ') + "ld a,1" + std::string(26, ' ') + "; go\nm" + std::string(23, ' ') +
           "macro\n" + std::string(26, ' ') + "nop\n" + std::string(26, ' ') + "endm\n" + std::string(24, ' ') +
           "ret\n"},
      {"tab-operands", {"--tab-operands", "--no-empty-comment"}, "tab-operands = true\nempty-comment = false\n",
       "start:" + std::string(18, ' ') + "ld      a,1" + std::string(21, ' ') + "; go\nm" + std::string(23, ' ') +
           "macro\n" + std::string(26, ' ') + "nop\n" + std::string(26, ' ') + "endm\n" + std::string(24, ' ') +
           "ret\n"},
  };
  for (const SettingCase& c : cases) {
    // --no-config keeps a declank.toml near the test's working directory from changing the result,
    // so the flags alone decide.
    std::vector<std::string> flags = {"--no-config", "--tidy"};
    flags.insert(flags.end(), c.flags.begin(), c.flags.end());
    const ToolRun fromFlags = RunTool(flags, std::string(kSource));
    EXPECT_EQ(fromFlags.status, 0) << c.name << ": " << fromFlags.standardError;
    EXPECT_EQ(fromFlags.standardOutput, c.expected) << c.name << " from the command line";

    const TemporaryDirectory dir;
    WriteFileBytes(dir / "declank.toml", "tidy = true\n" + c.toml);
    // The run has no flags and starts in the directory that holds declank.toml, so the layout can
    // come only from that file.
    const ToolRun fromFile = RunTool(ToolInvocation{{}, std::string(kSource), dir.path(), 0});
    EXPECT_EQ(fromFile.status, 0) << c.name << ": " << fromFile.standardError;
    EXPECT_EQ(fromFile.standardOutput, c.expected) << c.name << " from declank.toml";

    // --print-config writes a file that gives the same layout.
    const ToolRun printed = RunTool(ToolInvocation{{"--print-config"}, {}, dir.path(), 0});
    ASSERT_EQ(printed.status, 0) << printed.standardError;
    // The printed configuration replaces the file it was made from; the next run therefore depends
    // on what was printed and on nothing of the original.
    WriteFileBytes(dir / "declank.toml", printed.standardOutput);
    EXPECT_EQ(RunTool(ToolInvocation{{}, std::string(kSource), dir.path(), 0}).standardOutput, c.expected)
        << c.name << " from --print-config:\n" << printed.standardOutput;
  }
}

TEST(CliLayoutSettings, ImpossibleValuesNameTheKey) {
  struct ErrorCase {
    const char* name;
    std::vector<std::string> flags;
    std::string toml;  // empty: none
    std::string message;
  };
  const TemporaryDirectory dir;
  const std::string file = (dir / "declank.toml").string();
  const std::vector<ErrorCase> cases = {
      {"negative column", {"--code-column=-1"}, "", "declank: --code-column: \"-1\" is not a column (0 to 250)\n"},
      {"absurd column", {"--comment-column=100000"}, "", "declank: --comment-column: \"100000\" is not a column (0 to 250)\n"},
      {"absurd indent", {"--block-indent=17"}, "", "declank: --block-indent: \"17\" is not an indentation (0 to 16)\n"},
      {"not a number", {"--block-indent=two"}, "", "declank: --block-indent: \"two\" is not an indentation (0 to 16)\n"},
      {"comment left of code", {"--comment-column=20"}, "",
       "declank: comment-column 20 is left of code-column 24, from the command line\n"},
      {"file and command line", {"--comment-column=30"}, "code-column = 40\n",
       "declank: comment-column 30 is left of code-column 40, from " + file + " and the command line\n"},
      {"in the file", {}, "comment-column = 8\n", "declank: " + file + ":1:18: comment-column 8 is left of code-column 24\n"},
      {"in the file, range", {}, "code-column = -4\n", "declank: " + file + ":1:15: code-column: expected a number from 0 to 250, got -4\n"},
      {"in the file, type", {}, "block-indent = 2.5\n",
       "declank: " + file + ":1:16: block-indent: expected a number from 0 to 16, got a floating-point number\n"},
  };
  for (const ErrorCase& c : cases) {
    // A file left by the case before would add its settings to this one. Removing a file that
    // isn't there is no error, which the first case needs.
    fs::remove(dir / "declank.toml");
    if (!c.toml.empty()) WriteFileBytes(dir / "declank.toml", c.toml);
    std::vector<std::string> arguments = c.flags;
    arguments.push_back("--tidy");
    const ToolRun run = RunTool(ToolInvocation{arguments, "nop\n", dir.path(), 0});
    // A refused setting ends the run with 2 before anything is converted, so standard output stays
    // empty.
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.standardError, c.message) << c.name;
    EXPECT_EQ(run.standardOutput, "") << c.name;
  }
}

// ---- The blank rule ----

// With the blanks kept, a notation-only run changes nothing but notation; each fails where a tab or a run
// of blanks comes out otherwise, from the command line or from declank.toml.
TEST(CliBlanks, KeepWritesEveryBlankAndTabAsItStands) {
  // The single rule turns each tab into one blank and does not merge runs: " \t" before the
  // comment becomes two blanks, and "  \t" before org becomes three. The kept text differs from
  // the input in letter case, numbers and the dot of .org alone.
  const std::string input = "\tld\ta,1 \t; note\nLbl:\tDB\t0FFh,\t101b\n  \t.org 100h\n";
  const std::string kept = "\tld\ta,1 \t; note\nLbl:\tdb\t$FF,\t%00000101\n  \torg $100\n";
  const std::string single = " ld a,1  ; note\nLbl: db $FF, %00000101\n   org $100\n";
  // In the last case the stripped comment takes the tab before it along, so no blank is left at
  // the line's end, while the colon of "bar:" becomes a blank and the tab after it stays.
  ExpectOutputs({
      {"keep", {"--no-config", "--keep-blanks"}, input, kept},
      {"single", {"--no-config"}, input, single},
      {"keep, then single again", {"--no-config", "--keep-blanks", "--no-keep-blanks"}, input, single},
      {"keep with colons and comments", {"--no-config", "--keep-blanks", "--fix-colons", "--strip-comments"},
       "\tfoo\nbar:\tret\t; x\n", "\tfoo:\nbar \tret\n"},
  });
  const TemporaryDirectory dir;
  for (const auto& [toml, expected] : std::vector<std::pair<std::string, std::string>>{
           {"blanks = \"keep\"\n", kept}, {"blanks = \"single\"\n", single}}) {
    WriteFileBytes(dir / "declank.toml", toml);
    const ToolRun run = RunTool(ToolInvocation{{}, input, dir.path(), 0});
    EXPECT_EQ(run.status, 0) << toml << run.standardError;
    EXPECT_EQ(run.standardOutput, expected) << toml;
    const ToolRun printed = RunTool(ToolInvocation{{"--print-config"}, {}, dir.path(), 0});
    // The line break in front makes the setting stand at the start of a line, in exactly the
    // spelling that a configuration file uses.
    EXPECT_NE(printed.standardOutput.find("\n" + toml), std::string::npos) << printed.standardOutput;
  }
  // A second run changes nothing.
  EXPECT_EQ(RunTool({"--no-config", "--keep-blanks"}, kept).standardOutput, kept);
}

// The layout decides the blanks, so keeping them with it is an error that names both.
TEST(CliBlanks, KeepWithTidyIsAnErrorNamingBoth) {
  const TemporaryDirectory dir;
  const std::string file = (dir / "declank.toml").string();
  struct ErrorCase {
    const char* name;
    std::vector<std::string> flags;
    std::string toml;
    std::string message;
  };
  // The value of blanks starts at its quotation mark, the tenth character, hence ":2:10" when tidy
  // takes the first line and ":1:10" when blanks stands alone.
  const std::vector<ErrorCase> cases = {
      {"command line", {"--keep-blanks", "--tidy"}, "",
       "declank: --keep-blanks: cannot go with --tidy, whose layout decides the blanks (see --help)\n"},
      {"in the file", {}, "tidy = true\nblanks = \"keep\"\n",
       "declank: " + file + ":2:10: blanks \"keep\" cannot go with tidy: the layout decides the blanks\n"},
      {"file and command line", {"--tidy"}, "blanks = \"keep\"\n",
       "declank: blanks \"keep\" cannot go with tidy: the layout decides the blanks, from " + file +
           " and the command line\n"},
      {"a rule of no name", {}, "blanks = \"tabs\"\n",
       "declank: " + file + ":1:10: blanks: expected \"single\" or \"keep\", got \"tabs\"\n"},
  };
  for (const ErrorCase& c : cases) {
    // The flags-only case must not see a declank.toml from another case, or the message would name
    // the wrong source.
    fs::remove(dir / "declank.toml");
    if (!c.toml.empty()) WriteFileBytes(dir / "declank.toml", c.toml);
    const ToolRun run = RunTool(ToolInvocation{c.flags, "nop\n", dir.path(), 0});
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.standardError, c.message) << c.name;
  }
}

}  // namespace
}  // namespace declank::cli::test
