// Whole files as the tool writes them: each input, converted under each option set below, must equal
// the file kept for it in tests/golden/expected/ (named INPUT.SET.asm), by the fast path and by the item
// path alike; each dialect's fixture (tests/oracle/dialects/DIALECT.*) is converted in its dialect. A change of a rule shows as a diff of those files, for a reviewer to read. To accept one,
// regenerate them and review the diff before committing:
//
//   DECLANK_UPDATE_GOLDEN=1 build/bin/GoldenTest && git diff tests/golden/expected
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "conversion/ConversionInternal.h"

namespace declank {
namespace {

namespace fs = std::filesystem;

struct OptionSet {
  const char* name;
  ConversionOptions options;
};

ConversionOptions RewritingOff() {
  ConversionOptions options;
  options.cbTokensToLowerCase = false;
  options.cbAlterHex = false;
  options.cbAlterOctal = false;
  options.cbAlterBin = false;
  options.cbStripSpuriousDPs = false;
  return options;
}

ConversionOptions UpperAllToHex() {
  ConversionOptions options;
  options.cbTokensToLowerCase = false;
  options.cbTokensToUpperCase = true;
  options.cbAllToHex = true;
  return options;
}

ConversionOptions ColonsAndComments() {
  ConversionOptions options;
  options.cbFixColons = true;
  options.cbStripLineComments = true;
  return options;
}

ConversionOptions TidyAlone() {
  ConversionOptions options;
  options.cbTidyText = true;
  return options;
}

ConversionOptions EveryFlag() {
  ConversionOptions options = UpperAllToHex();
  options.cbFixColons = true;
  options.cbStripLineComments = true;
  options.cbTidyText = true;
  options.cbTabOperands = true;
  return options;
}

const std::vector<OptionSet>& OptionSets() {
  static const std::vector<OptionSet> sets = {
      {"initial", ConversionOptions{}},   {"rewriting-off", RewritingOff()},
      {"upper-all-to-hex", UpperAllToHex()}, {"colons-comments", ColonsAndComments()},
      {"tidy", TidyAlone()},              {"every-flag", EveryFlag()},
  };
  return sets;
}

struct Input {
  fs::path path;
  TDialect dialect = TDialect::Classic;

  ConversionOptions In(ConversionOptions options) const {
    options.dialect = dialect;
    return options;
  }
  bool operator<(const Input& other) const { return path < other.path; }
};

void PrintTo(const Input& input, std::ostream* out) { *out << input.path; }

// The inputs: this folder's own (edges of the rules, and generated sources of both shapes, kept as files so
// that a change of the generator changes nothing here), the assembler fixtures, the editors' fixtures and
// the sample, in the classic reading; and each dialect's fixture in its dialect.
std::vector<Input> Inputs() {
  const fs::path source = DECLANK_SOURCE_DIR;
  std::vector<Input> inputs;
  for (const char* dir : {"tests/golden", "tests/oracle/fixtures", "tests/editors/fixtures", "samples"}) {
    for (const auto& entry : fs::directory_iterator(source / dir)) {
      if (entry.is_regular_file() && entry.path().extension() == ".asm") inputs.push_back({entry.path()});
    }
  }
  for (const auto& entry : fs::directory_iterator(source / "tests/oracle/dialects")) {
    const std::optional<TDialect> dialect = DialectFromName(entry.path().stem().string());
    if (dialect) inputs.push_back({entry.path(), *dialect});
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

fs::path ExpectedPath(const Input& input, const OptionSet& set) {
  return fs::path(DECLANK_SOURCE_DIR) / "tests/golden/expected" /
         (input.path.stem().string() + "." + set.name + ".asm");
}

bool Updating() {
  const char* const value = std::getenv("DECLANK_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

class GoldenTest : public testing::TestWithParam<Input> {};

TEST_P(GoldenTest, EqualsTheKeptOutputUnderEveryOptionSet) {
  const std::string text = test::ReadFileBytes(GetParam().path);
  for (const OptionSet& set : OptionSets()) {
    const fs::path expectedPath = ExpectedPath(GetParam(), set);
    const ConversionOptions options = GetParam().In(set.options);
    const std::string fast = ConvertText(text, options, LinePath::Fast);
    EXPECT_EQ(ConvertText(text, options, LinePath::ItemsOnly), fast) << expectedPath;
    if (Updating()) {
      test::WriteFileBytes(expectedPath, fast);
      continue;
    }
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing; see the top of GoldenTest.cpp";
    EXPECT_EQ(fast, test::ReadFileBytes(expectedPath)) << expectedPath;
  }
}

// All-to-hex rewrites the "$" and "%" literals of its first run by value, so there the third run must equal
// the second.
TEST_P(GoldenTest, ASecondRunChangesNothing) {
  const std::string text = test::ReadFileBytes(GetParam().path);
  for (const OptionSet& set : OptionSets()) {
    const ConversionOptions options = GetParam().In(set.options);
    std::string before = ConvertText(text, options);
    if (options.cbAllToHex) before = ConvertText(before, options);
    EXPECT_EQ(ConvertText(before, options), before) << set.name;
  }
}

// Every kept file belongs to an input and a set, so that a renamed input leaves no stale file behind.
TEST(GoldenFiles, EachBelongsToAnInputAndASet) {
  std::vector<fs::path> wanted;
  for (const Input& input : Inputs()) {
    for (const OptionSet& set : OptionSets()) wanted.push_back(ExpectedPath(input, set));
  }
  for (const auto& entry : fs::directory_iterator(fs::path(DECLANK_SOURCE_DIR) / "tests/golden/expected")) {
    EXPECT_NE(std::find(wanted.begin(), wanted.end(), entry.path()), wanted.end()) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, GoldenTest, testing::ValuesIn(Inputs()),
                         [](const testing::TestParamInfo<Input>& info) {
                           std::string name = info.param.path.stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace declank
