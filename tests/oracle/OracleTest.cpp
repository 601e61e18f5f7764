// A real assembler as the judge: every fixture is assembled by pasmo before and after conversion, and
// the two binaries must be identical byte for byte. The known divergences at the end are places where
// the tool rewrites, by design, something pasmo reads differently; they must keep differing, so that
// the list stays true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using declank::test::ProgramResult;
using declank::test::ReadFileBytes;
using declank::test::RunProgram;
using declank::test::TemporaryDirectory;
using declank::test::WriteFileBytes;

struct OptionSet {
  const char* name;
  std::vector<std::string> flags;
  bool octal;  // leading-zero numbers are rewritten as octal, which pasmo reads as decimal
};

struct Fixture {
  const char* file;
  bool leadingZeroDecimals;
};

const std::vector<std::string> kEveryFlag = {"--case=upper", "--all-to-hex", "--fix-colons",
                                             "--strip-comments", "--tidy", "--tab-operands"};

std::vector<std::string> With(std::vector<std::string> flags, const std::vector<std::string>& more) {
  flags.insert(flags.end(), more.begin(), more.end());
  return flags;
}

const std::vector<OptionSet>& OptionSets() {
  static const std::vector<OptionSet> sets = {
      {"initial", {"--no-octal"}, false},
      {"upper", {"--no-octal", "--case=upper"}, false},
      {"all_to_hex", {"--no-octal", "--all-to-hex"}, false},
      {"fix_colons", {"--no-octal", "--fix-colons"}, false},
      {"strip_comments", {"--no-octal", "--strip-comments"}, false},
      {"tidy", {"--no-octal", "--tidy"}, false},
      {"tidy_tab_operands", {"--no-octal", "--tidy", "--tab-operands"}, false},
      {"all", With({"--no-octal"}, kEveryFlag), false},
      {"defaults_octal", {}, true},
      {"all_octal", kEveryFlag, true},
  };
  return sets;
}

const std::vector<Fixture> kFixtures = {
    {"numbers.asm", false},   {"keywords.asm", false},     {"data.asm", false},
    {"structure.asm", false}, {"leading-zeros.asm", true},
};

struct OracleCase {
  Fixture fixture;
  OptionSet options;
};

std::vector<OracleCase> AllCases() {
  std::vector<OracleCase> cases;
  for (const Fixture& fixture : kFixtures) {
    for (const OptionSet& options : OptionSets()) {
      if (options.octal && fixture.leadingZeroDecimals) continue;
      cases.push_back({fixture, options});
    }
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<OracleCase>& info) {
  std::string name = std::filesystem::path(info.param.fixture.file).stem().string() + "_" +
                     info.param.options.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

void PrintTo(const OracleCase& c, std::ostream* out) { *out << c.fixture.file << " " << c.options.name; }

ProgramResult Assemble(const std::string& source, const std::string& binary, const std::string& log) {
  return RunProgram({DECLANK_PASMO, "--bin", source, binary}, "", log);
}

ProgramResult Convert(const std::vector<std::string>& flags, const std::string& source,
                      const std::string& target) {
  return RunProgram(With(With({DECLANK_CLI}, flags), {source}), "", target);
}

std::string FlagText(const std::vector<std::string>& flags) {
  std::string text;
  for (const std::string& flag : flags) text += flag + " ";
  return text;
}

std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

class OracleTest : public ::testing::TestWithParam<OracleCase> {
 protected:
  void SetUp() override {
    if (std::string(DECLANK_PASMO).empty()) GTEST_SKIP() << "pasmo is not installed";
  }
};

TEST_P(OracleTest, ConvertedSourceAssemblesToTheSameBytes) {
  const OracleCase& c = GetParam();
  const TemporaryDirectory dir;
  const std::string source = std::string(DECLANK_FIXTURES) + "/" + c.fixture.file;

  const ProgramResult before = Assemble(source, dir.File("before.bin"), dir.File("pasmo.log"));
  ASSERT_EQ(before.exitStatus, 0) << "the fixture itself does not assemble:\n" << before.standardError;

  const ProgramResult converted = Convert(c.options.flags, source, dir.File("converted.asm"));
  ASSERT_EQ(converted.exitStatus, 0) << converted.standardError;
  const std::string convertedText = ReadFileBytes(dir.File("converted.asm"));
  EXPECT_NE(convertedText, ReadFileBytes(source)) << "the conversion changed nothing";

  const ProgramResult after = Assemble(dir.File("converted.asm"), dir.File("after.bin"), dir.File("pasmo.log"));
  ASSERT_EQ(after.exitStatus, 0) << "declank " << FlagText(c.options.flags) << "made a source pasmo rejects:\n"
                                 << after.standardError << "\n--- converted ---\n" << convertedText;

  const std::string expected = ReadFileBytes(dir.File("before.bin"));
  const std::string actual = ReadFileBytes(dir.File("after.bin"));
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(expected == actual) << "the binaries differ from byte " << FirstDifference(expected, actual)
                                  << " on (sizes " << expected.size() << " and " << actual.size() << ")"
                                  << "\n--- converted ---\n" << convertedText;
}

// All-to-hex rewrites the "$" and "%" literals of its first run by value, so there the third run must
// equal the second.
TEST_P(OracleTest, ASecondRunChangesNothing) {
  const OracleCase& c = GetParam();
  const TemporaryDirectory dir;
  std::string previous = std::string(DECLANK_FIXTURES) + "/" + c.fixture.file;
  const bool allToHex = std::find(c.options.flags.begin(), c.options.flags.end(), "--all-to-hex") !=
                        c.options.flags.end();
  const int runs = allToHex ? 3 : 2;
  for (int run = 1; run <= runs; ++run) {
    const std::string next = dir.File("run" + std::to_string(run) + ".asm");
    ASSERT_EQ(Convert(c.options.flags, previous, next).exitStatus, 0);
    previous = next;
  }
  const std::string last = ReadFileBytes(previous);
  const std::string before = ReadFileBytes(dir.File("run" + std::to_string(runs - 1) + ".asm"));
  EXPECT_TRUE(last == before) << "declank " << FlagText(c.options.flags) << "changed its own output from byte "
                              << FirstDifference(before, last) << ":\n--- run " << runs - 1 << " ---\n"
                              << before << "\n--- run " << runs << " ---\n" << last;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OracleTest, ::testing::ValuesIn(AllCases()), CaseName);

struct Divergence {
  const char* name;
  const char* source;
  std::vector<std::string> flags;
};

void PrintTo(const Divergence& d, std::ostream* out) { *out << d.name; }

class KnownDivergenceTest : public ::testing::TestWithParam<Divergence> {
 protected:
  void SetUp() override {
    if (std::string(DECLANK_PASMO).empty()) GTEST_SKIP() << "pasmo is not installed";
  }
};

// Each source assembles; after the conversion pasmo rejects it or makes other bytes.
TEST_P(KnownDivergenceTest, PasmoReadsTheConversionDifferently) {
  const Divergence& d = GetParam();
  const TemporaryDirectory dir;
  WriteFileBytes(dir.File("source.asm"), d.source);
  ASSERT_EQ(Assemble(dir.File("source.asm"), dir.File("before.bin"), dir.File("pasmo.log")).exitStatus, 0);
  ASSERT_EQ(Convert(d.flags, dir.File("source.asm"), dir.File("converted.asm")).exitStatus, 0);

  const ProgramResult after = Assemble(dir.File("converted.asm"), dir.File("after.bin"), dir.File("pasmo.log"));
  const bool rejected = after.exitStatus != 0;
  EXPECT_TRUE(rejected || ReadFileBytes(dir.File("before.bin")) != ReadFileBytes(dir.File("after.bin")))
      << "pasmo now reads this conversion as the source; drop it from the list:\n"
      << ReadFileBytes(dir.File("converted.asm"));
}

const Divergence kDivergences[] = {
    // A leading zero means octal to the tool and decimal to pasmo.
    {"leading_zero_is_octal", "        ld a,010\n", {}},
    // The colon pass takes a word alone on its line for a dangling label: a macro call without
    // arguments, or a mnemonic in mixed case (which the keyword table does not know), gains a colon.
    {"macro_call_gains_colon", "mymac   macro\n        nop\n        endm\n        mymac\n", {"--fix-colons"}},
    {"mixed_case_mnemonic_gains_colon", "        Nop\n", {"--fix-colons"}},
    // TEXT, BYTE and WORD become db and dw even where a source uses them as names.
    {"byte_as_a_name", "byte    equ 5\n        ld a,byte\n", {}},
    // pasmo takes a "$" literal of 16 bits at most, while it truncates every other notation.
    {"wide_value_to_dollar_hex", "        dw 70000\n", {"--all-to-hex"}},
    // A line number in front of a line (which pasmo skips) is a decimal like any other.
    {"line_number_to_hex", "10      ld a,1\n", {"--all-to-hex"}},
};

INSTANTIATE_TEST_SUITE_P(ByDesign, KnownDivergenceTest, ::testing::ValuesIn(kDivergences),
                         [](const ::testing::TestParamInfo<Divergence>& info) { return info.param.name; });

}  // namespace

namespace {

// sdas writes a label that its module exports with two colons ("_sum::"): with the colons cut to one,
// the name is no longer global, and a lone ":" after it is an error. sdasz80's object file lists the
// global symbols and the code, so it must be the same after the conversion. In its own dialect the dots of
// its directives stay.
class SdasOracleTest : public ::testing::TestWithParam<std::vector<std::string>> {
 protected:
  void SetUp() override {
    if (std::string(DECLANK_SDASZ80).empty()) GTEST_SKIP() << "sdasz80 is not installed";
  }
};

ProgramResult AssembleSdas(const std::string& source, const std::string& object, const std::string& log) {
  return RunProgram({DECLANK_SDASZ80, "-o", object, source}, "", log);
}

TEST_P(SdasOracleTest, GlobalLabelsStayGlobal) {
  const TemporaryDirectory dir;
  const std::string source = std::string(DECLANK_SDAS_FIXTURES) + "/global-labels.s";
  ASSERT_EQ(AssembleSdas(source, dir.File("before.rel"), dir.File("sdas.log")).exitStatus, 0)
      << ReadFileBytes(dir.File("sdas.log"));
  const std::vector<std::string> flags = With({"--dialect", "sdas"}, GetParam());
  ASSERT_EQ(Convert(flags, source, dir.File("converted.s")).exitStatus, 0);
  const std::string converted = ReadFileBytes(dir.File("converted.s"));
  const ProgramResult after = AssembleSdas(dir.File("converted.s"), dir.File("after.rel"), dir.File("sdas.log"));
  ASSERT_EQ(after.exitStatus, 0) << "declank " << FlagText(flags) << "made a source sdasz80 rejects:\n"
                                 << after.standardError << ReadFileBytes(dir.File("sdas.log")) << "\n--- converted ---\n" << converted;
  EXPECT_TRUE(ReadFileBytes(dir.File("before.rel")) == ReadFileBytes(dir.File("after.rel")))
      << "declank " << FlagText(flags) << "changed the object file:\n--- converted ---\n" << converted;
}

INSTANTIATE_TEST_SUITE_P(OptionSets, SdasOracleTest,
                         ::testing::Values(std::vector<std::string>{"--tidy"}, std::vector<std::string>{"--fix-colons"},
                                           std::vector<std::string>{"--tidy", "--fix-colons", "--tab-operands"},
                                           std::vector<std::string>{"--tidy", "--strip-comments"}));

// A commit hook rewrites the tree in place and CI then checks it: the check must find nothing.
class InPlaceThenCheckTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(InPlaceThenCheckTest, FindsNothingToChange) {
  const TemporaryDirectory dir;
  std::filesystem::copy(DECLANK_FIXTURES, dir / "src", std::filesystem::copy_options::recursive);
  // Lines that once changed again on every run: empty last lines, a code field that starts with a
  // string, a string open to the line's end, and "//" comments.
  WriteFileBytes(dir / "src" / "reruns.asm",
                 "        include \"app.inc\"\n"
                 "read \"BootStrap.asm\"\n"
                 "        nextreg REG,%1110'0011 ; comment\n"
                 "        and $DF // don't touch\n"
                 "        ld a,1 // x\n"
                 "\n"
                 "\n");
  const std::vector<std::string> flags = GetParam();
  const ProgramResult rewrite = RunProgram(With(With({DECLANK_CLI, "-i"}, flags), {dir.File("src")}), "", dir.File("rewritten.txt"));
  ASSERT_EQ(rewrite.exitStatus, 0) << rewrite.standardError;
  const ProgramResult check =
      RunProgram(With(With({DECLANK_CLI, "--check"}, flags), {dir.File("src")}), "", dir.File("listed.txt"));
  EXPECT_EQ(check.exitStatus, 0) << "still to change:\n" << ReadFileBytes(dir.File("listed.txt"));
}

INSTANTIATE_TEST_SUITE_P(OptionSets, InPlaceThenCheckTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--tidy"},
                                           With({"--fix-colons", "--strip-comments", "--tidy", "--tab-operands"},
                                                {})));

}  // namespace
