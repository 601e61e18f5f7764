// The unified diff over generated source and its conversions: the same as "diff -u" where lines cannot
// pair with equal lines elsewhere, and a patch that gives the conversion in every case.
#include <gtest/gtest.h>

#include <string>

#include "DiffReference.h"
#include "Generator.h"
#include "cli/UnifiedDiff.h"
#include "conversion/Conversion.h"

namespace declank::cli {
namespace {

TEST(CliUnifiedDiffGenerated, MatchesDiffUAndPatchGivesTheConversion) {
  if (!test::DiffReference::Available()) GTEST_SKIP() << "diff or patch is not installed";
  ConversionOptions upperHex;
  upperHex.cbTokensToLowerCase = false;
  upperHex.cbTokensToUpperCase = upperHex.cbAllToHex = true;
  ConversionOptions tidyStripped;
  tidyStripped.cbTidyText = tidyStripped.cbStripLineComments = tidyStripped.cbFixColons = true;
  const test::DiffReference tool;
  for (const std::uint32_t seed : {1u, 2u}) {
    const std::string source = declank::test::GenerateZ80Source(400u << 10, seed);
    for (const ConversionOptions& options : {ConversionOptions{}, upperHex, tidyStripped}) {
      const std::string converted = ConvertText(source, options);
      const std::string before = test::TagLines(source);
      const std::string after = test::TagLines(converted);
      EXPECT_EQ(UnifiedDiff(before, after, "f.asm"), tool.DiffU(before, after)) << seed;
      EXPECT_EQ(tool.Patched(source, UnifiedDiff(source, converted, "f.asm")), converted) << seed;
    }
  }
}

}  // namespace
}  // namespace declank::cli
