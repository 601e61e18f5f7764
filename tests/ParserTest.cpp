/*
 * Pins down the items the lexer yields for given source lines: their kind, their exact text and,
 * for numbers, their value. A lexer is built over a line source, reset once, and then advanced
 * item by item, with the current item read from its public members after each step. Table-driven
 * tests cover the general stream and the number notations, and two tests cover saving a position
 * and returning to it after a look-ahead. Because each item's text is checked, the tables also fix
 * where one item stops and the next begins.
 */
#include "lexer/Parser.h"

#include <gtest/gtest.h>

#include <vector>

namespace declank {
namespace {

// An item reduced to what the stream tests compare. The defaulted equality covers both members, so
// an item of the right kind with the wrong text still fails.
struct Lexed {
  TItem kind;
  std::string text;
  bool operator==(const Lexed&) const = default;
};

// GoogleTest prints mismatching values through this operator, which it finds because it sits in
// the namespace of the type. The kind appears as its number.
std::ostream& operator<<(std::ostream& out, const Lexed& item) {
  return out << "{" << int(item.kind) << ", \"" << item.text << "\"}";
}

// Every item after ResetLexer, up to and including the first I_Null.
std::vector<Lexed> Lex(const std::vector<std::string_view>& lines, const scan::Reading& reading = {}) {
  const ViewLineSource source(lines);
  Lexer lexer(source, TokenTable::Shared(), reading);
  lexer.ResetLexer();
  std::vector<Lexed> items;
  do {
    // The text is copied because the next step replaces the lexer's current item. The limit of
    // 1000 items turns a stream that never ends into a failed comparison instead of a hang.
    lexer.NextItem();
    items.push_back({lexer.Item, std::string(lexer.ITxt)});
  } while (lexer.Item != I_Null && items.size() < 1000);
  return items;
}

// The end of the last line is I_Null rather than I_EOL, though both carry "\r" as their text, so
// the kind is what tells them apart.
const Lexed kEnd{I_Null, "\r"};
const Lexed kEol{I_EOL, "\r"};
const Lexed kSpace{I_WhiteSpace, " "};

// Right after the reset no item of the first line has been read yet: the current item is the line
// end in front of it, and Line is already 1. With no lines at all that item is I_Null, and further
// steps stay on it.
TEST(ResetLexer, MakesTheFirstLineEndCurrent) {
  const std::vector<std::string_view> none;
  const ViewLineSource empty(none);
  Lexer lexer(empty, TokenTable::Shared());
  lexer.ResetLexer();
  EXPECT_EQ(lexer.Item, I_Null);
  lexer.NextItem();
  EXPECT_EQ(lexer.Item, I_Null);
  EXPECT_EQ(lexer.ITxt, "\r");

  const std::vector<std::string_view> two = {"nop", "ret"};
  const ViewLineSource source(two);
  Lexer second(source, TokenTable::Shared());
  second.ResetLexer();
  EXPECT_EQ(second.Item, I_EOL);
  EXPECT_EQ(second.Line, 1);
}

// One row of the stream table; the name is printed on failure, since the input may hold control
// bytes or nothing.
struct StreamCase {
  const char* name;
  std::vector<std::string_view> lines;
  std::vector<Lexed> items;
};

TEST(NextItem, YieldsTheItemStreamOfEachInput) {
  // Two-character operators are taken greedily from the left, so "<<=" gives "<<" and "=", and
  // ":::" gives "::" and ":". An empty line inside the text gives a line end of its own, but an
  // empty last line adds nothing: "nop" followed by "" reads the same as "nop" alone. The row with
  // a NUL passes explicit lengths, because a string built from a bare literal would stop at that
  // byte.
  const StreamCase cases[] = {
      {"no line", {}, {kEnd}},
      {"one empty line", {""}, {kEnd}},
      {"one keyword", {"nop"}, {{I_TokenN, "nop"}, kEnd}},
      {"empty line inside", {"x", "", "y"}, {{I_Ident, "x"}, kEol, kEol, {I_Ident, "y"}, kEnd}},
      {"empty last line", {"nop", ""}, {{I_TokenN, "nop"}, kEnd}},
      {"each blank is an item", {"ld  a"}, {{I_TokenN, "ld"}, kSpace, kSpace, {I_TokenN, "a"}, kEnd}},
      {"a tab is one space", {"\tx"}, {kSpace, {I_Ident, "x"}, kEnd}},
      {"doubled quote stays", {"\"a\"\"b\""}, {{I_String, "\"a\"\"b\""}, kEnd}},
      {"open string runs to the line's end", {"\"abc"}, {{I_String, "\"abc"}, kEnd}},
      {"apostrophe string after keyword", {"cp'a'"}, {{I_TokenN, "cp"}, {I_String, "'a'"}, kEnd}},
      {"doubled apostrophe", {"'That''s'"}, {{I_String, "'That''s'"}, kEnd}},
      {"comment", {"; x"}, {{I_Comment, "; x"}, kEnd}},
      {"lone semicolon", {";"}, {{I_Comment, ";"}, kEnd}},
      {"slash at line end", {"/"}, {{I_Char, "/"}, kEnd}},
      {"block comment start", {"/*x"}, {{I_Char, "/*"}, {I_Ident, "x"}, kEnd}},
      {"alternate af", {"af'"}, {{I_TokenN, "af'"}, kEnd}},
      {"upper alternate af", {"AF',"}, {{I_TokenN, "AF'"}, {I_Char, ","}, kEnd}},
      {"mixed-case af is a word", {"Af'x"}, {{I_Ident, "Af"}, {I_String, "'x"}, kEnd}},
      {"words hold $ and %", {"a$b%c _x1"}, {{I_Ident, "a$b%c"}, kSpace, {I_Ident, "_x1"}, kEnd}},
      {"two-character operators", {"<<="}, {{I_Char, "<<"}, {I_Char, "="}, kEnd}},
      {"triple colon", {":::"}, {{I_Char, "::"}, {I_Char, ":"}, kEnd}},
      {"slash equals", {"/="}, {{I_Char, "/"}, {I_Char, "="}, kEnd}},
      {"all pairs", {"<=<>>=&&>>*/!=..==:=||"},
       {{I_Char, "<="}, {I_Char, "<>"}, {I_Char, ">="}, {I_Char, "&&"}, {I_Char, ">>"}, {I_Char, "*/"},
        {I_Char, "!="}, {I_Char, ".."}, {I_Char, "=="}, {I_Char, ":="}, {I_Char, "||"}, kEnd}},
      {"punctuation and backslash", {"),\\("}, {{I_Char, ")"}, {I_Char, ","}, {I_Char, "\\"}, {I_Char, "("}, kEnd}},
      {"non-ASCII characters", {"\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80"},
       {{I_Char, "\xC3\xA9"}, {I_Char, "\xE2\x94\x80"}, {I_Char, "\xF0\x9F\x98\x80"}, kEnd}},
      {"stray bytes are items of their own", {"\x80\xFF"}, {{I_Char, "\x80"}, {I_Char, "\xFF"}, kEnd}},
      {"NUL and control bytes", {std::string_view("x\0\x01", 3)},
       {{I_Ident, "x"}, {I_Char, std::string("\0", 1)}, {I_Char, "\x01"}, kEnd}},
      // "//" starts a comment that is kept, not dropped.
      {"line comment", {"nop // x", "ret"}, {{I_TokenN, "nop"}, kSpace, {I_Comment, "// x"}, kEol, {I_TokenN, "ret"}, kEnd}},
      // A backslash keeps the next character inside a double-quoted string.
      {"escaped quote", {R"(db "\"TO\" CP",1)"},
       {{I_TokenN, "db"}, kSpace, {I_String, R"("\"TO\" CP")"}, {I_Char, ","}, {I_Integer, "1"}, kEnd}},
      {"escaped backslash", {R"("a\\" y)"}, {{I_String, R"("a\\")"}, kSpace, {I_Ident, "y"}, kEnd}},
      {"backslash in apostrophes is plain", {R"('\' x)"}, {{I_String, R"('\')"}, kSpace, {I_Ident, "x"}, kEnd}},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(Lex(testCase.lines), testCase.items) << testCase.name;
  }
}

// The position is saved on the ".", and the look-ahead then crosses into the second line.
// Restoring has to bring back the line as well as the item, or the steps after it would go on from
// "org".
TEST(RestoreLexPos, TakesBackALookAheadAcrossALineEnd) {
  const std::vector<std::string_view> lines = {"a .", "org"};
  const ViewLineSource source(lines);
  Lexer lexer(source, TokenTable::Shared());
  lexer.ResetLexer();
  lexer.NextItem();  // a
  lexer.NextItem();  // space
  lexer.NextItem();  // .
  TLexPos saved;
  lexer.SaveLexPos(saved);
  lexer.NextItem();
  ASSERT_EQ(lexer.Item, I_EOL);
  lexer.NextItem();
  // A fatal check, because the restore below would prove little if the look-ahead had not reached
  // the second line.
  ASSERT_EQ(lexer.ITokVal, tORG);
  lexer.RestoreLexPos(saved);
  EXPECT_EQ(lexer.ITxt, ".");
  lexer.NextItem();
  EXPECT_EQ(lexer.Item, I_EOL);
  // While a line end is current, Line already counts the line that follows it, just as it is 1
  // directly after a reset.
  EXPECT_EQ(lexer.Line, 2);
  lexer.NextItem();
  EXPECT_EQ(lexer.ITxt, "org");
}

// The number's text is upper-cased, so "0FFH" is not a slice of the source line "0ffh 12". The
// saved position must still yield it, along with the value, after "12" has become the current
// item.
TEST(RestoreLexPos, KeepsABuiltTextOfItsOwn) {
  const std::vector<std::string_view> lines = {"0ffh 12"};
  const ViewLineSource source(lines);
  Lexer lexer(source, TokenTable::Shared());
  lexer.ResetLexer();
  lexer.NextItem();
  TLexPos saved;
  lexer.SaveLexPos(saved);
  lexer.NextItem();
  lexer.NextItem();
  ASSERT_EQ(lexer.ITxt, "12");
  lexer.RestoreLexPos(saved);
  EXPECT_EQ(lexer.Item, I_HorribleHex);
  EXPECT_EQ(lexer.ITxt, "0FFH");
  EXPECT_EQ(lexer.INumVal, 255);
}

// One notation with the item expected for it. The value is left unchecked where the kind is
// I_Unknown, so the zeros in those rows carry no meaning.
struct NumberCase {
  std::string_view input;
  TItem kind;
  std::string_view text;
  std::int32_t value;
  std::string_view next;  // text of the item that follows ("\r" at the line end)
};

TEST(NumericScanner, GivesTheKindTextAndValueOfEachNotation) {
  // A scan takes the digits that fit the notation and leaves the rest: "#define" gives "#DEF",
  // 13*256 + 14*16 + 15 = 3567, then "ine". A final "h" wins over a "b" before it, so "1bh" is 16
  // + 11 = 27. Blanks between and after "%" digits are swallowed, but "% 2" has no digit and
  // leaves its blank as the next item. Two dots end a number, so "1..5" starts with the integer 1.
  // Values keep 32 bits: 4294967296 becomes 0 and $FFFFFFFF becomes -1.
  const NumberCase cases[] = {
      {"$ff", I_Integer, "$FF", 255, "\r"},
      {"#1f", I_Integer, "#1F", 31, "\r"},
      {"#define", I_Integer, "#DEF", 3567, "ine"},
      {"%1010", I_Integer, "%1010", 10, "\r"},
      {"%1 0 1", I_Integer, "%101", 5, "\r"},
      {"%1  \t 1", I_Integer, "%11", 3, "\r"},
      {"%01 , x", I_Integer, "%01", 1, ","},
      {"% 2", I_Char, "%", 0, " "},
      {"%2", I_Char, "%", 0, "2"},
      {"%\t1", I_Char, "%", 0, " "},
      {"$", I_Char, "$", 0, "\r"},
      {"$g", I_Char, "$", 0, "g"},
      {"#", I_Unknown, "#", 0, "\r"},
      {"0x1f", I_HorribleHex, "0x1F", 31, "\r"},
      {"0X1F", I_HorribleHex, "0x1F", 31, "\r"},
      {"0xg", I_Integer, "0", 0, "xg"},
      {"0x", I_Integer, "0", 0, "x"},
      {"0rxiv", I_Integer, "XIV", 14, "\r"},
      {"0RMCMXCIV", I_Integer, "MCMXCIV", 1994, "\r"},
      {"0rz", I_Integer, "0", 0, "rz"},
      {"0ffh", I_HorribleHex, "0FFH", 255, "\r"},
      {"12h", I_HorribleHex, "12H", 18, "\r"},
      {"2hello", I_HorribleHex, "2H", 2, "ello"},
      {"17q", I_Octal, "17Q", 15, "\r"},
      {"17o", I_Octal, "17O", 15, "\r"},
      {"19q", I_Unknown, "19Q", 0, "\r"},
      {"101b", I_HorribleBin, "101B", 5, "\r"},
      {"0b", I_HorribleBin, "0B", 0, "\r"},
      {"12b", I_Unknown, "12B", 0, "\r"},
      {"1bh", I_HorribleHex, "1BH", 27, "\r"},
      {"017", I_Octal, "017", 15, "\r"},
      {"00", I_Octal, "00", 0, "\r"},
      {"09", I_Unknown, "09", 0, "\r"},
      {"0", I_Integer, "0", 0, "\r"},
      {"0b101", I_Unknown, "0B101", 0, "\r"},
      {"123", I_Integer, "123", 123, "\r"},
      {"12ab", I_Unknown, "12AB", 0, "\r"},
      {"1e5", I_Unknown, "1E5", 0, "\r"},
      {"1.5", I_Float, "1.5", 1, "\r"},
      {"0.5", I_Float, "0.5", 0, "\r"},
      {"1.", I_Float, "1.", 1, "\r"},
      {"1..5", I_Integer, "1", 1, ".."},
      {"01.5", I_Octal, "01", 1, "."},
      {"4294967296", I_Integer, "4294967296", 0, "\r"},
      {"$FFFFFFFF", I_Integer, "$FFFFFFFF", -1, "\r"},
      {"2147483647", I_Integer, "2147483647", 0x7FFFFFFF, "\r"},
      {"$7FFFFFFF", I_Integer, "$7FFFFFFF", 0x7FFFFFFF, "\r"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string_view> lines = {c.input};
    const ViewLineSource source(lines);
    Lexer lexer(source, TokenTable::Shared());
    lexer.ResetLexer();
    lexer.NextItem();
    EXPECT_EQ(lexer.Item, c.kind) << c.input;
    EXPECT_EQ(lexer.ITxt, c.text) << c.input;
    if (c.kind != I_Unknown) {
      EXPECT_EQ(lexer.INumVal, c.value) << c.input;
    }
    // The item after the number shows how far the scan went, which its own text cannot tell when
    // blanks were dropped.
    lexer.NextItem();
    EXPECT_EQ(lexer.ITxt, c.next) << c.input;
  }
}

// INumVal wraps at 32 bits, so INumWide is what separates 4294967296 from 0. It depends on the
// value and not on the digit count: "0x000000001" has nine digits and is not wide. In octal the
// limit is 40000000000Q, which is 4 * 8^10 = 2^32.
TEST(NumericScanner, MarksDigitsThatDenoteTwoToTheThirtyTwoOrMore) {
  const std::pair<std::string_view, bool> cases[] = {
      {"4294967295", false}, {"4294967296", true}, {"$FFFFFFFF", false}, {"$100000000", true},
      {"0FFFFFFFFH", false}, {"1FFFFFFFFH", true}, {"0x000000001", false}, {"37777777777Q", false},
      {"40000000000Q", true}, {"%11111111111111111111111111111111", false},
      {"%111111111111111111111111111111111", true},
  };
  for (const auto& [input, wide] : cases) {
    const std::vector<std::string_view> lines = {input};
    const ViewLineSource source(lines);
    Lexer lexer(source, TokenTable::Shared());
    lexer.ResetLexer();
    lexer.NextItem();
    EXPECT_EQ(lexer.INumWide, wide) << input;
  }
}

// Where apostrophes separate digit groups, the groups are the item's text, however many there are.
TEST(NumericScanner, TakesDigitGroupsIntoTheItemText) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1'000", "1'000"},
      {"%1110'0011", "%1110'0011"},
      {"1'000'000'000'000'000'000'000", "1'000'000'000'000'000'000'000"},
      {"0x0ff'ab'cd'ef'01'23'45'67'89", "0x0FF'AB'CD'EF'01'23'45'67'89"},
  };
  scan::Reading reading;
  // With this reading an apostrophe between digits belongs to the number instead of opening a
  // string.
  reading.digitSeparators = true;
  for (const auto& [input, text] : cases) {
    const std::vector<std::string_view> lines = {input};
    const ViewLineSource source(lines);
    Lexer lexer(source, TokenTable::Shared(), reading);
    lexer.ResetLexer();
    lexer.NextItem();
    // A number with groups comes out as I_Unknown, with its apostrophes kept and its hex digits
    // upper-cased. The item after it must be I_Null, which proves that no group was left over.
    EXPECT_EQ(lexer.Item, I_Unknown) << input;
    EXPECT_EQ(lexer.ITxt, text) << input;
    lexer.NextItem();
    EXPECT_EQ(lexer.Item, I_Null) << input;
  }
  // A group follows a digit; after the blanks a "%" number takes in (the number written again without
  // them would take the string in on the next run) or after a lone "#" or "$", the apostrophe opens a
  // string, as the line passes read it too.
  EXPECT_EQ(Lex({"%0 'b 1b'"}, reading), (std::vector<Lexed>{{I_Integer, "%0"}, {I_String, "'b 1b'"}, kEnd}));
  EXPECT_EQ(Lex({"#'5x'"}, reading), (std::vector<Lexed>{{I_Unknown, "#"}, {I_String, "'5x'"}, kEnd}));
  EXPECT_EQ(Lex({"$'5x'"}, reading), (std::vector<Lexed>{{I_Char, "$"}, {I_String, "'5x'"}, kEnd}));
}

// Read across the line end, these two lines would make the hex number 12H. The digits stay a
// decimal integer, and "h" is a separate word on the next line.
TEST(NumericScanner, ANumberEndsWithItsLine) {
  EXPECT_EQ(Lex({"12", "h"}), (std::vector<Lexed>{{I_Integer, "12"}, kEol, {I_TokenN, "h"}, kEnd}));
}

TEST(RomanToInt, ComparesEachLetterWithItsRightNeighbour) {
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"IIX", 10}, {"IM", 999}, {"IIII", 4}, {"MCMXCIV", 1994}, {"", 0}, {"xiv", 14},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(RomanToInt(text), value) << text;
}

}  // namespace
}  // namespace declank
