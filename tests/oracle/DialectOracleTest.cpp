// The assemblers as judges of their own dialects: each Debian-packaged assembler assembles its dialect's
// fixture before and after `declank --dialect NAME` converts it, under every option set, and what it
// makes must be the same: pasmo's and GNU z80asm's binaries byte for byte, sdas's code and relocation
// records, and GNU as's section bytes with its relocations (a number that became a name would be a
// relocation, which no error reports).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using declank::test::ProgramResult;
using declank::test::ReadFileBytes;
using declank::test::RunProgram;
using declank::test::TemporaryDirectory;

// What an assembler made of a source, in a form that two runs can be compared in; empty `log` and a
// status of 0 when it assembled.
struct Assembled {
  int status = -1;
  std::string log;
  std::string output;
};

using AssembleFunction = std::function<Assembled(const std::string& source, const TemporaryDirectory& dir)>;

struct Assembler {
  const char* dialect;
  const char* fixture;
  const char* program;  // empty when it is not installed
  AssembleFunction assemble;
};

Assembled Run(const std::vector<std::string>& argv, const TemporaryDirectory& dir) {
  const ProgramResult result = RunProgram(argv, "", dir.File("assembler.log"));
  return {result.exitStatus, result.standardError + ReadFileBytes(dir.File("assembler.log")), {}};
}

Assembled Pasmo(const std::string& source, const TemporaryDirectory& dir) {
  Assembled made = Run({DECLANK_PASMO, "--bin", source, dir.File("out.bin")}, dir);
  if (made.status == 0) made.output = ReadFileBytes(dir.File("out.bin"));
  return made;
}

Assembled Z80asm(const std::string& source, const TemporaryDirectory& dir) {
  Assembled made = Run({DECLANK_Z80ASM, "-o", dir.File("out.bin"), source}, dir);
  if (made.status == 0) made.output = ReadFileBytes(dir.File("out.bin"));
  return made;
}

// The object's T (code) and R (relocation) records; the others name the file, the areas and symbols.
Assembled Sdas(const std::string& source, const TemporaryDirectory& dir) {
  Assembled made = Run({DECLANK_SDAS, "-o", dir.File("out.rel"), source}, dir);
  if (made.status != 0) return made;
  std::istringstream records(ReadFileBytes(dir.File("out.rel")));
  for (std::string line; std::getline(records, line);) {
    if (line.starts_with("T ") || line.starts_with("R ")) made.output += line + "\n";
  }
  return made;
}

// Each section's bytes, then the relocations (objdump's listing less its first lines, which name the file).
Assembled Gas(const std::string& source, const TemporaryDirectory& dir) {
  Assembled made = Run({DECLANK_GAS, "-o", dir.File("out.o"), source}, dir);
  if (made.status != 0) return made;
  for (const std::string section : {".text", ".data"}) {
    const Assembled copied =
        Run({DECLANK_GAS_OBJCOPY, "-O", "binary", "-j", section, dir.File("out.o"), dir.File("section.bin")}, dir);
    if (copied.status != 0) return copied;
    made.output += section + ":" + ReadFileBytes(dir.File("section.bin")) + "\n";
  }
  RunProgram({DECLANK_GAS_OBJDUMP, "-r", dir.File("out.o")}, "", dir.File("relocations.txt"));
  const std::string relocations = ReadFileBytes(dir.File("relocations.txt"));
  const std::size_t listing = relocations.find("RELOCATION");
  made.output += listing == std::string::npos ? std::string("no relocations") : relocations.substr(listing);
  return made;
}

const std::vector<Assembler>& Assemblers() {
  static const std::vector<Assembler> assemblers = {
      {"pasmo", "pasmo.asm", DECLANK_PASMO, Pasmo},
      {"z80asm", "z80asm.asm", DECLANK_Z80ASM, Z80asm},
      {"sdas", "sdas.asm", DECLANK_SDAS, Sdas},
      {"gas", "gas.s", DECLANK_GAS, Gas},
  };
  return assemblers;
}

struct OptionSet {
  const char* name;
  std::vector<std::string> flags;
};

const std::vector<OptionSet>& OptionSets() {
  static const std::vector<OptionSet> sets = {
      {"defaults", {}},
      {"upper", {"--case=upper"}},
      {"keep_case", {"--case=keep"}},
      {"all_to_hex", {"--all-to-hex"}},
      {"no_rewrites", {"--no-hex", "--no-octal", "--no-bin", "--no-strip-dots"}},
      {"fix_colons", {"--fix-colons"}},
      {"strip_comments", {"--strip-comments"}},
      {"tidy", {"--tidy"}},
      {"tidy_tab_operands", {"--tidy", "--tab-operands"}},
      {"all", {"--case=upper", "--all-to-hex", "--fix-colons", "--strip-comments", "--tidy", "--tab-operands"}},
  };
  return sets;
}

struct OracleCase {
  const Assembler* assembler;
  const OptionSet* options;

  std::vector<std::string> Flags() const {
    std::vector<std::string> flags{"--dialect", assembler->dialect};
    flags.insert(flags.end(), options->flags.begin(), options->flags.end());
    return flags;
  }
  std::string Fixture() const { return std::string(DECLANK_DIALECT_FIXTURES) + "/" + assembler->fixture; }
};

std::vector<OracleCase> AllCases() {
  std::vector<OracleCase> cases;
  for (const Assembler& assembler : Assemblers()) {
    for (const OptionSet& options : OptionSets()) cases.push_back({&assembler, &options});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<OracleCase>& info) {
  std::string name = std::string(info.param.assembler->dialect) + "_" + info.param.options->name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

void PrintTo(const OracleCase& c, std::ostream* out) { *out << c.assembler->dialect << " " << c.options->name; }

ProgramResult Convert(const std::vector<std::string>& flags, const std::string& source, const std::string& target) {
  std::vector<std::string> argv{DECLANK_CLI};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.push_back(source);
  return RunProgram(argv, "", target);
}

std::string FlagText(const std::vector<std::string>& flags) {
  std::string text;
  for (const std::string& flag : flags) text += flag + " ";
  return text;
}

class DialectOracleTest : public ::testing::TestWithParam<OracleCase> {
 protected:
  void SetUp() override {
    if (std::string(GetParam().assembler->program).empty())
      GTEST_SKIP() << "the assembler of " << GetParam().assembler->dialect << " is not installed";
  }
};

TEST_P(DialectOracleTest, ConvertedSourceAssemblesToTheSameBytes) {
  const OracleCase& c = GetParam();
  const TemporaryDirectory dir;
  // The assemblers pick their output's form from the source's file name ending.
  const std::string ending = std::filesystem::path(c.assembler->fixture).extension().string();
  const Assembled before = c.assembler->assemble(c.Fixture(), dir);
  ASSERT_EQ(before.status, 0) << "the fixture itself does not assemble:\n" << before.log;
  ASSERT_FALSE(before.output.empty());

  const std::string converted = dir.File("converted" + ending);
  const ProgramResult conversion = Convert(c.Flags(), c.Fixture(), converted);
  ASSERT_EQ(conversion.exitStatus, 0) << conversion.standardError;
  const std::string convertedText = ReadFileBytes(converted);

  const Assembled after = c.assembler->assemble(converted, dir);
  ASSERT_EQ(after.status, 0) << "declank " << FlagText(c.Flags()) << "made a source the assembler rejects:\n"
                             << after.log << "\n--- converted ---\n" << convertedText;
  EXPECT_TRUE(before.output == after.output)
      << "declank " << FlagText(c.Flags()) << "changed what the source assembles to"
      << "\n--- converted ---\n" << convertedText;
}

// With all-to-hex the first run's "$" and "%" literals are rewritten by value, so there the third run
// must equal the second.
TEST_P(DialectOracleTest, ASecondRunChangesNothing) {
  const OracleCase& c = GetParam();
  const TemporaryDirectory dir;
  const std::vector<std::string> flags = c.Flags();
  const bool allToHex = std::find(flags.begin(), flags.end(), "--all-to-hex") != flags.end();
  const int runs = allToHex ? 3 : 2;
  std::string previous = c.Fixture();
  for (int run = 1; run <= runs; ++run) {
    const std::string next = dir.File("run" + std::to_string(run) + ".asm");
    ASSERT_EQ(Convert(flags, previous, next).exitStatus, 0);
    previous = next;
  }
  const std::string last = ReadFileBytes(previous);
  const std::string before = ReadFileBytes(dir.File("run" + std::to_string(runs - 1) + ".asm"));
  EXPECT_TRUE(last == before) << "declank " << FlagText(flags) << "changed its own output:\n--- run "
                              << runs - 1 << " ---\n" << before << "\n--- run " << runs << " ---\n" << last;
}

INSTANTIATE_TEST_SUITE_P(Dialects, DialectOracleTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
