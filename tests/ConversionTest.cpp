#include "conversion/ConversionInternal.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace declank {
namespace {

// The output lines as strings, for comparing with a list.
std::vector<std::string> Lines(const OutputLines& out) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < out.size(); ++i) lines.emplace_back(out[i]);
  return lines;
}


std::vector<std::string> Convert(const std::vector<std::string_view>& lines, const ConversionOptions& options = {}) {
  const ViewLineSource source(lines);
  return Lines(ConvertSource(source, options));
}

std::string ConvertLine(std::string_view line, const ConversionOptions& options = {}) {
  const auto lines = Convert({line}, options);
  return lines.size() == 1 ? lines[0] : "<" + std::to_string(lines.size()) + " lines>";
}

ConversionOptions AllClear() {
  ConversionOptions options;
  options.cbTokensToLowerCase = false;
  options.cbAlterHex = options.cbAlterOctal = options.cbAlterBin = options.cbStripSpuriousDPs = false;
  return options;
}

ConversionOptions UpperCase() {
  ConversionOptions options;
  options.cbTokensToLowerCase = false;
  options.cbTokensToUpperCase = true;
  return options;
}

ConversionOptions AllToHex() {
  ConversionOptions options;
  options.cbAllToHex = true;
  return options;
}

struct LineCase {
  std::string_view input;
  std::string_view output;
};

void ExpectLines(const ConversionOptions& options, std::initializer_list<LineCase> cases) {
  for (const auto& [input, output] : cases) EXPECT_EQ(ConvertLine(input, options), output) << input;
}

ConversionOptions KeepBlanks() {
  ConversionOptions options;
  options.keepBlanks = true;
  return options;
}

// With the blanks kept, a notation-only run changes nothing but notation: each fails when a tab or a run
// of blanks between items, after a "%" number or before a label comes out otherwise.
TEST(ConvertSource, KeepsTheBlanksAsTheyStand) {
  ExpectLines(KeepBlanks(), {
      {"\tld\ta,1 \t; note", "\tld\ta,1 \t; note"},
      {"Loop:\tDJNZ\t Loop", "Loop:\tdjnz\t Loop"},
      {"\t db 101b,\t0FFh\t\t", "\t db %00000101,\t$FF\t\t"},
      {"\tdb %101\t ,1", "\tdb %101\t ,1"},
      {"\t\t.org 100h", "\t\torg $100"},
      {"\tdb 'a\tb'\t", "\tdb 'a\tb'\t"},
  });
  ConversionOptions colons = KeepBlanks();
  colons.cbFixColons = colons.cbStripLineComments = true;
  ExpectLines(colons, {
      {"\tfoo", "\tfoo:"},
      {"Fred\t; x", "Fred:"},
      {"\tfoo:\tld a,1 ; c", "\tfoo \tld a,1"},
  });
  ExpectLines({}, {{"\tld\ta,1 \t; note", " ld a,1  ; note"}});
}

TEST(ConvertSource, RewritesWithTheInitialOptions) {
  ExpectLines({}, {
      {"        db 0x1234", "        db $1234"},
      {"Start .org 01234h 011011001b 0102 42 ; .org 01234h 011011001b 0102 42",
       "Start org $1234 %11011001 $42 42 ; .org 01234h 011011001b 0102 42"},
      {"LD A,B", "ld a,b"},
      {"Loop: DJNZ Loop", "Loop: djnz Loop"},
      {"\tld\ta,1", " ld a,1"},
      {"EX AF,AF'", "ex af,af'"},
      {"ld a,2.5", "ld a,2.5"},
      {"ld a,12ab", "ld a,12AB"},
  });
}

TEST(ConvertSource, CasesOnlyKeywords) {
  ExpectLines(UpperCase(), {
      {"ex af,af'", "EX AF,AF'"},
      {"Label ld a,'x' ; ld", "Label LD A,'x' ; ld"},
      {"Ld a,b", "Ld A,B"},
  });
  ConversionOptions both = UpperCase();
  both.cbTokensToLowerCase = true;
  EXPECT_EQ(ConvertLine("LD A,B", both), "ld a,b");
  EXPECT_EQ(ConvertLine("Ld A,b", AllClear()), "Ld A,b");
}

TEST(ConvertSource, StripsADotOnlyBeforeADirective) {
  ExpectLines({}, {
      {".equ 5", "equ 5"},
      {". equ 5", ". equ 5"},
      {".foo", ".foo"},
      {".ld", ".ld"},
      {"x .ORG 5", "x org 5"},
      {"..org", "..org"},
      {".", "."},
  });
  ConversionOptions keep;
  keep.cbStripSpuriousDPs = false;
  EXPECT_EQ(ConvertLine(".equ 5", keep), ".equ 5");
}

// A dot goes only where a directive stands: first on the line, or after a label; never before an operand
// (a local label "jr nz,.loop") nor before a label being defined (".loop:").
TEST(ConvertSource, StripsADotOnlyWhereADirectiveStands) {
  ExpectLines({}, {
      {"  .org 100h", "  org $100"},
      {"start: .db 1", "start: db 1"},
      {"start .db 1", "start db 1"},
      {"  jr nz,.loop", "  jr nz,.loop"},
      {"  jp .end", "  jp .end"},
      {"  ld a,.low", "  ld a,.low"},
      {".loop: djnz .loop", ".loop: djnz .loop"},
      {"  .end:", "  .end:"},
      {"  ld .org", "  ld .org"},
      {"  x = 1 .and 2", "  x = 1 .and 2"},
  });
}

// The operand of a title is free text: its words keep their case, and no number in it is rewritten.
TEST(ConvertSource, KeepsTheFreeTextOfATitle) {
  ExpectLines(UpperCase(), {
      {"  subttl Console I/O routines", "  subttl Console I/O routines"},
      {"TITLE ld a,b 0FFh ; ld", "TITLE ld a,b 0FFh ; ld"},
      {"lbl: title a b", "lbl: title a b"},
      {"  ld a,title", "  LD A,title"},
      {"  db title, a", "  DB title, A"},
  });
}

TEST(ConvertSource, DotLookAheadAcrossALineEndKeepsBothLines) {
  EXPECT_EQ(Convert({"a .", "org 5"}), (std::vector<std::string>{"a .", "org 5"}));
  EXPECT_EQ(Convert({".", ""}), (std::vector<std::string>{"."}));
}

TEST(ConvertSource, RenamesTextByteAndWordUnconditionally) {
  ExpectLines(AllClear(), {{"TEXT 'a'", "db 'a'"}, {"BYTE 1", "db 1"}, {"text 1", "db 1"}, {"WORD 1", "dw 1"}});
  ExpectLines(UpperCase(), {{"TEXT 'a'", "DB 'a'"}, {"word 1", "DW 1"}});
  ExpectLines({}, {{".byte 1", "db 1"}});
}

TEST(ConvertSource, RewritesHexByTheLengthOfItsText) {
  ExpectLines({}, {
      {"0x12", "$12"},
      {"0x123", "$0123"},
      {"0x12345678", "$12345678"},
      {"0x123456789", "0x123456789"},
      {"123h", "$123"},
      {"0x7FFFFFFF", "$7FFFFFFF"},
      {"0ffh", "$FF"},
      {"0000ffh", "$000000FF"},
      {"1bh", "$1B"},
  });
}

TEST(ConvertSource, RewritesAllIntegersToHexByValue) {
  ExpectLines(AllToHex(), {
      {"255", "$FF"},
      {"256", "$0100"},
      {"65536", "$00010000"},
      {"4294967295", "$FFFFFFFF"},
      {"2147483647", "2147483647"},
      {"2147483646", "$7FFFFFFE"},
      {"%101", "$05"},
      {"$1", "$01"},
      {"#abcd", "$ABCD"},
      {"0rXIV", "$0E"},
  });
  EXPECT_EQ(ConvertLine("255"), "255");
}

TEST(ConvertSource, RewritesOctalToHexByValue) {
  ExpectLines({}, {{"0102", "$42"}, {"17q", "$0F"}, {"17O", "$0F"}, {"0177777", "$FFFF"}, {"17777777777Q", "17777777777Q"}});
  ConversionOptions keep;
  keep.cbAlterOctal = false;
  EXPECT_EQ(ConvertLine("0102", keep), "0102");
}

TEST(ConvertSource, RewritesBinaryByValue) {
  ExpectLines({}, {
      {"011011001b", "%11011001"},
      {"0b", "%00000000"},
      {"100000000b", "%0000000100000000"},
      {"100000000000000000b", "%000000100000000000000000"},
      {"10000000000000000000000000000001b", "%10000000000000000000000000000001"},
      {"1111111111111111111111111111111b", "1111111111111111111111111111111B"},
  });
}

TEST(SpuriousDotTokens, HoldsTheDirectives) {
  EXPECT_TRUE(IsSpuriousDotToken(tORG));
  EXPECT_TRUE(IsSpuriousDotToken(tTEXT));
  EXPECT_FALSE(IsSpuriousDotToken(tLD));
  EXPECT_FALSE(IsSpuriousDotToken(tOUTPUT_SNA));
}

TEST(ConvertSource, GivesOneLineForNoInput) {
  EXPECT_EQ(Convert({}), (std::vector<std::string>{""}));
  EXPECT_EQ(Convert({"nop", "", "ret"}), (std::vector<std::string>{"nop", "", "ret"}));
}

TEST(ConvertSource, CutsLinesAtEveryCarriageReturn) {
  EXPECT_EQ(Convert({"; a\rb", "'x\ry'"}), (std::vector<std::string>{"; a", "b", "'x", "y'"}));
}

// Characters outside ASCII, NUL and control bytes, and invalid UTF-8 come through unchanged.
TEST(ConvertSource, KeepsEveryByteThatNoRuleRewrites) {
  ExpectLines({}, {
      {"ld a,b ; Привет, κόσμε, 日本語 ─┼─ 😀", "ld a,b ; Привет, κόσμε, 日本語 ─┼─ 😀"},
      {"Метка: LD A,1", "Метка: ld a,1"},
      {"db 'é' ; \x80\xFF\xC3", "db 'é' ; \x80\xFF\xC3"},
      {std::string_view("LD\0A\x01\x7F", 6), std::string_view("ld\0a\x01\x7F", 6)},
  });
}

TEST(ConvertSource, WritesStringsAsTheSourceSpellsThem) {
  ExpectLines({}, {
      {"db 'That''s all'", "db 'That''s all'"},
      {"db \"say \"\"hi\"\"\"", "db \"say \"\"hi\"\"\""},
      {"db 'open", "db 'open"},
      {"EX Af,Af'", "ex Af,Af'"},
  });
}

TEST(ConvertSource, KeepsThePrefixOfRomanLiterals) {
  ExpectLines({}, {{"0rxiv", "0rXIV"}, {"ld a,0RMCM", "ld a,0rMCM"}});
}

TEST(ConvertSource, WritesNumbersPastThirtyTwoBitsAsTheyStand) {
  ExpectLines(AllToHex(), {{"4294967296", "4294967296"}, {"$100000000", "$100000000"}});
  ExpectLines({}, {{"1FFFFFFFFH", "1FFFFFFFFH"}, {"40000000000q", "40000000000Q"},
                   {"111111111111111111111111111111111b", "111111111111111111111111111111111B"}});
}

TEST(ConvertSource, LeavesNumbersThatRunIntoAWordAlone) {
  ExpectLines({}, {{"#define X", "#define X"}, {"2hello", "2hello"}, {"0x1fg", "0x1fg"}, {"017_a", "017_a"}});
  ExpectLines(AllToHex(), {{"#define X", "#define X"}, {"12x", "12x"}, {"12 x", "$0C x"}});
}

// Each of these changes again on the next run when a word or number glued to the one before it takes a
// new spelling: "5TEXT" would become the number "5db", "0FFh1" would lose its glue and become "$FF".
TEST(ConvertSource, LeavesWordsAndNumbersGluedToAWordInTheirSpelling) {
  ExpectLines({}, {{"5TEXT \"a\"", "5text \"a\""}, {"15WORD 2", "15word 2"}, {"x 0FFh1", "x 0FFh1"},
                   {"x 5dFFFFh0000000000001", "x 5dFFFFh0000000000001"}, {"BYTE 5,TEXT", "db 5,db"}});
  ExpectLines(AllToHex(), {{"x 0FFh12", "x 0FFh12"}, {"dw 12,#TEXT", "dw $0C,#text"}});
  ExpectLines({}, {{".org 10d.equ 5", "org 10D.equ 5"}, {"x.EQU 1", "x.equ 1"}, {"x .EQU 1", "x equ 1"}});
}

TEST(ConvertSource, WritesBackTheSpacesAfterABinaryNumber) {
  ExpectLines({}, {{"ld a,%1010 or %0101", "ld a,%1010 or %0101"}, {"%1 0 1 ,x", "%101 ,x"}});
  // A tab is written as a blank, so it must read as one: "%1\t0" would be "%1 0" and then "%10".
  ExpectLines({}, {{"%1\t0 ,x", "%10 ,x"}, {"ld a,%1010\tor 1", "ld a,%1010 or 1"}});
  // A "%" number written before blanks and a binary digit would take the digit in on the next run.
  ExpectLines({}, {{"ld h,0b 1a", "ld h,0B 1A"}, {"db 11B 0", "db 11B 0"}, {"db 11B ,0", "db %00000011 ,0"},
                   {"db 0b 0b 1", "db 0B 0B 1"}, {"db 1b 1b 7", "db %00000001 %00000001 7"}, {"db 1b 010", "db %00000001 $08"},
                   {"db 1b 1111111111111111111111111111111b", "db 1B 1111111111111111111111111111111B"}});
  ExpectLines(AllToHex(), {{"ld a,%1010  or 1", "ld a,$0A  or $01"}});
}

// A long chain of binary numbers has one answer, found by one walk along it, however long the line.
TEST(ConvertSource, DecidesALongChainOfBinaryNumbersAtOnce) {
  constexpr int kNumbers = 100000;
  std::string rewritten = "db";
  std::string kept = "db";
  std::string rewrittenOut = "db";
  std::string keptOut = "db";
  for (int i = 0; i < kNumbers; ++i) {
    rewritten += " 1b";
    kept += " 1b";
    rewrittenOut += " %00000001";
    keptOut += " 1B";
  }
  kept += " 1";
  keptOut += " 1";
  EXPECT_EQ(ConvertLine(rewritten), rewrittenOut);
  EXPECT_EQ(ConvertLine(kept), keptOut);
}

TEST(ConvertSource, KeepsLineComments) {
  ExpectLines({}, {{"NOP // Do Nothing", "nop // Do Nothing"}, {"//LD", "//LD"}, {"a / b /* c", "a / b /* c"}});
}

TEST(ConvertSource, DoesNotConvertInsideEscapedStrings) {
  ExpectLines({}, {{R"(DB "\"AN INTRODUCTION TO CP/M\", the STAT command")",
                    R"(db "\"AN INTRODUCTION TO CP/M\", the STAT command")"}});
}

ConversionOptions In(TDialect dialect, ConversionOptions options = {}) {
  options.dialect = dialect;
  return options;
}

ConversionOptions UpperAllToHex() {
  ConversionOptions options = UpperCase();
  options.cbAllToHex = true;
  return options;
}

// Each dialect reads its assembler's notations and writes only what that assembler reads, whatever the
// options: a line a dialect, first with the initial options, then with upper case and all-to-hex.
TEST(ConvertSource, ReadsAndWritesEachDialectsNotations) {
  const struct {
    TDialect dialect;
    std::string_view input;
    std::string_view initial;
    std::string_view upperAllToHex;
  } cases[] = {
      {TDialect::Classic, " db 0102,0x1f,#1f,101b", " db $42,$1F,#1F,%00000101", " DB $42,$1F,$1F,%00000101"},
      {TDialect::Z80asm, " db 0102,#5,&hff,byte", " db $42,#5,&hff,byte", " DB $42,#5,&hff,BYTE"},
      {TDialect::Pasmo, " db 0102,#1f,&0100,&FF", " db 0102,#1f,&0100,&FF", " DB $66,$1F,&0100,&FF"},
      {TDialect::Sjasmplus, " ld hl,1'000,%1110'0011", " ld hl,1'000,%1110'0011", " LD HL,1'000,%1110'0011"},
      {TDialect::Sjasmplus, ".loop: djnz .loop ; byte", ".loop: djnz .loop ; byte", ".loop: DJNZ .loop ; byte"},
      // A number before an apostrophe stays as written: after "$FF" the string "'a'" would be a digit group.
      {TDialect::Sjasmplus, " ld a,0FFh'a',0FFh 'a',10'x'", " ld a,0FFh'a',$FF 'a',10'x'",
       " LD A,0FFh'a',$FF 'a',10'x'"},
      {TDialect::Rasm, " ld c,@17,0o17,017", " ld c,@17,0o17,017", " LD C,@17,0o17,$11"},
      {TDialect::Maxam, " dw &0100,#0100,0100", " dw &0100,#0100,0100", " DW &0100,$0100,$64"},
      {TDialect::WlaDx, " .db 7#3,101b,.byte", " .db 7#3,101b,.db", " .DB $07#3,101b,.DB"},
      {TDialect::Spasm, " .dw 0x12,17d,%11", " .dw 0x12,17d,%11", " .DW 0x12,17d,$03"},
      {TDialect::Tasm, " .text \"A\",17o,@17", " .db \"A\",$0F,@17", " .DB \"A\",$0F,@17"},
      {TDialect::Zmac, " db 7%3,101b,%11", " db 7%3,00000101B,%11", " DB $07%3,00000101B,%11"},
      {TDialect::M80, " LD A,0FFH,101B,17Q,$", " ld a,0FFH,00000101B,0FH,$", " LD A,0FFH,00000101B,0FH,$"},
      {TDialect::Sdas, " ld a,#12 ; 00101$", " ld a,#12 ; 00101$", " LD A,#0x0C ; 00101$"},
      {TDialect::Sdas, "00101$: .db 0x0a,$FF", "00101$: .db 0x0A,$FF", "00101$: .DB 0x0A,$FF"},
      {TDialect::Gas, "1: jr 1b ; 2f", "1: jr 1b ; 2f", "1: JR 1b ; 2f"},
      {TDialect::Gas, " .text", " .text", " .TEXT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertLine(c.input, In(c.dialect)), c.initial) << DialectName(c.dialect) << ": " << c.input;
    EXPECT_EQ(ConvertLine(c.input, In(c.dialect, UpperAllToHex())), c.upperAllToHex)
        << DialectName(c.dialect) << ": " << c.input;
  }
}

// An M80 comment block runs from ".COMMENT" and its delimiter to the line that holds the delimiter again.
TEST(ConvertSource, LeavesAnM80CommentBlockAsWritten) {
  EXPECT_EQ(Convert({" .COMMENT *", " LD A,0FFH", " Free TEXT * LD A", " LD A,0FFH"}, In(TDialect::M80, UpperAllToHex())),
            (std::vector<std::string>{" .COMMENT *", " LD A,0FFH", " Free TEXT * LD A", " LD A,0FFH"}));
  EXPECT_EQ(Convert({" .COMMENT * one line *", " ld a,0FFH"}, In(TDialect::M80)),
            (std::vector<std::string>{" .COMMENT * one line *", " ld a,0FFH"}));
}

// A number without a suffix is read in the radix that M80's ".RADIX" sets, which no line alone tells:
// where a source sets one other than ten, every number stays as written, before the directive too.
TEST(ConvertSource, LeavesM80NumbersAsWrittenWhereTheSourceSetsAnotherRadix) {
  struct Case {
    std::vector<std::string_view> lines;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{" ld a,10", " .RADIX 16", " ld a,10,0ffH,101B"}, {" LD A,10", " .RADIX 16", " LD A,10,0ffH,101B"}},
      {{"x: .radix\t8 ; octal", " db 17"}, {"x: .radix\t8 ; octal", " DB 17"}},
      {{" .RADIX", " db 17"}, {" .RADIX", " DB 17"}},
      {{" .RADIX 10", " db 17,0ffh"}, {" .RADIX 10", " DB 11H,0FFH"}},
      {{" db 17 ; .radix 16", " db radix16"}, {" DB 11H ; .radix 16", " DB radix16"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.lines, In(TDialect::M80, UpperAllToHex())), c.expected) << c.lines.front();
  }
}

TEST(ConvertText, KeepsTheLineBreaksOfTheInput) {
  const LineCase cases[] = {
      {"", ""},
      {"\n", "\n"},
      {"NOP", "nop"},
      {"NOP\n", "nop\n"},
      {"NOP\r\nRET\r\n", "nop\r\nret\r\n"},
      {"NOP\rRET", "nop\rret"},
      {"NOP\nRET\r\nHALT\rDI", "nop\nret\r\nhalt\rdi"},
      {"NOP\r\n\r\nRET", "nop\r\n\r\nret"},
  };
  for (const auto& [input, output] : cases) EXPECT_EQ(ConvertText(input, {}), output) << input;
}

// Each of these loses a line, and so one more on every run, when the empty last line is not put back.
TEST(ConvertText, GivesEveryInputLineItsOutputLine) {
  const LineCase cases[] = {
      {"NOP\n\n", "nop\n\n"},
      {"NOP\n\n\n", "nop\n\n\n"},
      {"\n\n", "\n\n"},
      {"\n\n\n", "\n\n\n"},
      {"NOP\r\n\r\n", "nop\r\n\r\n"},
      {"NOP\r\r", "nop\r\r"},
      {"NOP\n\nRET\n\n", "nop\n\nret\n\n"},
      // The last break after a break of another kind: each line keeps its own.
      {"NOP\n\r", "nop\n\r"},
      {"NOP\r\n\n", "nop\r\n\n"},
      {"NOP\n\r\n", "nop\n\r\n"},
      {"NOP\n\r\r", "nop\n\r\r"},
      {"a\r\n\r", "a\r\n\r"},
  };
  ConversionOptions tidy;
  tidy.cbTidyText = true;
  for (const auto& [input, output] : cases) {
    EXPECT_EQ(ConvertText(input, {}), output) << input;
    EXPECT_EQ(ConvertText(input, tidy), output) << input;
  }
}

TEST(ConvertText, RunsSideBySideOnThreads) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "Label" + std::to_string(i) + ": LD A,0x" + std::to_string(i % 100) + "\n";
  const std::string expected = ConvertText(text, {});
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (auto& result : results) threads.emplace_back([&] { result = ConvertText(text, {}); });
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

// ConvertTextInto writes after what the buffer holds (the command line puts a byte-order mark there) and
// gives what ConvertText gives, for a line of many megabytes too, whose room grows the buffer at once.
TEST(ConvertTextInto, AppendsWhatConvertTextGives) {
  ConversionOptions everyFlag;
  everyFlag.cbAllToHex = everyFlag.cbFixColons = everyFlag.cbStripLineComments = true;
  everyFlag.cbTidyText = everyFlag.cbTabOperands = true;
  const std::string longLine = "Start LD A,0x1F ; " + std::string(9u << 20, 'c') + "\r\n  RET";
  for (const std::string& text : {std::string(), std::string("\n"), std::string("start: LD A,0x1F\r\n  .ORG 100H ; here\r\nlabel\r\n\r\n"), longLine}) {
    for (const ConversionOptions& options : {ConversionOptions{}, everyFlag}) {
      TextBuffer out;
      out.append("\xEF\xBB\xBF");
      ConvertTextInto(text, options, out);
      EXPECT_EQ(out.View(), "\xEF\xBB\xBF" + ConvertText(text, options)) << text.substr(0, 40);
    }
  }
}

// A text too long for the lexer's positions is refused before anything is reserved or written.
TEST(ConvertTextInto, RefusesATextOf2GiBAndLeavesTheBufferAsItWas) {
  const std::size_t size = std::size_t{1} << 31;
  void* const pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  const std::string_view text(static_cast<const char*>(pages), size);
  TextBuffer out;
  out.append("kept");
  EXPECT_THROW(ConvertTextInto(text, {}, out), std::length_error);
  EXPECT_EQ(out.View(), "kept");
  EXPECT_THROW(static_cast<void>(ConvertText(text, {})), std::length_error);
  ::munmap(pages, size);
}

// ---- The label and comment passes ----

struct SplitCase {
  std::string_view line;
  bool labelMode;
  bool result;
  std::string_view labelText;
  bool hasColon;
  std::string_view codeText;
};

TEST(SplitLabelLine, FindsTheLabelAndTheCode) {
  const SplitCase cases[] = {
      {"Fred        ; Dangling", true, true, "Fred", false, "Fred"},
      {"Bert:equ 0  ; Non-dangling", true, true, "Bert:", true, "Bert:equ 0"},
      {"   foo", true, true, "   foo", false, "   foo"},
      {"   nop", true, false, "   nop", false, "   nop"},
      {"   nop", false, true, "   nop", false, "   nop"},
      {"Ld a,1", true, true, "Ld", false, "Ld a,1"},
      {"foo :", true, true, "foo", false, "foo :"},
      {"_sum:: ld a,1", true, true, "_sum::", true, "_sum:: ld a,1"},
      {"x:::;c", true, true, "x:::", true, "x:::"},
      {"$12 x", true, false, "", false, "$12 x"},
      {"\tx%y$:// c", true, true, "\tx%y$:", true, "\tx%y$:"},
      {"; whole", false, false, "", false, ""},
      {"a/", false, true, "a", false, "a/"},
      {"a //c", false, true, "a", false, "a"},
      {"x ;", false, true, "x", false, "x"},
      // A comment start inside a string is part of the string.
      {"db ';' ; c", false, true, "db", false, "db ';'"},
      {"cp \";\"", false, true, "cp", false, "cp \";\""},
      {"db \"a\\\";\" ; c", false, true, "db", false, "db \"a\\\";\""},
      {"db 'a'';' ; c", false, true, "db", false, "db 'a'';'"},
      {"db '//'", false, true, "db", false, "db '//'"},
      {"ex af,af' ; swap", false, true, "ex", false, "ex af,af'"},
      {"ex AF,AF';", false, true, "ex", false, "ex AF,AF'"},
      {"ld a,leaf' ;x'", false, true, "ld", false, "ld a,leaf' ;x'"},
  };
  for (const auto& c : cases) {
    TLabelSplit split;
    const bool result = SplitLabelLine(c.labelMode, c.line, split, TokenTable::Shared(), scan::Reading{});
    EXPECT_EQ(result, c.result) << c.line;
    EXPECT_EQ(split.LabelText, c.labelText) << c.line;
    EXPECT_EQ(split.HasColon, c.hasColon) << c.line;
    EXPECT_EQ(split.CodeText, c.codeText) << c.line;
  }
  TLabelSplit split;
  EXPECT_FALSE(SplitLabelLine(true, "", split, TokenTable::Shared(), scan::Reading{}));
}

ConversionOptions FixColons() {
  ConversionOptions options;
  options.cbFixColons = true;
  return options;
}

ConversionOptions StripComments() {
  ConversionOptions options;
  options.cbStripLineComments = true;
  return options;
}

TEST(FixColonsPass, MakesLabelColonsUniform) {
  ExpectLines(FixColons(), {
      {"Fred        ; Dangling label       (Strip colons)", "Fred:       ; Dangling label       (Strip colons)"},
      {"Bert:equ 0  ; Non-dangling label   (Strip colons)", "Bert equ 0  ; Non-dangling label   (Strip colons)"},
      {"Fred:       ; Dangling label       (Strip colons)", "Fred:       ; Dangling label       (Strip colons)"},
      {"Bert equ 0  ; Non-dangling label   (Strip colons)", "Bert equ 0  ; Non-dangling label   (Strip colons)"},
      {"Fred", "Fred:"},
      {"Fred;x", "Fred:;x"},
      {"Fred ; x", "Fred:; x"},
      {"Fred\t; x", "Fred:; x"},
      {"foo: ld a,1", "foo  ld a,1"},
      {"   foo", "   foo:"},
      {"   nop", "   nop"},
      {"foo :", "foo :"},
      {"$12", "$12"},
      {"1abc", "1ABC"},
      {"", ""},
      {"    ", "    "},
      {"; only", "; only"},
      {"Fred // x", "Fred:// x"},
      {"lbl: db ';'", "lbl  db ';'"},
      // A label keeps all its colons: "x::" is a global label to sdas.
      {"_sum::", "_sum::"},
      {"_sum:: ; global", "_sum:: ; global"},
      {"_sum:: ld a,1", "_sum:: ld a,1"},
      {"x::: ret", "x::: ret"},
  });
}

TEST(StripCommentsPass, StripsCommentsOfLinesThatBeginWithAWord) {
  ExpectLines(StripComments(), {
      {"ld a,1 ; load a", "ld a,1"},
      {"   ld a,1   ; load a", "   ld a,1"},
      {"; whole-line comment", "; whole-line comment"},
      {"42 ; answer", "42 ; answer"},
      {". foo ; x", ". foo ; x"},
      {"nop // x", "nop"},
      {"", ""},
      {"   ", "   "},
      {"db ';'", "db ';'"},
      {"cp \";\" ; c", "cp \";\""},
      {"ex af,af' ; swap", "ex af,af'"},
      {"db 'a;b' ; c", "db 'a;b'"},
  });
}

TEST(LinePasses, RunColonsBeforeComments) {
  ConversionOptions both = FixColons();
  both.cbStripLineComments = true;
  EXPECT_EQ(ConvertLine("Fred        ; Dangling label", both), "Fred:");
}

}  // namespace
}  // namespace declank
