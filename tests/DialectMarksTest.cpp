// The marks of another assembler's source: each where it stands, none where a classic source could have
// the same text, and on the fixtures of every dialect exactly the marks of that dialect's reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "Generator.h"
#include "TestSupport.h"
#include "conversion/DialectMarks.h"

namespace {

using namespace declank;
namespace fs = std::filesystem;

// Flattens a search result into one string, "dialect mark line" with single blanks between, so
// that a table row can state all three parts at once. An empty result gives "none" before the
// optional is dereferenced. The mark keeps the spelling of the source: "\t.AREA\t_DATA\n" gives
// "sdas .AREA 1", not ".area".
std::string MarkOf(std::string_view text) {
  const std::optional<TDialectMark> mark = FindDialectMark(text);
  if (!mark) return "none";
  return std::string(DialectName(mark->dialect)) + " " + std::string(mark->mark) + " " +
         std::to_string(mark->line);
}

// The rows vary case, indentation and a label in front, since none of these may hide a directive.
TEST(DialectMarks, EachMarkWhereADirectiveStands) {
  const struct {
    std::string_view text;
    std::string_view mark;
  } cases[] = {
      {"        .area _CODE\n", "sdas .area 1"},
      {"\t.AREA\t_DATA\n", "sdas .AREA 1"},
      {"        .optsdcc -mz80\n", "sdas .optsdcc 1"},
      {"        DEVICE ZXSPECTRUM48\n", "sjasmplus DEVICE 1"},
      {"start:  savenex open \"x.nex\"\n", "sjasmplus savenex 1"},
      {"        SAVESNA \"a.sna\",start\n", "sjasmplus SAVESNA 1"},
      {".z80\n", "m80 .z80 1"},
      {"        .Z80\n", "m80 .Z80 1"},
      {"        ASEG\n", "m80 ASEG 1"},
      {"        cseg\n", "m80 cseg 1"},
      {"        .RADIX 16\n", "m80 .RADIX 1"},
      {"        .printx /done/\n", "m80 .printx 1"},
      {".MEMORYMAP\n", "wla-dx .MEMORYMAP 1"},
      {".ROMBANKMAP\n", "wla-dx .ROMBANKMAP 1"},
      {"#define VALUE 5\n", "tasm #define 1"},
      {"  #include \"x.inc\"\n", "tasm #include 1"},
      {"        .global start\n", "gas .global 1"},
      {"        .text\n", "gas .text 1"},
      {"        .data ; the tables\n", "gas .data 1"},
      {"        ld a,&FF\n", "maxam &FF 1"},
      {"        ld hl,(&4000)\n", "maxam &4000 1"},
      {"        dw &BEEF\n", "maxam &BEEF 1"},
      {"        org &8000\n", "maxam &8000 1"},
      // The first mark counts, with its line.
      {"; header\n\n        nop\r\n        ld a,&0A\r        .area x\n", "maxam &0A 4"},
      {"a\rb\r\n        .area x\n", "sdas .area 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkOf(c.text), c.mark) << c.text;
}

// What the classic reading has as well: names defined, labels in the first column, ".text" and ".byte"
// with data, "&" as an operator, and anything in strings and comments.
TEST(DialectMarks, NoMarkWhereAClassicSourceHasTheSameText) {
  // Many rows are near misses of rows in the test above: ".text" alone marks gas but not with a
  // string after it, "&FF" marks maxam but "&FFz" does not, and "#define" needs a name behind it.
  // A change that widens one of these marks should fail here.
  const std::string_view cases[] = {
      "device  equ 3\n",
      "device:\n",
      "        device: nop\n",
      "device  ld a,1\n",
      "        device = 5\n",
      "        device\n",
      "aseg    macro\n",
      "        .text \"AB\"\n",
      "        text \"AB\"\n",
      "        .byte 1\n",
      "        .org 100h\n",
      "        ld a,b&0Fh\n",
      "        and 3 & 1\n",
      "        ld a,x&&y\n",
      "        ld a,&hFF\n",
      "        ld a,&B101\n",
      "        ld a,&b0110\n",
      "        ld a,&FFz\n",
      "        db \"&FF .area\"\n",
      "        db '&FF'\n",
      "        ex af,af' ; .area &FF\n",
      "        nop ; .area\n",
      "        nop // DEVICE ZX\n",
      "        ld a,1 ; &FF\n",
      "        jp .area\n",
      "        #def\n",
      "#define\n",
      "        aseg macro\n",
  };
  for (const std::string_view text : cases) EXPECT_EQ(MarkOf(text), "none") << text;
}

TEST(DialectMarks, TheReasonNamesTheDialectTheMarkAndItsLine) {
  const std::optional<TDialectMark> mark = FindDialectMark("\n\n  .area _CODE\n");
  // ASSERT rather than EXPECT: it leaves the test before the empty optional would be dereferenced
  // below.
  ASSERT_TRUE(mark);
  EXPECT_EQ(DialectMarkReason(*mark),
            "looks like sdas source (\".area\" at line 3); set dialect in declank.toml or pass --dialect "
            "(--dialect classic converts it as before)");
}

// Each dialect's fixture shows the marks of its own reading, if any: "&" hex is pasmo's as well as
// Maxam's, "#define" spasm's as well as TASM's.
TEST(DialectMarks, TheFixturesOfEachDialectShowOnlyMarksOfTheirReading) {
  // The second column is the dialect reported, which need not be the one the fixture is named
  // after; "none" stands for a fixture without a mark.
  const struct {
    std::string_view fixture;
    std::string_view dialect;
  } cases[] = {
      {"gas.s", "gas"},           {"m80.asm", "m80"},       {"maxam.asm", "maxam"},   {"pasmo.asm", "maxam"},
      {"rasm.asm", "none"},       {"sdas.asm", "sdas"},     {"sjasmplus.asm", "sjasmplus"},
      {"spasm.asm", "tasm"},      {"tasm.asm", "tasm"},     {"wla-dx.asm", "wla-dx"},
      {"z80asm.asm", "none"},     {"zmac.asm", "none"},
  };
  std::size_t seen = 0;
  for (const auto& c : cases) {
    const std::string text = test::ReadFileBytes(fs::path(DECLANK_DIALECT_FIXTURES) / c.fixture);
    // Without this stop, a row that expects "none" could pass on an empty text and prove nothing.
    ASSERT_FALSE(text.empty()) << c.fixture;
    const std::optional<TDialectMark> mark = FindDialectMark(text);
    EXPECT_EQ(mark ? DialectName(mark->dialect) : "none", c.dialect) << c.fixture;
  }
  for (const auto& entry : fs::directory_iterator(DECLANK_DIALECT_FIXTURES)) {
    // The bool adds 1 for a regular file and 0 for anything else, such as a subdirectory.
    seen += entry.is_regular_file();
  }
  // The rows name twelve different files, so a thirteenth file in the folder fails the test until
  // it gets a row.
  EXPECT_EQ(seen, std::size(cases)) << "a fixture without its row here";
}

TEST(DialectMarks, NoMarkInAClassicSource) {
  for (const char* folder : {DECLANK_CLASSIC_FIXTURES, DECLANK_EDITOR_FIXTURES, DECLANK_GOLDEN_INPUTS}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      // Only ".asm" files directly in each folder are searched; subfolders are not entered.
      if (!entry.is_regular_file() || entry.path().extension() != ".asm") continue;
      EXPECT_EQ(MarkOf(test::ReadFileBytes(entry.path())), "none") << entry.path();
    }
  }
  // Two shapes with seeds 1 to 20 make forty generated sources, with the same arguments on every
  // run.
  for (const test::SourceShape shape : {test::SourceShape::Mixed, test::SourceShape::RealSource}) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      EXPECT_EQ(MarkOf(test::GenerateZ80Source(200'000, seed, shape)), "none") << "seed " << seed;
    }
  }
}

}  // namespace
