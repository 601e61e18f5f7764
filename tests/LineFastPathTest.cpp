// The line fast path against the item path: every line it takes must come out byte for byte as the item
// path writes it, on generated sources, on the assembler fixtures and on lines chosen for their edges,
// under every option set that changes how items are written.
#include "conversion/LineFastPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "conversion/ConversionInternal.h"
#include "fuzz/OptionBits.h"

namespace declank {
namespace {

using fuzz::OptionsFromBits;

// Every combination of the seven flags that decide how an item is written, with either blank rule; the
// line passes run on the fast path's output as on the item path's, so they are left off.
std::vector<ConversionOptions> ItemOptionSets() {
  std::vector<ConversionOptions> sets;
  for (unsigned bits = 0; bits < 128; ++bits) {
    for (const bool keepBlanks : {false, true}) {
      sets.push_back(OptionsFromBits(bits));
      sets.back().keepBlanks = keepBlanks;
    }
  }
  return sets;
}

std::string ItemPathLine(std::string_view line, const ConversionOptions& options) {
  const std::vector<std::string_view> lines{line};
  const ViewLineSource source(lines);
  const OutputLines out = ConvertSource(source, options, LinePath::ItemsOnly);
  return std::string(out[0]);
}

// The fast path's output, or nullopt when it declines the line.
std::optional<std::string> FastLine(std::string_view line, const ConversionOptions& options) {
  const LineFastPath fast(options, TokenTable::Shared());
  std::string out(LineFastPath::Room(line.size()), '\0');
  TLineShape shape;
  const char* const end = fast.ConvertLine(line, out.data(), shape);
  if (end == nullptr) return std::nullopt;
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

struct Tally {
  std::size_t lines = 0;
  std::size_t declined = 0;
  std::size_t mismatches = 0;
};

void CompareLines(const std::vector<std::string_view>& lines, const LineFastPath& fast,
                  const ConversionOptions& options, Tally& tally) {
  std::string out;
  TLineShape shape;
  for (const std::string_view line : lines) {
    tally.lines += 1;
    out.resize(LineFastPath::Room(line.size()));
    const char* const end = fast.ConvertLine(line, out.data(), shape);
    if (end == nullptr) {
      tally.declined += 1;
      continue;
    }
    const std::string_view got(out.data(), static_cast<std::size_t>(end - out.data()));
    const std::string expected = ItemPathLine(line, options);
    if (got == expected) continue;
    if (++tally.mismatches <= 5) {
      ADD_FAILURE() << "line: " << line << "\n  fast path: " << got << "\n  item path: " << expected;
    }
  }
}

// Compares every line under `options`, reporting the first few differences.
void CompareLines(const std::vector<std::string_view>& lines, const ConversionOptions& options, Tally& tally) {
  CompareLines(lines, LineFastPath(options, TokenTable::Shared()), options, tally);
}

TEST(LineFastPathTest, TakesWhatTheItemPathWritesOnGeneratedSources) {
  for (const auto shape : {test::SourceShape::Mixed, test::SourceShape::RealSource}) {
    const std::string text = test::GenerateZ80Source(60u << 10, 5, shape);
    const std::vector<std::string_view> lines = LinesOf(text);
    for (const ConversionOptions& options : ItemOptionSets()) {
      Tally tally;
      CompareLines(lines, options, tally);
      ASSERT_EQ(tally.mismatches, 0u);
      // Generated sources hold nothing rare enough to be left to the item path often.
      EXPECT_LT(tally.declined * 100, tally.lines * 2);
    }
  }
}

std::filesystem::path FixtureDirectory() { return DECLANK_FIXTURES; }

TEST(LineFastPathTest, TakesWhatTheItemPathWritesOnTheAssemblerFixtures) {
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FixtureDirectory())) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::vector<std::string_view> lines = LinesOf(text);
    for (const ConversionOptions& options : ItemOptionSets()) {
      Tally tally;
      CompareLines(lines, options, tally);
      ASSERT_EQ(tally.mismatches, 0u) << entry.path();
    }
    files += 1;
  }
  EXPECT_GE(files, 5u);
}

// Lines at the edges of the rules: glued words and numbers, every number notation and its fallbacks,
// operators whose second character would otherwise start something, strings and comments.
std::vector<std::string_view> EdgeLines() {
  return {
      "", " ", "\t", "nop", "NOP", "Nop", "ld a,b", "LD\tA,B", "ex af,af'", "EX AF,AF'", "Af'x", "af''",
      "db 'It''s'", "db \"a\"\"b\"", "db \"a\\\"b\", 1", "db 'a\\'", "'open", "\"open\\", "; only", ";",
      "// c", "ld a,1 // c", "/* x", "*/ ld a,b", "*//ld", "/*//ld", "/*/ ld", "a/b", "x*/y",
      "$ff", "$FF", "$", "$+2", "$$12", "#1f", "#", "#define", "%1010", "%2", "% 1", "%01 , x", "%1 ",
      "%1010b", "%1 0 1 ,x", "%1\t0 ,x", "%1\t", "#%1\t,x", "x %1 \t 1", "0x1f", "0X1F", "0xg", "0x", "0ffh", "12h", "2hello", "17q", "17o", "19q", "101b", "0b",
      "12b", "1bh", "017", "00", "09", "0", "0b101", "123", "12ab", "1e5", "1.5", "0.5", "1.", "1..5",
      "01.5", "4294967296", "$FFFFFFFF", "2147483647", "$7FFFFFFF", "17777777777Q", "0x7FFFFFFF",
      "0x123456789", "123h", "100000000b", "11111111111111111111111111111111b", "255", "256", "65536",
      "4294967295", "x1 equ 5", "5TEXT", "x.equ", "10.equ", ".equ 5", ". equ 5", ".foo", ".ld", "..equ",
      "...equ", "TEXT", "BYTE", "WORD", "text 'a'", "label: .db 1", ".af'", "ENDMACRO", "endmacro",
      "OUTPUT_MOTOROLA", "output_motorola", "Output_motorola", "DEFINED", "TOLMMEM", "TOLM_MEM",
      "BITMAP", "bitmap", "a$b%c", "_x1", "<<=", ":::", "/=", "x = y <> z", "caf\xc3\xa9 ld a,b",
      "ld a,\xe2\x94\x80", "\xff\xfe nop", "ld a,(ix+0x12)", "jr nz,$-2", "ld\ta,\t%0101\t; x",
      std::string_view("ld a,\0b", 7), "x\nld", "#12ab", "$12g", "%12", "0x12g", "12hx", "1q2",
      "ld h,0b 1a", "db 11B 0", "db 0B 0B 1", "db 1b 1b 1b 1b 1", "db 0b 0x7FFFFFFF", "db 0b 17777777777q",
      "db 0b\t1.5", "db 1b 1h", "db 1b  10b,1", "db 1b 1b$", "db %1 1b 1",
      "ORG 8000h", "org $8000 ; x", "  if DEBUG = 1", "FRED: jp fred", "db 1,2,3,0ffh,1010b,17q",
      "ld a,0rxiv", "ld a,0R", "ld a,0rMMXXVI+0r", "db 12345678901234567890123456789012345678901234",
      "db $12345678901234567890123456789012345678901234", "db %1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1 0 1 1",
      "  org 100 .", "  org 100 .;x", "db 1b 1b 1b 1b 1b 1b 1b 1b 1b 1b 1", "db 1b 1b 1b 1b 1b 1b 1b 1b 1b 1b 1h",
      "db 0b 1b 0b 1b 0b 1b 0b 1b 0b 1b 0b 1b 0b 1b 0b 1b 0x1",
  };
}

TEST(LineFastPathTest, TakesWhatTheItemPathWritesOnEdgeLines) {
  const std::vector<std::string_view> lines = EdgeLines();

  for (const ConversionOptions& options : ItemOptionSets()) {
    Tally tally;
    CompareLines(lines, options, tally);
    ASSERT_EQ(tally.mismatches, 0u);
  }
}

// A word's or a decimal's end is found sixteen bytes at a time where the line has sixteen left, a byte at a
// time near its end: every byte value right after a word or number, either way, with words shorter and
// longer than sixteen bytes.
TEST(LineFastPathTest, EndsAWordOrNumberWhereTheItemPathDoesAfterEveryByte) {
  std::vector<std::string> owned;
  for (int byte = 0; byte < 256; ++byte) {
    for (const std::string_view word :
         {"ld", "af", "text", "LABEL_OF_SEVENTEEN", "123", "0", "12345678901234567", "1Fh", "$1F", "%101"}) {
      const std::string glued = std::string(word) + static_cast<char>(byte);
      owned.push_back("  " + glued + "1 a,(hl) ; with room to read ahead");
      owned.push_back(glued);
    }
  }
  const std::vector<std::string_view> lines(owned.begin(), owned.end());
  for (const unsigned bits : {0u, 1u, 2u, 127u}) {
    Tally tally;
    CompareLines(lines, OptionsFromBits(bits), tally);
    ASSERT_EQ(tally.mismatches, 0u);
  }
}

// Where the fast path says it knows a line's shape, the label passes take it instead of reading the line:
// it must be what their own reading of the written line finds.
TEST(LineFastPathTest, GivesTheShapeThatTheLinePassesWouldRead) {
  const std::string generated = test::GenerateZ80Source(60u << 10, 9, test::SourceShape::RealSource);
  std::vector<std::string_view> lines = LinesOf(generated);
  for (const std::string_view line : EdgeLines()) lines.push_back(line);
  for (const std::string_view line :
       {"Fred: ; c", "  .db 1 ; x", "  .  equ 5", "TEXT 'a'", "TEXT 1 ; c", "Fred", "Fred:", "  nop   ; c",
        "lbl:ld a,1", "x: // y", "\tfoo\t; bar", "ld a,1 ;", "5 nop", "+x: nop",
        // Apostrophes that separate digit groups, where the dialect has them, and that open strings
        "x ld a,30'37 ; c", "y ld a,%1110'0011;c", "z db 1'000'000 ;'", "w ld a,x1'2' ; c", "v db 12%3'4 ;c",
        "u ld a,#'5x ;c", "t ld a,$'5x ;c", "s db %0 '1' ;c", "r ld a,0'B'5 ; c", "q db '0'B'5 ; c",
        "p ld a,Haa#aaAf'aa ;c", "o ld a,ab#ff'00 ;c", "n ld a,##ff'00 ;c", "m ld a,5'A$F'A ;c",
        "l ld a,7777ch'7\\8% ;c'",
        "k ld a,N#af'a'3// c"}) {
    lines.push_back(line);
  }
  std::size_t known = 0;
  for (const unsigned bits : {0u, 1u, 2u, 127u, 127u | static_cast<unsigned>(TDialect::Sjasmplus) << fuzz::kDialectShift}) {
    ConversionOptions options = OptionsFromBits(bits);
    options.cbFixColons = true;  // the first word is only given to a label pass
    const scan::Reading reading = DialectRules(options.dialect).reading;
    const LineFastPath fast(options, TokenTable::Shared());
    std::string out;
    for (const std::string_view line : lines) {
      out.resize(LineFastPath::Room(line.size()));
      TLineShape shape;
      const char* const end = fast.ConvertLine(line, out.data(), shape);
      if (end == nullptr || !shape.known) continue;
      known += 1;
      const std::string_view written(out.data(), static_cast<std::size_t>(end - out.data()));
      TLabelSplit split;
      const bool beginsWithWord = SplitLabelLine(false, written, split, TokenTable::Shared(), reading);
      ASSERT_EQ(shape.wordEnd != 0, beginsWithWord) << written;
      if (!beginsWithWord) continue;
      std::string_view code = written.substr(0, shape.commentAt);
      while (!code.empty() && text::IsBlank(code.back())) code.remove_suffix(1);
      EXPECT_EQ(written.substr(0, shape.wordEnd), split.LabelText.substr(0, shape.wordEnd)) << written;
      EXPECT_EQ(shape.wordEnd + (split.HasColon ? 1u : 0u), split.LabelText.size()) << written;
      EXPECT_EQ(code, split.CodeText) << written;
      EXPECT_EQ(shape.wordIsKeyword, TokenTable::Shared().TokenOf(split.LabelWord) != tNil) << written;
    }
  }
  EXPECT_GT(known, lines.size());
}

// The lines the fast path leaves to the item path, each with its reason; the item path still
// converts them, and the whole conversion gives the same text either way.
TEST(LineFastPathTest, DeclinesWhatItCannotBeSureOf) {
  struct Case {
    std::string_view line;
    std::string_view reason;
  };
  const Case cases[] = {
      {"ld a,b\r", "a carriage return ends the output line on the item path"},
      {"db 1\r2", "a carriage return inside a line"},
      {"ld a,1 ; x\ry", "a carriage return inside a comment"},
      {"db 'a\rb'", "a carriage return inside a string"},
      {"ld a,b\nnop", "a line feed outside a comment, which ends a line of a text"},
      {"db 'a\nb'", "a line feed inside a string"},
  };
  const ConversionOptions initial;
  for (const Case& c : cases) {
    EXPECT_FALSE(FastLine(c.line, initial).has_value()) << c.line << ": " << c.reason;
    const std::string text = std::string(c.line) + "\nld a,1\n";
    EXPECT_EQ(ConvertText(text, initial, LinePath::Fast), ConvertText(text, initial, LinePath::ItemsOnly))
        << c.line;
  }
}

// Data lines of lengths about the most a text line is given room for before its end is known, and far
// longer, each ending in an item that runs over those lengths: a word, numbers, a string or a comment.
std::string LongLines() {
  std::string text;
  const std::size_t longest = LineFastPath::kLongestTextLine;
  for (const std::size_t length : {longest - 1, longest, longest + 1, longest + 7, 3 * longest + 5}) {
    for (const std::string_view last : {"LABEL_NAME", "0FFh,101b", "'str;ing'", "; note 0FFh"}) {
      const std::size_t start = text.size();
      text += "\tdb ";
      while (text.size() - start + 16 + last.size() < length) text += "0x1F,12,101b,";
      text.append(start + length - last.size() - text.size(), ' ');
      text += last;
      text += "\r\n";
    }
  }
  return text;
}

// No line of a text is left to the item path for its length: one longer than its room is declined with
// its end found, and taken in the room of its own length, as the item path writes it.
TEST(LineFastPathTest, TakesATextLineOfAnyLengthInRoomOfItsLength) {
  const ConversionOptions initial;
  const LineFastPath fast(initial, TokenTable::Shared());
  const std::string lines = LongLines();
  for (const std::string_view line : LinesOf(lines)) {
    const std::string text = std::string(line) + "\nnop\n";
    const char* const textEnd = text.data() + text.size();
    std::string out(LineFastPath::TextLineRoom(text.data(), textEnd), '\0');
    TLineShape shape;
    const char* lineEnd = nullptr;
    const char* end = fast.ConvertTextLine(text.data(), textEnd, out.data(), out.data() + out.size(), shape, lineEnd);
    if (line.size() > LineFastPath::kLongestTextLine) {
      EXPECT_EQ(end, nullptr) << line.size();
      ASSERT_EQ(lineEnd, text.data() + line.size()) << line.size();
      out.assign(LineFastPath::TextLineRoom(line.size()), '\0');
      end = fast.ConvertTextLine(text.data(), textEnd, out.data(), out.data() + out.size(), shape, lineEnd);
    }
    ASSERT_NE(end, nullptr) << line.size();
    EXPECT_EQ(lineEnd, text.data() + line.size());
    EXPECT_EQ(std::string_view(out.data(), static_cast<std::size_t>(end - out.data())), ItemPathLine(line, initial))
        << line.size();
  }
}

// The whole conversion, fast path and item path side by side, with the line passes too: lines the fast
// path takes and lines it declines meet in one text, and a dot at a line's end looks at the next line.
TEST(LineFastPathTest, WholeTextsComeOutTheSameByEitherPath) {
  std::vector<std::string> texts = {
      test::GenerateZ80Source(100u << 10, 11),
      test::GenerateZ80Source(100u << 10, 12, test::SourceShape::RealSource),
      "ld a,0rxiv\n.\nequ 5\n  org 1 .\n.org 2\n",
      "\n\n\r\n\rx\r\n",
      "nop",
      "",
      // Lines the fast path leaves to the lexer between lines it finds in the text itself, CR LF and LF.
      "ld a,1\r\nld a,0rxiv\r\n  org 1 .\r\nequ 5\r\nnop ; c\r\n\r\n",
      "x: db 1\n.\ndb 2\n\n\n",
      // Lines about as long as the fast path reads in one go from a text, and longer.
      std::string(4090, 'a') + " ; x\nnop\n" + std::string(5000, ' ') + "ld a,1 ; y\n" + std::string(4100, ';') +
          "\n" + "db \"" + std::string(4500, 's') + "\nnop",
      LongLines(),
      // A string, a comment and a dot at the very end of a text.
      "db 'open",
      "nop ; end",
      "  org 1 .",
      "ld a,1\r\n\r\n",
  };
  std::string edges;
  for (const std::string_view line : EdgeLines()) edges.append(line).append("\n");
  texts.push_back(edges);
  for (const auto& entry : std::filesystem::directory_iterator(FixtureDirectory())) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    texts.push_back(buffer.str());
  }
  for (unsigned bits = 0; bits < 2048; bits += 7) {
    const ConversionOptions options = OptionsFromBits(bits);
    for (const std::string& text : texts) {
      ASSERT_EQ(ConvertText(text, options, LinePath::Fast), ConvertText(text, options, LinePath::ItemsOnly))
          << "options " << bits;
    }
  }
}

// Lines where the dialects part from the classic reading and from each other: local labels, "#" as an
// immediate's mark, digit separators, "&" and "@" before numbers, dots, data words and free text.
std::vector<std::string_view> DialectEdgeLines() {
  return {
      ".loop:  djnz .loop", ".loop djnz .loop", "  jr nz,.loop", ".end: jr .end", "  .next", "1:      jr 1b",
      "  jr 2f", "2: nop", "00101$: jr 00101$", "  ld a,#12", "  ld a,#0x12", "  ld a,#$$FF", "#12",
      "  ld hl,1'000", "  ld de,%1110'0011", "  ld bc,$12_34", "  ld a,&FF", "  ld hl,&0100", "  ld c,@17",
      "  ld a,7%3", "  ld a,7 %11", "  db 0102,09,017", "  db 0x0a,0h1F,0b101,0q17,0d17", "  ld a,0FFh",
      "TITLE Console I/O routines", "  subttl A B C ; d", "lbl: TITLE x", "  .printx /ld a,b/",
      "  .comment *", "  .COMMENT * inline *", "  .text", "  .text \"AB\"", "  byte 1", "  .word 2",
      "  .byte 3 ; x", "_main::", "x: .db 1", "  ld .org", "  jp .end", ".equ 5", "start .org 100h",
      "  .radix 16", "  NAME ('x')", "  .title The Title", "  .sbttl Sub Title",
  };
}

// The fast path against the item path in every dialect, on the edge lines of both kinds and the
// dialects' fixtures.
TEST(LineFastPathTest, TakesWhatTheItemPathWritesInEveryDialect) {
  std::vector<std::string> fixtures;
  for (const auto& entry : std::filesystem::directory_iterator(DECLANK_DIALECT_FIXTURES)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    fixtures.push_back(buffer.str());
  }
  std::vector<std::string_view> lines = EdgeLines();
  for (const std::string_view line : DialectEdgeLines()) lines.push_back(line);
  for (const std::string& fixture : fixtures) {
    for (const std::string_view line : LinesOf(fixture)) lines.push_back(line);
  }
  const std::string generated = test::GenerateZ80Source(20u << 10, 7);
  for (const std::string_view line : LinesOf(generated)) lines.push_back(line);
  for (std::size_t dialect = 1; dialect < kDialectNames.size(); ++dialect) {
    for (unsigned bits = 0; bits < 128; bits += 3) {
      const ConversionOptions options = OptionsFromBits(bits | static_cast<unsigned>(dialect) << fuzz::kDialectShift);
      ASSERT_EQ(options.dialect, static_cast<TDialect>(dialect));
      Tally tally;
      CompareLines(lines, options, tally);
      ASSERT_EQ(tally.mismatches, 0u) << kDialectNames[dialect];
    }
  }
}

// Whole texts in every dialect, with the line passes and blocks of free text between lines.
TEST(LineFastPathTest, WholeTextsComeOutTheSameByEitherPathInEveryDialect) {
  std::string edges;
  for (const std::string_view line : DialectEdgeLines()) edges.append(line).append("\n");
  std::vector<std::string> texts = {
      edges,
      test::GenerateZ80Source(30u << 10, 13),
      "  .comment *\nld a,0FFh\r\n TITLE x\n*\nld a,0FFh\n",
      "  .comment *\nnever closed 0FFh\nld a,b\n",
  };
  for (const auto& entry : std::filesystem::directory_iterator(DECLANK_DIALECT_FIXTURES)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    texts.push_back(buffer.str());
  }
  for (std::size_t dialect = 0; dialect < kDialectNames.size(); ++dialect) {
    for (unsigned bits = 0; bits < 2048; bits += 61) {
      const ConversionOptions options = OptionsFromBits(bits | static_cast<unsigned>(dialect) << fuzz::kDialectShift);
      for (const std::string& text : texts) {
        ASSERT_EQ(ConvertText(text, options, LinePath::Fast), ConvertText(text, options, LinePath::ItemsOnly))
            << kDialectNames[dialect] << " options " << bits << "\n" << text;
      }
    }
  }
}

// With the tidy layout on, the fast path's lines are laid out from the fields it found, the item path's by
// the layout's state machine: whole texts against each other with option sets that include the layout,
// its columns, steps and empty comments drawn from all their bits, in every dialect.
TEST(LineFastPathTest, WholeTextsComeOutTheSameByEitherPathWithTheLayout) {
  std::string edges;
  for (const std::string_view line : EdgeLines()) edges.append(line).append("\n");
  for (const std::string_view line : DialectEdgeLines()) edges.append(line).append("\n");
  const std::vector<std::string> texts = {
      edges,
      test::GenerateZ80Source(12u << 10, 21),
      test::GenerateZ80Source(12u << 10, 22, test::SourceShape::RealSource),
      "  if x\n  macro m\n  nop ; in\n  endm\n  else\nlbl: ld a,b ; c\n  endif\n/* open\n  ld a,b\n*/ x\n",
  };
  constexpr unsigned kTidyBit = 1u << 9;
  const auto dialects = static_cast<unsigned>(kDialectNames.size());
  for (unsigned i = 0; i < 120 * dialects; ++i) {
    const unsigned bits = ((i * 2654435761u) >> 8 & 0xFFFFu) | kTidyBit | (i % dialects) << fuzz::kDialectShift;
    const ConversionOptions options = OptionsFromBits(bits);
    ASSERT_TRUE(options.cbTidyText);
    for (const std::string& text : texts) {
      ASSERT_EQ(ConvertText(text, options, LinePath::Fast), ConvertText(text, options, LinePath::ItemsOnly))
          << DialectName(options.dialect) << " options " << bits;
    }
  }
}

// The output handed to a sink in pieces, as the command line writes it: the run of laid-out lines stops
// where the working room runs short, and goes on after the piece has gone out. Short lines the layout
// pads to several times their size and real-shaped source, each of a few pieces, come out as the item
// path writes them.
TEST(LineFastPathTest, TextsHandedToASinkInPiecesComeOutTheSameByEitherPathWithTheLayout) {
  struct Collected : TextSink {
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
  };
  std::string shortLines;
  for (int i = 0; shortLines.size() < 2 * kSinkPiece / 3; ++i) {
    shortLines += i % 7 == 0 ? "  if x\n" : i % 7 == 6 ? "  endif\n" : "x:\n nop\n ld a,1 ;c\n;\n";
  }
  const std::vector<std::string> texts = {
      shortLines,
      test::GenerateZ80Source(5u << 19, 23, test::SourceShape::RealSource),
  };
  constexpr unsigned kTidyBit = 1u << 9;
  constexpr unsigned kTabOperandsBit = 1u << 10;
  for (const unsigned bits : {kTidyBit, kTidyBit | kTabOperandsBit | 0x5Au | 3u << 12 | 1u << 14}) {
    const ConversionOptions options = OptionsFromBits(bits);
    ASSERT_TRUE(options.cbTidyText);
    for (const std::string& text : texts) {
      TextBuffer buffer;
      Collected sink;
      ConvertTextTo(text, options, LinePath::Fast, LineSelection(), buffer, sink);
      EXPECT_TRUE(sink.text == ConvertText(text, options, LinePath::ItemsOnly)) << "options " << bits;
    }
  }
}

}  // namespace
}  // namespace declank
