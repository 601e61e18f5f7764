// --verify-with through the built declank, judged by the real assemblers Debian packages (pasmo, z80asm,
// sdcc's sdasz80, binutils' z80-unknown-coff-as): for each, a conversion it takes and one that would
// change what it writes, which declank must leave alone. Each assembler's cases skip where it is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolProcess.h"

namespace declank::cli::test {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// What -i with the command does to one file holding `source`: the file afterwards, the status and what
// went to standard error; no temporary file may stay behind.
struct Outcome {
  std::string file;
  int status = -1;
  std::string standardError;
};

Outcome InPlace(const std::string& command, std::string_view source, std::vector<std::string> flags = {},
                const std::string& name = "t.asm") {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / name, source);
  std::vector<std::string> arguments{"-i", "--verify-with", command};
  arguments.insert(arguments.end(), flags.begin(), flags.end());
  arguments.push_back(name);
  const ToolRun run = RunTool(ToolInvocation{arguments, {}, dir.path()});
  EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{name}) << command;
  return {ReadFileBytes(dir / name), run.status, run.standardError};
}

struct AssemblerCase {
  const char* label;
  std::string program;  // skipped where it is not installed
  std::string command;
  std::string name;     // the source file's name; the extension is the one the assembler wants
  std::string verified;  // a source whose conversion the assembler takes
  std::string verifiedResult;
  std::string refused;  // one whose conversion would change what it writes
  std::vector<std::string> refusedFlags;
  std::string refusal;  // the message's reason
  std::vector<std::string> flags = {};  // for both runs
};

class CliVerifyAssembler : public ::testing::TestWithParam<AssemblerCase> {};

TEST_P(CliVerifyAssembler, TakesTheSameBytesAndRefusesAChangeOfMeaning) {
  const AssemblerCase& c = GetParam();
  if (!OnPath(c.program)) GTEST_SKIP() << c.program << " is not installed";
  const Outcome taken = InPlace(c.command, c.verified, c.flags, c.name);
  EXPECT_EQ(taken.status, 0) << taken.standardError;
  EXPECT_EQ(taken.standardError, "");
  EXPECT_EQ(taken.file, c.verifiedResult);

  std::vector<std::string> refusedFlags = c.refusedFlags;
  refusedFlags.insert(refusedFlags.end(), c.flags.begin(), c.flags.end());
  const Outcome refused = InPlace(c.command, c.refused, refusedFlags, c.name);
  EXPECT_EQ(refused.status, 4);
  EXPECT_EQ(refused.standardError, "declank: " + c.name + ": " + c.refusal + "\n");
  EXPECT_EQ(refused.file, c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Assemblers, CliVerifyAssembler,
    ::testing::Values(
        // pasmo reads a leading zero as decimal; the default options take it for octal.
        AssemblerCase{"pasmo", "pasmo", "pasmo --bin {input} {output}", "t.asm",
                      "  LD A,0x10\n  DB 10H,101B\n", "  ld a,$10\n  db $10,%00000101\n",
                      "  ld a,017\n", {}, "the conversion changes what the assembler writes (byte 1); left alone"},
        // z80asm reads the leading zero as octal, as declank does; a word alone on its line is a macro
        // call to it, which --fix-colons makes a label of the macro's name.
        AssemblerCase{"z80asm", "z80asm", "z80asm -o {output} {input}", "t.asm",
                      "  LD A,017\n", "  ld a,$0F\n",
                      "nops: macro\n  nop\n  endm\n  nops\n", {"--fix-colons"},
                      "the assembler fails on the converted text; left alone"},
        // sdasz80 knows no directive without its dot, and no "$" numbers. Its source shows its mark, so
        // the classic reading must be asked for.
        AssemblerCase{"sdasz80", "sdasz80", "sdasz80 -o {output} {input}", "t.s",
                      "\t.area CODE\n\tLD A,#0x10\n", " .area CODE\n ld a,#0x10\n",
                      "\t.area CODE\n\t.db 017\n", {}, "the assembler fails on the converted text; left alone",
                      {"--dialect", "classic"}},
        // GNU as reads a leading zero as decimal too; its object file becomes bytes through objcopy.
        AssemblerCase{"binutils", "z80-unknown-coff-as",
                      "sh -c 'z80-unknown-coff-as -o {output}.o {input} && "
                      "z80-unknown-coff-objcopy -O binary {output}.o {output}'",
                      "t.s", "\tLD A,0x10\n\tDB 10H\n", " ld a,$10\n db $10\n",
                      "\tld a,017\n", {}, "the conversion changes what the assembler writes (byte 1); left alone"}),
    [](const ::testing::TestParamInfo<AssemblerCase>& info) { return std::string(info.param.label); });

// ---- Without an assembler: the command's words, its output, its failures, its time limit ----

TEST(CliVerify, ComparesStandardOutputWithoutAnOutputFile) {
  // cat writes the text itself, which every conversion changes: the first byte that differs is named.
  const Outcome refused = InPlace("cat {input}", "  LD A,1\n");
  EXPECT_EQ(refused.status, 4);
  EXPECT_EQ(refused.standardError, "declank: t.asm: the conversion changes what the assembler writes (byte 2); left alone\n");
  // A command that writes the same for both lets the file be rewritten; quotes keep words together.
  const Outcome taken = InPlace("sh -c 'echo same > \"$1\"' sh {output}", "  LD A,1\n");
  EXPECT_EQ(taken.status, 0) << taken.standardError;
  EXPECT_EQ(taken.file, "  ld a,1\n");
}

TEST(CliVerify, NamesWhatCannotBeJudged) {
  struct Row {
    std::string command;
    std::vector<std::string> flags;
    std::string message;
  };
  const Row rows[] = {
      {"false", {}, "the assembler fails on the original; not verified"},
      {"sh -c 'kill -9 $$'", {}, "the assembler fails on the original (signal 9); not verified"},
      {"sleep 30", {"--verify-timeout", "1"}, "the assembler fails on the original (did not finish within 1 s); not verified"},
      {"no-such-assembler {input}", {}, "--verify-with: cannot run \"no-such-assembler\": No such file or directory; not verified"},
      {"pasmo 'a", {}, "--verify-with: \"pasmo 'a\": an apostrophe (') that is not closed; not verified"},
  };
  for (const Row& row : rows) {
    const Outcome outcome = InPlace(row.command, "  LD A,1\n", row.flags);
    EXPECT_EQ(outcome.status, 4) << row.command;
    EXPECT_EQ(outcome.standardError, "declank: t.asm: " + row.message + "\n");
    EXPECT_EQ(outcome.file, "  LD A,1\n");
  }
  const ToolRun bad = RunTool({"--verify-timeout", "0", "--check", "x.asm"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.standardError, "declank: --verify-timeout: \"0\" is not a number of seconds (1 to 86400)\n");
}

TEST(CliVerify, CheckListsOnlyWhatWouldBeWrittenAndTheKeyWorksLikeTheFlag) {
  const TemporaryDirectory dir;
  WriteFileBytes(dir / "declank.toml", "verify-with = \"cat {input}\"\n");
  WriteFileBytes(dir / "a.asm", "  LD A,1\n");
  WriteFileBytes(dir / "b.asm", "  ld a,1\n");
  const ToolRun check = RunTool(ToolInvocation{{"--check", "-v", "."}, {}, dir.path()});
  EXPECT_EQ(check.status, 4);
  EXPECT_EQ(check.standardOutput, "");
  EXPECT_EQ(check.standardError,
            "declank: a.asm: the conversion changes what the assembler writes (byte 2); left alone\n"
            "0 files would be rewritten, 1 unchanged, 1 failed\n");
  // The command line's command wins over the file's.
  const ToolRun overridden = RunTool(ToolInvocation{{"--check", "--verify-with", "true", "."}, {}, dir.path()});
  EXPECT_EQ(overridden.status, 1);
  EXPECT_EQ(overridden.standardOutput, "a.asm\n");
  EXPECT_NE(RunTool(ToolInvocation{{"--print-config"}, {}, dir.path()}).standardOutput.find("verify-with = \"cat {input}\"\n"),
            std::string::npos);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"a.asm", "b.asm", "declank.toml"}));
}

}  // namespace
}  // namespace declank::cli::test
