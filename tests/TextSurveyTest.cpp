// The one pass over a text finds what the separate scans find: UTF-8 validity, a NUL, the line breaks and
// the first dialect mark, wherever the bytes fall against its blocks of 64, in every form it has here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "Generator.h"
#include "TestSupport.h"
#include "conversion/TextSurvey.h"

namespace {

using namespace declank;
namespace fs = std::filesystem;

std::string Describe(const TTextSurvey& survey) {
  std::string text = std::string(survey.wellFormedUtf8 ? "utf-8" : "not utf-8") +
                     (survey.holdsNul ? " nul" : "") + " lf " + std::to_string(survey.breaks.lineFeeds) +
                     " cr " + std::to_string(survey.breaks.carriageReturns) + " lone " +
                     std::to_string(survey.breaks.loneCarriageReturns);
  if (survey.mark) {
    text += " mark " + std::string(DialectName(survey.mark->dialect)) + " " + std::string(survey.mark->mark) +
            " " + std::to_string(survey.mark->line);
  }
  return text;
}

const char* FormName(TSurveyForm form) {
  switch (form) {
    case TSurveyForm::Scalar: return "scalar";
    case TSurveyForm::Sse2: return "SSE2";
    case TSurveyForm::Avx2: return "AVX2";
  }
  return "?";
}

// In each form this processor has, and in the one SurveyText chooses.
void ExpectSameSurvey(std::string_view text, const std::string& name) {
  for (const bool findMark : {false, true}) {
    const std::string expected = Describe(SurveyTextByParts(text, findMark));
    for (const TSurveyForm form : SurveyFormsHere()) {
      EXPECT_EQ(Describe(SurveyTextIn(text, findMark, form)), expected)
          << name << (findMark ? " with marks" : "") << " in the " << FormName(form) << " form";
    }
    EXPECT_EQ(Describe(SurveyText(text, findMark)), expected) << name << (findMark ? " with marks" : "");
  }
}

// `line` over and over, to at least `size` bytes.
std::string Repeated(std::string_view line, std::size_t size) {
  std::string text;
  while (text.size() < size) text += line;
  return text;
}

// Each case is surveyed after every shift of 0 to 70 bytes, so that each of its bytes meets a block's
// start and end.
TEST(TextSurvey, AgreesWithTheSeparateScansAtEveryShift) {
  const struct {
    std::string name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"ASCII lines", "  ld a,b\n  ret\n"},
      {"no final break", "  ld a,b\n  ret"},
      {"two-byte and three-byte sequences", "  db \"\xC3\xA9t\xC3\xA9\" ; \xE2\x82\xAC\n"},
      {"four-byte sequence", "; \xF0\x9F\x98\x80 and \xF4\x8F\xBF\xBF\n"},
      {"continuation alone", "; \x80\n"},
      {"overlong two bytes", "; \xC0\x80\n"},
      {"overlong three bytes", "; \xE0\x80\x80\n"},
      {"surrogate", "; \xED\xA0\x80\n"},
      {"beyond U+10FFFF", "; \xF4\x90\x80\x80\n"},
      {"lead F5", "; \xF5\x80\x80\x80\n"},
      {"sequence cut by the end", "; \xE2\x82"},
      {"sequence cut by a line break", "; \xE2\x82\n  nop\n"},
      {"NUL", std::string("  nop\n\0  ret\n", 13)},
      {"NUL last", std::string("  nop\n\0", 7)},
      {"CR LF", "  nop\r\n  ret\r\n"},
      {"lone CR", "  nop\r  ret\r"},
      {"mixed breaks", "a\rb\r\n\n\r\r\nc"},
      {"CR last", "  nop\r"},
      {"a mark", "; header\n\n        nop\n        .area _CODE\n"},
      {"a mark after CR LF and lone CR", "a\rb\r\n  nop\r\n        .AREA x\r\n"},
      {"a mark on the last line", "  nop\n  nop\n        DEVICE ZXSPECTRUM48"},
      {"a mark after a label", "start:  savenex open \"x.nex\"\n"},
      {"ampersand hex", "  nop\n        ld a,&FF\n"},
      {"ampersand not hex", "  ld a,b&c\n  ld a,\"&FF\"\n  ; &FF\n"},
      {"ampersand before the mark's line", "  ld a,b & c\n  nop\n  ld a,&0A\n"},
      {"two marks", "  .z80\n  .area x\n"},
      {"no mark", "  ld a,b\n  .text \"abc\"\nlabel: db 1\n"},
      // Marks whose only clue is a pair of bytes, which a block's edge may part.
      {"a mark by the pair eg", "  nop\n        cseg\n"},
      {"a mark by the pair pt", "  nop\n  SLDOPT COMMENT\n"},
      {"a mark by the pair ct", "  nop\n  CSPECTMAP out\n"},
      {"a pair parted by a break", "  db e\ng\n  db p\r\nt\n  db c\rt\n"},
      {"clues in comments before the mark", "  nop ; device, save, next.\n  ld a,b ; #1 & 2\n  aseg\n"},
      {"clues and a mark after CR LF", "  ld a,1 ; vsync\r\n\r\n  dseg\r\n  nop\r\n"},
      {"a mark last after CR LF", "  nop\r\n  cseg"},
      {"a mark last after a lone CR", "  nop\r  cseg"},
      {"a long line with a clue before the mark",
       "  ld a,b ; " + std::string(100, 'x') + " device\n  ld a,c ; " + std::string(70, 'y') + "\n  cseg\n"},
      {"a mark on a long line", "  savebin \"" + std::string(150, 'z') + "\",0,10\n"},
      {"a hex mark at the end of a long line", "  db " + std::string(90, '1') + ",&FF"},
      // A clue after a ";" that no quote comes before is in the comment; after a quote it is not passed over.
      {"clues in comments around a mark", "  nop ; .area &FF cseg\n  ld a,b ; #define x\n  .z80 ; v\n"},
      {"a semicolon in a string before a hex mark", "  db \";\",&FF\n"},
      {"a semicolon in quotes before a hex mark", "  ld a,';' ; x\n  db ';',&0A ; y\n"},
      {"an alternate register's quote before a comment", "  ex af,af' ; &FF\n  ex af,af' & &FF\n"},
      {"a slash comment holds a clue", "  nop // .area\n  nop / 2 ; .area\n  .area x\n"},
      {"a long comment, then a mark", "  nop ; " + std::string(150, 'v') + "\n  dseg\n"},
      {"a long string, then a comment, then a mark",
       "  db \"" + std::string(100, 'x') + "\" ; &FF " + std::string(60, '.') + "\n  .area x\n"},
      {"a long string with a semicolon, then a hex mark", "  db \"" + std::string(80, ';') + "\",&FF\n"},
      {"a comment on the last line, no break", "  nop\n  ld a,1 ; cseg &FF"},
      // A round is 63 blocks (4,032 bytes): lines with clues up to it, and a comment across it.
      {"a mark at the end of the first round", Repeated("  ld a,(ix+2) ; v.#&\r\n", 4000) + "  .area x\n"},
      {"a comment across the first round's end",
       Repeated("  nop\n", 3990) + "  nop ; " + std::string(100, '.') + "\n  dseg\n"},
  };
  for (const auto& c : cases) {
    for (std::size_t shift = 0; shift <= 70; ++shift) {
      ExpectSameSurvey(std::string(shift, ' ') + c.text, c.name + " shifted " + std::to_string(shift));
      ExpectSameSurvey(std::string(shift, '\n') + c.text, c.name + " after lines " + std::to_string(shift));
    }
  }
}

TEST(TextSurvey, AgreesOnGeneratedSourcesAndTheFixtures) {
  for (const test::SourceShape shape : {test::SourceShape::Mixed, test::SourceShape::RealSource}) {
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
      ExpectSameSurvey(test::GenerateZ80Source(200000, seed, shape), "generated " + std::to_string(seed));
    }
  }
  for (const char* folder : {DECLANK_DIALECT_FIXTURES, DECLANK_CLASSIC_FIXTURES}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) ExpectSameSurvey(test::ReadFileBytes(entry.path()), entry.path().string());
    }
  }
}

}  // namespace
