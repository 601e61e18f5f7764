// Whole files as the tool writes them: each input, converted under each option set below, must equal
// the file kept for it in tests/golden/expected/ (named INPUT.SET.asm), by the fast path and by the item
// path alike. A change of a rule shows as a diff of those files, for a reviewer to read. To accept one,
// regenerate them and review the diff before committing:
//
//   DECLANK_UPDATE_GOLDEN=1 build/bin/GoldenTest && git diff tests/golden/expected
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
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

// The inputs: this folder's own (edges of the rules, and generated sources of both shapes, kept as files so
// that a change of the generator changes nothing here), the assembler fixtures, the editors' fixtures and
// the sample.
std::vector<fs::path> Inputs() {
  const fs::path source = DECLANK_SOURCE_DIR;
  std::vector<fs::path> inputs;
  for (const char* dir : {"tests/golden", "tests/oracle/fixtures", "tests/editors/fixtures", "samples"}) {
    for (const auto& entry : fs::directory_iterator(source / dir)) {
      if (entry.is_regular_file() && entry.path().extension() == ".asm") inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

fs::path ExpectedPath(const fs::path& input, const OptionSet& set) {
  return fs::path(DECLANK_SOURCE_DIR) / "tests/golden/expected" /
         (input.stem().string() + "." + set.name + ".asm");
}

bool Updating() {
  const char* const value = std::getenv("DECLANK_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

class GoldenTest : public testing::TestWithParam<fs::path> {};

TEST_P(GoldenTest, EqualsTheKeptOutputUnderEveryOptionSet) {
  const std::string text = test::ReadFileBytes(GetParam());
  for (const OptionSet& set : OptionSets()) {
    const fs::path expectedPath = ExpectedPath(GetParam(), set);
    const std::string fast = ConvertText(text, set.options, LinePath::Fast);
    EXPECT_EQ(ConvertText(text, set.options, LinePath::ItemsOnly), fast) << expectedPath;
    if (Updating()) {
      test::WriteFileBytes(expectedPath, fast);
      continue;
    }
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing; see the top of GoldenTest.cpp";
    EXPECT_EQ(fast, test::ReadFileBytes(expectedPath)) << expectedPath;
  }
}

// Every kept file belongs to an input and a set, so that a renamed input leaves no stale file behind.
TEST(GoldenFiles, EachBelongsToAnInputAndASet) {
  std::vector<fs::path> wanted;
  for (const fs::path& input : Inputs()) {
    for (const OptionSet& set : OptionSets()) wanted.push_back(ExpectedPath(input, set));
  }
  for (const auto& entry : fs::directory_iterator(fs::path(DECLANK_SOURCE_DIR) / "tests/golden/expected")) {
    EXPECT_NE(std::find(wanted.begin(), wanted.end(), entry.path()), wanted.end()) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, GoldenTest, testing::ValuesIn(Inputs()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.stem().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace declank
