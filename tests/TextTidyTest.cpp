#include "conversion/TextTidy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Generator.h"
#include "conversion/Conversion.h"

namespace declank {
namespace {

// A field of an expected line: its text starts at its column.
struct Field {
  std::size_t Column;
  std::string_view Text;
};

// An ASCII line made of fields, blanks before each up to its column. A field that would start behind the
// end of the one before is a mistake in the test itself.
std::string Layout(std::initializer_list<Field> fields) {
  std::string line;
  for (const auto& [column, text] : fields) {
    if (line.size() > column) ADD_FAILURE() << "field \"" << text << "\" cannot start at column " << column;
    line.resize(std::max(line.size(), column), ' ');
    line += text;
  }
  return line;
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

ConversionOptions LayoutOptions(bool tabOperands) {
  ConversionOptions options;
  options.cbTabOperands = tabOperands;
  return options;
}

std::string TidyOne(std::string_view line, bool tabOperands = false) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(tabOperands));
  return std::string(tidy.TidyLine(line));
}

struct LineCase {
  std::string_view Input;
  std::string Expected;
};

void ExpectTidyLines(bool tabOperands, const std::vector<LineCase>& cases) {
  for (const auto& [input, expected] : cases) EXPECT_EQ(TidyOne(input, tabOperands), expected) << '"' << input << '"';
}

// Lines laid out one after the other in one run, as a conversion does.
void ExpectRun(Tidy& tidy, const std::vector<LineCase>& lines) {
  for (const auto& [input, expected] : lines) EXPECT_EQ(tidy.TidyLine(input), expected) << '"' << input << '"';
}

TEST(TidyLine, LaysOutFieldsInTheirColumns) {
  ExpectTidyLines(false, {
      {"        ld a,b", Layout({{24, "ld a,b"}, {56, ";"}})},
      {"        ld   a, b   ; load", Layout({{24, "ld a, b"}, {56, "; load"}})},
      {"Start org $1234 %11011001 $42 42 ; .org 01234h 011011001b 0102 42",
       Layout({{0, "Start"}, {24, "org $1234 %11011001 $42 42"}, {56, "; .org 01234h 011011001b 0102 42"}})},
      {"Bert:equ 0  ; Non-dangling label   (Strip colons)",
       Layout({{0, "Bert:"}, {24, "equ 0"}, {56, "; Non-dangling label   (Strip colons)"}})},
      {"Fred        ; Dangling label       (Strip colons)",
       Layout({{0, "Fred"}, {24, "; Dangling label       (Strip colons)"}})},
      {"Fred:", "Fred:"},
      {"Fred", "Fred"},
      {"        db 'a ; b',1", Layout({{24, "db 'a ; b',1"}, {56, ";"}})},
      {"end */ ld a,b", Layout({{0, "end"}, {24, "*/ ld a,b"}, {56, ";"}})},
  });
}

TEST(TidyLine, LaysOutBlankAndCommentLines) {
  ExpectTidyLines(false, {
      {"", ""},
      {"      ", ""},
      {"; comment", "; comment"},
      {";comment", "; comment"},
      {";", ";"},
      {"        ; eight", "        ; eight"},
      {"         ; nine", Layout({{24, "; nine"}})},
      {"    ; four", Layout({{24, "; four"}})},
      {"Label ;note", Layout({{0, "Label"}, {24, "; note"}})},
      {"Label: ; note", Layout({{0, "Label:"}, {24, "; note"}})},
  });
}

// Each of these fails when the layout pads or separates toward a field that never comes: a trim of the
// line's end would then change the output, and the layout would add the blanks again.
TEST(TidyLine, WritesNoBlanksAtTheLineEnd) {
  ExpectTidyLines(false, {
      {"Fred:", "Fred:"},
      {"Fred ", "Fred"},
      {"Fred:   ", "Fred:"},
      {"        x", Layout({{24, "x"}})},
      {"        x   ", Layout({{24, "x"}})},
      {"        ld a,b   ", Layout({{24, "ld a,b"}, {56, ";"}})},
      {"; note  ", "; note  "},
      {"        ld a ;  ", Layout({{24, "ld a"}, {56, ";  "}})},
      {"        db 'open  ", Layout({{24, "db 'open  "}})},
  });
  ExpectTidyLines(true, {
      {"        nop ", Layout({{24, "nop"}, {56, ";"}})},
      {"Lbl: ret  ", Layout({{0, "Lbl:"}, {24, "ret"}, {56, ";"}})},
  });
}

// Each of these fails when a label ends at its first colon: the second becomes a code field of its own.
TEST(TidyLine, ALabelKeepsAllItsColons) {
  ExpectTidyLines(false, {
      {"_sum::", "_sum::"},
      {"_sum::  ; global", Layout({{0, "_sum::"}, {24, "; global"}})},
      {"_sum:: ld a,1", Layout({{0, "_sum::"}, {24, "ld a,1"}, {56, ";"}})},
      {"x:::ret", Layout({{0, "x:::"}, {24, "ret"}, {56, ";"}})},
  });
}

TEST(TidyLine, KeepsStringsAndTabsInTheCodeField) {
  ExpectTidyLines(false, {
      {"        db 'it''s ; x'", Layout({{24, "db 'it''s ; x'"}, {56, ";"}})},
      {"        db \"a  b\" ;c", Layout({{24, "db \"a  b\""}, {56, "; c"}})},
      {"        ld\ta,b", Layout({{24, "ld\ta,b"}, {56, ";"}})},
      {"        ld \t a,b", Layout({{24, "ld a,b"}, {56, ";"}})},
  });
}

TEST(TidyLine, LongFieldsPushTheNextFieldBehindThem) {
  const std::string code32 = "defm 'abcdefghijklmnopqrstuvwxy'";
  const std::string code33 = "defm 'abcdefghijklmnopqrstuvwxyz'";
  ExpectTidyLines(false, {
      {"AVeryLongLabelNameThatIsLong: ld a,b", Layout({{0, "AVeryLongLabelNameThatIsLong:ld a,b"}, {56, ";"}})},
      {"AVeryLongLabelNameThatIsLong ld a,b", Layout({{0, "AVeryLongLabelNameThatIsLong ld a,b"}, {56, ";"}})},
      // Glued to the label, a leading colon of the code would join the label's colons on the next run.
      {"AVeryLongLabelNameThatIsLong:  :  ld", Layout({{0, "AVeryLongLabelNameThatIsLong: : ld"}, {56, ";"}})},
      {"abcdefghijklmnopqrstuvw: ld a,b", Layout({{0, "abcdefghijklmnopqrstuvw:"}, {24, "ld a,b"}, {56, ";"}})},
      {"abcdefghijklmnopqrstuv: ld a,b", Layout({{0, "abcdefghijklmnopqrstuv:"}, {24, "ld a,b"}, {56, ";"}})},
      {"abcdefghijklmnopqrstuvw ld a,b", Layout({{0, "abcdefghijklmnopqrstuvw"}, {24, "ld a,b"}, {56, ";"}})},
      {"        " + code32, Layout({{24, code32}, {56, ";"}})},
      {"        " + code33, Layout({{24, code33 + ";"}})},
      {"        " + code33 + " ; c", Layout({{24, code33 + " ; c"}})},
  });
}

TEST(TidyLine, TabOperandsStartTheOperandsEightColumnsIn) {
  ExpectTidyLines(true, {
      {"        ld a,b", Layout({{24, "ld"}, {32, "a,b"}, {56, ";"}})},
      {"        ld   a, b ; load", Layout({{24, "ld"}, {32, "a, b"}, {56, "; load"}})},
      {"        nop", Layout({{24, "nop"}, {56, ";"}})},
      {"        ret ; done", Layout({{24, "ret"}, {56, "; done"}})},
      {"Start org $1234", Layout({{0, "Start"}, {24, "org"}, {32, "$1234"}, {56, ";"}})},
      {"        if x", Layout({{8, "if"}, {16, "x"}, {56, ";"}})},
  });
}

struct WordCase {
  std::string_view Input;
  std::string Expected;
  std::int32_t IfLevel;
  std::int32_t MacroLevel;
};

TEST(TidyLine, FindsTheKeywordAfterTheLabel) {
  const std::vector<WordCase> cases = {
      {"        if x", Layout({{8, "if x"}, {56, ";"}}), 1, 0},
      {"        If x", Layout({{8, "If x"}, {56, ";"}}), 1, 0},
      {"        iF x", Layout({{8, "iF x"}, {56, ";"}}), 1, 0},
      {"        IF x", Layout({{8, "IF x"}, {56, ";"}}), 1, 0},
      {"Label if x", Layout({{0, "Label"}, {8, "if x"}, {56, ";"}}), 1, 0},
      {"if cond", Layout({{0, "if"}, {24, "cond"}, {56, ";"}}), 0, 0},
      {"lbl: if x", Layout({{0, "lbl:"}, {24, "if x"}, {56, ";"}}), 0, 0},
      // A byte above 0x7F is no word character, even one whose low seven bits are a digit's.
      {"x\xb0 if y", "x\xb0 " + Blanks(21) + "if y" + Blanks(28) + ";", 0, 0},
      {"loop: djnz loop", Layout({{0, "loop:"}, {24, "djnz loop"}, {56, ";"}}), 0, 0},
      {"        .if x", Layout({{24, ".if x"}, {56, ";"}}), 0, 0},
      {"        ifdef x", Layout({{24, "ifdef x"}, {56, ";"}}), 0, 0},
      {"        endif2", Layout({{6, "endif2"}, {56, ";"}}), -1, 0},
      {"        else", Layout({{6, "else"}, {56, ";"}}), 0, 0},
      {"        struct point", Layout({{8, "struct point"}, {56, ";"}}), 0, 0},
      {"        SEND", Layout({{8, "SEND"}, {56, ";"}}), 0, 0},
      {"        repeat", Layout({{24, "repeat"}, {56, ";"}}), 0, 1},
      {"        wend", Layout({{24, "wend"}, {56, ";"}}), 0, -1},
  };
  for (const auto& [input, expected, ifLevel, macroLevel] : cases) {
    Tidy tidy;
    tidy.ResetTidy(LayoutOptions(false));
    EXPECT_EQ(tidy.TidyLine(input), expected) << '"' << input << '"';
    EXPECT_EQ(tidy.IfLevel, ifLevel) << '"' << input << '"';
    EXPECT_EQ(tidy.MacroLevel, macroLevel) << '"' << input << '"';
  }
}

TEST(TidyRun, NestsConditionalsSwitchesMacrosAndStructs) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(false));
  ExpectRun(tidy, {
      {"        if x", Layout({{8, "if x"}, {56, ";"}})},
      {"        ld a,1", Layout({{24, "ld a,1"}, {56, ";"}})},
      {"        if y", Layout({{10, "if y"}, {56, ";"}})},
      {"        ld a,2", Layout({{24, "ld a,2"}, {56, ";"}})},
      {"        else", Layout({{10, "else"}, {56, ";"}})},
      {"        ld a,3", Layout({{24, "ld a,3"}, {56, ";"}})},
      {"        endif", Layout({{10, "endif"}, {56, ";"}})},
      {"        endif", Layout({{8, "endif"}, {56, ";"}})},
      {"        switch a", Layout({{8, "switch a"}, {56, ";"}})},
      {"        case 1", Layout({{10, "case 1"}, {56, ";"}})},
      {"        ld a,4", Layout({{24, "ld a,4"}, {56, ";"}})},
      {"        endcase", Layout({{12, "endcase"}, {56, ";"}})},
      {"        default", Layout({{10, "default"}, {56, ";"}})},
      {"        ld a,5", Layout({{24, "ld a,5"}, {56, ";"}})},
      {"        endswitch", Layout({{10, "endswitch"}, {56, ";"}})},
      {"        ld a,6", Layout({{24, "ld a,6"}, {56, ";"}})},
      {"m1 macro", Layout({{0, "m1"}, {24, "macro"}, {56, ";"}})},
      {"        ld a,7", Layout({{26, "ld a,7"}, {56, ";"}})},
      {"        if z", Layout({{8, "if z"}, {56, ";"}})},
      {"    ; body", Layout({{26, "; body"}})},
      {"        endif", Layout({{8, "endif"}, {56, ";"}})},
      {"        mend", Layout({{26, "mend"}, {56, ";"}})},
      {"        ld a,8", Layout({{24, "ld a,8"}, {56, ";"}})},
      {"        struct point", Layout({{8, "struct point"}, {56, ";"}})},
      {"x       ds 1", Layout({{0, "x"}, {24, "ds 1"}, {56, ";"}})},
      {"        send", Layout({{8, "send"}, {56, ";"}})},
  });
  EXPECT_EQ(tidy.IfLevel, 0);
  EXPECT_EQ(tidy.MacroLevel, 0);
}

// Every spelling of a block keyword opens or closes its block, so the code column comes back.
TEST(TidyRun, ClosesBlocksInEverySpelling) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(false));
  ExpectRun(tidy, {
      {"m1 macro", Layout({{0, "m1"}, {24, "macro"}, {56, ";"}})},
      {"        endm", Layout({{26, "endm"}, {56, ";"}})},
      {"m2 MACRO", Layout({{0, "m2"}, {24, "MACRO"}, {56, ";"}})},
      {"        ENDMACRO", Layout({{26, "ENDMACRO"}, {56, ";"}})},
      {"        dup 4", Layout({{24, "dup 4"}, {56, ";"}})},
      {"        nop", Layout({{26, "nop"}, {56, ";"}})},
      {"        edup", Layout({{26, "edup"}, {56, ";"}})},
      {"        loop 2", Layout({{24, "loop 2"}, {56, ";"}})},
      {"        endl", Layout({{26, "endl"}, {56, ";"}})},
      {"        while x", Layout({{24, "while x"}, {56, ";"}})},
      {"        endw", Layout({{26, "endw"}, {56, ";"}})},
      {"        ld a,1", Layout({{24, "ld a,1"}, {56, ";"}})},
  });
  EXPECT_EQ(tidy.MacroLevel, 0);
}

TEST(TidyRun, LeavesBlockCommentsAlone) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(false));
  ExpectRun(tidy, {
      {"/* start", "/* start"},
      {"Label ld a,b", "Label ld a,b"},
      {"        if x", "        if x"},
      {"        macro", "        macro"},
      {"end */ ld a,b", Layout({{0, "end"}, {24, "*/ ld a,b"}, {56, ";"}})},
      {"        ld a,b", Layout({{24, "ld a,b"}, {56, ";"}})},
      {"x /* y */ z", Layout({{0, "x"}, {24, "/* y */ z"}, {56, ";"}})},
      {"x */ y /* z", Layout({{0, "x"}, {24, "*/ y /* z"}, {56, ";"}})},
      {"        db '/*'", "        db '/*'"},
  });
  EXPECT_TRUE(tidy.InBlockComment);
  EXPECT_EQ(tidy.IfLevel, 0);
  EXPECT_EQ(tidy.MacroLevel, 0);
}

// Fails when "/*/" also closes the block it opens: laid out, the line would open a block on the next run.
TEST(TidyRun, TheStarOfAnOpeningMarkClosesNothing) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(false));
  ExpectRun(tidy, {
      {" /*// x", " /*// x"},
      {"        ld a,b", "        ld a,b"},
      {"*/*", "*/*"},
      {"        ld a,b", Layout({{24, "ld a,b"}, {56, ";"}})},
  });
}

// A comment comes out whole whatever its length, across the blocks it is copied in: after code, on a
// line of its own, and with or without its blank after the ";". Laid out from the conversion's input and
// by TidyLine alike.
TEST(TidyLine, CopiesACommentOfEveryLengthWhole) {
  for (std::size_t length = 0; length < 150; ++length) {
    std::string text(length, 'c');
    for (std::size_t i = 0; i < length; i += 7) text[i] = ' ';  // blanks inside it stay as they are
    const std::string comment = "; x" + text;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" nop " + comment, Layout({{24, "nop"}, {56, comment}})},
        {comment, comment},
        {" nop ;x" + text, Layout({{24, "nop"}, {56, comment}})},
    };
    for (const auto& [line, expected] : cases) {
      EXPECT_EQ(TidyOne(line), expected) << '"' << line << '"';
      Tidy written;
      written.ResetTidy(LayoutOptions(false));
      std::string out(written.TidyRoom(line.size()), '\0');
      std::memcpy(written.InputRoom(line.size()), line.data(), line.size());
      const char* const end = written.TidyWrittenInto(line.size(), line.find(';'), out.data());
      EXPECT_EQ(std::string_view(out.data(), static_cast<std::size_t>(end - out.data())), expected)
          << '"' << line << '"';
    }
  }
}

// The marks of a block comment count wherever they stand in a line: at each edge of the blocks that its
// bytes are read in, a mark's two bytes on either side of one, and the line's last bytes. Laid out from
// the conversion's input and by TidyLine alike.
TEST(TidyRun, FindsBlockCommentMarksAtEveryOffset) {
  struct MarkCase {
    std::string_view Mark;
    bool Opens;
  };
  const std::vector<MarkCase> marks = {{"/*", true}, {"/*/", true}, {"*/", false}, {"*//", false}};
  for (const auto& [mark, opens] : marks) {
    for (std::size_t offset = 2; offset < 90; ++offset) {
      for (const std::size_t after : {0, 1, 16}) {
        const std::string line = "; " + std::string(offset - 2, '-') + std::string(mark) + std::string(after, '-');
        Tidy byLine;
        byLine.ResetTidy(LayoutOptions(false));
        byLine.InBlockComment = !opens;
        byLine.TidyLine(line);
        EXPECT_EQ(byLine.InBlockComment, opens) << '"' << line << '"';
        Tidy written;
        written.ResetTidy(LayoutOptions(false));
        written.InBlockComment = !opens;
        std::string out(written.TidyRoom(line.size()), '\0');
        std::memcpy(written.InputRoom(line.size()), line.data(), line.size());
        written.TidyWrittenInto(line.size(), 0, out.data());
        EXPECT_EQ(written.InBlockComment, opens) << '"' << line << '"';
      }
    }
  }
}

// Laid out where it lies, each line comes out as TidyLine gives it, the block comments' lines among them.
TEST(TidyRun, LaysOutALineWhereItLies) {
  const std::vector<std::string_view> lines = {
      "Start org $1234 ; x", "        if x", "  ld   a, b", "/* open", "  ld a", "*/ ld a,b", "lbl: db 'it''s'",
      "        endif", "😀: ld a,(ix+1)   // yes",
  };
  Tidy apart;
  Tidy inPlace;
  apart.ResetTidy(LayoutOptions(true));
  inPlace.ResetTidy(LayoutOptions(true));
  for (const std::string_view line : lines) {
    std::string buffer(line);
    buffer.resize(inPlace.TidyRoom(line.size()));
    const char* end = inPlace.TidyLineInto({buffer.data(), line.size()}, buffer.data());
    EXPECT_EQ(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())), apart.TidyLine(line))
        << '"' << line << '"';
  }
  EXPECT_EQ(inPlace.IfLevel, apart.IfLevel);
  EXPECT_EQ(inPlace.InBlockComment, apart.InBlockComment);
}

TEST(TidyRun, UnbalancedClosersDriveTheLevelsNegative) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(false));
  ExpectRun(tidy, {
      {"        endif", Layout({{6, "endif"}, {56, ";"}})},
      {"        endif", Layout({{4, "endif"}, {56, ";"}})},
      {"        endswitch", Layout({{4, "endswitch"}, {56, ";"}})},
      {"        endif", Layout({{1, "endif"}, {56, ";"}})},
      {"        endif", Layout({{1, "endif"}, {56, ";"}})},
      {"        mend", Layout({{24, "mend"}, {56, ";"}})},
      {"        ld a,b", Layout({{22, "ld a,b"}, {56, ";"}})},
      {"   ; three", Layout({{22, "; three"}})},
  });
  EXPECT_EQ(tidy.IfLevel, -5);
  EXPECT_EQ(tidy.MacroLevel, -1);
}

TEST(TidyRun, SecondRunStartsAfresh) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(true));
  tidy.TidyLine("        if x");
  tidy.TidyLine("        macro");
  tidy.TidyLine("/* open");
  tidy.CommentColumn = 40;

  // No level, block comment, column or operand tab of the first run is left: each line below shows it.
  tidy.ResetTidy(LayoutOptions(false));
  ExpectRun(tidy, {
      {"        ld a,b", Layout({{24, "ld a,b"}, {56, ";"}})},
      {"        if y", Layout({{8, "if y"}, {56, ";"}})},
  });
}

// Each of these fails when "af'" opens a string or a backslash-quote closes one.
TEST(TidyLine, AlternateRegisterAndEscapedQuotesOpenAndCloseNoString) {
  ExpectTidyLines(false, {
      {"        ex af,af' ; swap", Layout({{24, "ex af,af'"}, {56, "; swap"}})},
      {"        ex AF,AF'   ; swap", Layout({{24, "ex AF,AF'"}, {56, "; swap"}})},
      {"Swap: ex af,af'", Layout({{0, "Swap:"}, {24, "ex af,af'"}, {56, ";"}})},
      {"        db \"a\\\" ; b\" ; c", Layout({{24, "db \"a\\\" ; b\""}, {56, "; c"}})},
  });
}

// Each of these fails when the alternate-register or backslash rule reaches too far.
TEST(TidyLine, OtherApostrophesAndBackslashesKeepTheStringRules) {
  ExpectTidyLines(false, {
      {"        cp leaf' ; x'", Layout({{24, "cp leaf' ; x'"}, {56, ";"}})},
      {"        db 'af' ; c", Layout({{24, "db 'af'"}, {56, "; c"}})},
      {"        db \"a\\\\\" ; c", Layout({{24, "db \"a\\\\\""}, {56, "; c"}})},
      {"        db 'a\\' ; c", Layout({{24, "db 'a\\'"}, {56, "; c"}})},
  });
}

// Where the dialect separates digit groups with apostrophes, they open no string, and the comment behind
// them moves to its column; elsewhere the apostrophe opens a string to the line's end.
TEST(TidyLine, DigitSeparatorsOpenNoStringWhereTheDialectHasThem) {
  ConversionOptions sjasmplus;
  sjasmplus.dialect = TDialect::Sjasmplus;
  Tidy tidy;
  tidy.ResetTidy(sjasmplus);
  ExpectRun(tidy, {
      {"        ld a,30'37 ; c", Layout({{24, "ld a,30'37"}, {56, "; c"}})},
      {"        ld a,%1110'0011 ; c", Layout({{24, "ld a,%1110'0011"}, {56, "; c"}})},
      {"        ld a,x1'2' ; c", Layout({{24, "ld a,x1'2'"}, {56, "; c"}})},
      {"        ld a,0'B'5 ; c", Layout({{24, "ld a,0'B'5"}, {56, "; c"}})},
      // A number that ends inside a run of word bytes: the next one starts there, not at the run's start.
      {"        ld a,5'A$F'A ; c", Layout({{24, "ld a,5'A$F'A"}, {56, "; c"}})},
      {"        ld a,#'5 ; c", Layout({{24, "ld a,#'5 ; c"}})},
      {"        db '0'B'5 ; c", Layout({{24, "db '0'B'5 ; c"}})},
  });
  ExpectTidyLines(false, {{"        ld a,30'37 ; c", Layout({{24, "ld a,30'37 ; c"}})}});
}

// Each of these gains one more ";" on every run when a string that opens the code field is not taken as
// one, or when an open string gets an empty comment.
TEST(TidyLine, AStringThatOpensTheCodeFieldIsAString) {
  ExpectTidyLines(false, {
      {"read \"BootStrap.asm\"", Layout({{0, "read"}, {24, "\"BootStrap.asm\""}, {56, ";"}})},
      {"read \"BootStrap.asm\" ; x", Layout({{0, "read"}, {24, "\"BootStrap.asm\""}, {56, "; x"}})},
      {"        \"x\"", Layout({{24, "\"x\""}, {56, ";"}})},
      {"        'a;b' ; c", Layout({{24, "'a;b'"}, {56, "; c"}})},
      {"Lbl: \"q\"  ; r", Layout({{0, "Lbl:"}, {24, "\"q\""}, {56, "; r"}})},
  });
}

TEST(TidyLine, AStringOpenAtTheLineEndGetsNoEmptyComment) {
  ExpectTidyLines(false, {
      {"        nextreg REG,%1110'0011 ; comment", Layout({{24, "nextreg REG,%1110'0011 ; comment"}})},
      {"        db 'open ; to the end", Layout({{24, "db 'open ; to the end"}})},
      {"        db \"a\\\"", Layout({{24, "db \"a\\\""}})},
  });
}

// Each of these fails when the layout takes "//" for code: the apostrophe in the comment opens a string,
// and the comment is neither aligned nor kept free of an added ";".
TEST(TidyLine, DoubleSlashStartsACommentAsASemicolonDoes) {
  ExpectTidyLines(false, {
      {"        ld a,1 // x", Layout({{24, "ld a,1"}, {56, "// x"}})},
      {"        and $DF // don't touch", Layout({{24, "and $DF"}, {56, "// don't touch"}})},
      {"Start: ld a,1 //x", Layout({{0, "Start:"}, {24, "ld a,1"}, {56, "// x"}})},
      {"// note", "// note"},
      {"//note", "// note"},
      {"        // eight", "        // eight"},
      {"    // four", Layout({{24, "// four"}})},
      {"Fred // dangling", Layout({{0, "Fred"}, {24, "// dangling"}})},
      // A ";" right after a label opens its comment, which keeps its bytes ("; declank: on" stays a marker).
      {"Fred;x:y", Layout({{0, "Fred"}, {24, "; x:y"}})},
      {"Q;declank:on", Layout({{0, "Q"}, {24, "; declank:on"}})},
      {"        db \"a//b\"", Layout({{24, "db \"a//b\""}, {56, ";"}})},
      {"        ld a,8/2", Layout({{24, "ld a,8/2"}, {56, ";"}})},
      {"        x *// y", Layout({{24, "x *// y"}, {56, ";"}})},
      {"        x */// y", Layout({{24, "x */"}, {56, "// y"}})},
      {"        x /*// y", "        x /*// y"},
      {"        x */*/// y", Layout({{24, "x */*/"}, {56, "// y"}})},
      {"        x */*// y", Layout({{24, "x */*// y"}, {56, ";"}})},
  });
}

TEST(TidyLine, CountsColumnsInUtf16CodeUnits) {
  ExpectTidyLines(false, {
      {"        db 'é' ; ü", Blanks(24) + "db 'é'" + Blanks(26) + "; ü"},
      {"        db 'ÄÖÜ€'", Blanks(24) + "db 'ÄÖÜ€'" + Blanks(23) + ";"},
      {"        db '😀'", Blanks(24) + "db '😀'" + Blanks(25) + ";"},
      {"Été: ld a,b", "Été:" + Blanks(20) + "ld a,b" + Blanks(26) + ";"},
      {"😀😀: ld a,b", "😀😀:" + Blanks(19) + "ld a,b" + Blanks(26) + ";"},
      {";größe", "; größe"},
      {"        db '\xe2\x82'", Blanks(24) + "db '\xe2\x82'" + Blanks(25) + ";"},
      // A string's run of ASCII ends at its quote, though the next non-ASCII byte comes later.
      {"        db 'abcdefghijkl','é' ; ü", Blanks(24) + "db 'abcdefghijkl','é'" + Blanks(11) + "; ü"},
  });
}

TEST(TidyLine, LongLinesKeepEveryByte) {
  const std::string operands = [] {
    std::string list = "1";
    for (int i = 2; i <= 200; ++i) {
      list += ',';
      list += std::to_string(i);
    }
    return list;
  }();
  const std::string comment = "; " + std::string(40, 'a') + "é" + std::string(40, 'b') + "😀 end";
  ExpectTidyLines(false, {
      {"        db " + operands, Layout({{24, "db " + operands + ";"}})},
      {"Table db " + operands + " " + comment, Layout({{0, "Table"}, {24, "db " + operands + " " + comment}})},
      {comment, comment},
  });
}

TEST(TidyRun, DeepMacroNestingPushesTheCodePastTheCommentColumn) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(true));
  for (int level = 0; level < 20; ++level) tidy.TidyLine("        macro");
  ExpectRun(tidy, {
      {"        ld a,b", Layout({{64, "ld"}, {72, "a,b;"}})},
      {"        ret ; done", Layout({{64, "ret"}, {72, "; done"}})},
      {"        ret", Layout({{64, "ret;"}})},
  });
  EXPECT_EQ(tidy.MacroLevel, 20);
}

// Fails when the indentation grows without end: 20,000 unclosed blocks would give every line after them
// 40,000 blanks. The levels still count every block, so that closing them all comes back to the start.
TEST(TidyRun, IndentationStopsGrowingAtTheDeepestLevel) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(false));
  const std::int32_t deepest = Tidy::kDeepestLevel;
  for (int level = 0; level < deepest + 8; ++level) tidy.TidyLine("        macro");
  for (int level = 0; level < deepest + 8; ++level) tidy.TidyLine("        if x");
  ExpectRun(tidy, {
      {"        ld a,b", Layout({{24 + 2 * 32, "ld a,b;"}})},
      {"        if y", Layout({{8 + 2 * 32, "if y;"}})},
      {"        endif", Layout({{8 + 2 * 32, "endif;"}})},
  });
  for (int level = 0; level < deepest + 8; ++level) tidy.TidyLine("        endif");
  for (int level = 0; level < deepest + 8; ++level) tidy.TidyLine("        endm");
  EXPECT_EQ(tidy.MacroLevel, 0);
  EXPECT_EQ(tidy.IfLevel, 0);
  ExpectRun(tidy, {{"        ld a,b", Layout({{24, "ld a,b"}, {56, ";"}})}});
}

// The columns are settings: the code field's, the comment's and the step per open block; and lines of
// code may go without the empty comment.
TEST(TidyRun, TakesTheLayoutFromTheOptions) {
  ConversionOptions options;
  options.codeColumn = 16;
  options.commentColumn = 40;
  options.blockIndent = 4;
  Tidy tidy;
  tidy.ResetTidy(options);
  ExpectRun(tidy, {
      {"Start: ld a,1 ; go", Layout({{0, "Start:"}, {16, "ld a,1"}, {40, "; go"}})},
      {"m macro", Layout({{0, "m"}, {16, "macro"}, {40, ";"}})},
      {"        if x", Layout({{8, "if x"}, {40, ";"}})},
      {"        nop", Layout({{20, "nop"}, {40, ";"}})},
      {"        if y", Layout({{12, "if y"}, {40, ";"}})},
      {"        endif", Layout({{12, "endif"}, {40, ";"}})},
      {"    ; body", Layout({{20, "; body"}})},
  });
  options.emptyComment = false;
  tidy.ResetTidy(options);
  ExpectRun(tidy, {
      {"        ld a,b", Layout({{16, "ld a,b"}})},
      {"        ld a,b ; c", Layout({{16, "ld a,b"}, {40, "; c"}})},
      {"Lbl:    ret    ", Layout({{0, "Lbl:"}, {16, "ret"}})},
  });
}

// Fails when a comment lands at 56 before an operand column past it: the next run takes the
// blanks before it for the operand separator and moves it to the operand column.
TEST(TidyRun, TabbedOutCommentsDeepInBlocksStayPut) {
  Tidy tidy;
  tidy.ResetTidy(LayoutOptions(true));
  for (int level = 0; level < 13; ++level) tidy.TidyLine("        macro");
  for (const auto& [input, expected] : std::vector<LineCase>{
           {"        as0", Layout({{50, "as0"}, {58, ";"}})},
           {"        as0; x", Layout({{50, "as0"}, {58, "; x"}})},
       }) {
    const std::string once(tidy.TidyLine(input));
    EXPECT_EQ(once, expected);
    EXPECT_EQ(tidy.TidyLine(once), once);
  }
}

TEST(TidyLine, PassesBytesOfNoCharacterThroughAsOneColumnEach) {
  struct ByteCase {
    std::string_view Label;
    std::size_t Columns;
  };
  const std::vector<ByteCase> cases = {
      {"\xff\xfe", 2},      // never in UTF-8
      {"\x80", 1},          // stray continuation byte
      {"\xe2\x82", 2},      // sequence cut short
      {"\xc0\xaf", 2},      // overlong form
      {"\xed\xa0\x80", 3},  // encoded surrogate
      {"\xf4\x90\x80\x80", 4},  // beyond U+10FFFF
      {"\xe2\x82\xac\xe2", 2},  // one character, then a cut sequence
  };
  for (const auto& [label, columns] : cases) {
    const std::string line = std::string(label) + ": ld a,b";
    EXPECT_EQ(TidyOne(line), std::string(label) + ":" + Blanks(23 - columns) + "ld a,b" + Blanks(26) + ";")
        << columns;
  }
}

// Lines at the edges of the layout by fields: each field's form, what ends it, and the bytes that leave a
// line to the state machine (tabs, quotes, slashes, stars, doubled blanks, characters beyond ASCII).
std::vector<std::string_view> LayoutEdgeLines() {
  return {
      "", " ", "        ", "x", "xy", "lbl", "lbl:", "lbl::", "lbl:  ", "lbl ", ":", "::x", ": x", "lbl: :x",
      "lbl::ld a,b", "lbl:ld a,b", "lbl ld a,b", "lbl  ld  a,b", "lbl: ld a,b  ", "a.b ld a,b", "1$: jr 1$",
      "lbl;c", "lbl ;c", "lbl: ; c", "lbl:;c", "lbl:\t; c", "lbl ld;c", "lbl ld ;c", "lbl ld a ; c",
      " x", "  xy", " x ;c", " ld a,b", "  ld a,b;c", "  ld a,b ;c", "  ld a,b    ; c", "  ld a, b ; c",
      "  ld a,  b ; c", "  ld\ta,b", "        ; kept", "       ; one less", "         ; one more", "; top",
      ";", "// top", "//", "  // c", "  ld a,b // c", "  ld a,b //c", "  ld a,b / 2", "  ld a,3*//c",
      "  ld a,2*3 ; c", "  ld a,2*3", "; *** stars ***", "  ld a,b ; /* opens", "  nop ; */ closes",
      "/* block", "  ld a,b", "*/", "  db \"a;b\" ; c", "  db 'x' ; c", "  ex af,af' ; c", "  ld a,\xc3\xa9",
      "\xc3\xa9t: nop", "  nop ; \xc3\xa9", "  nop ;\xf0\x9f\x98\x80", "  if x", "  nop", "  else",
      "  endif", "  macro m", "  nop ; in", "  endm", "m macro", "  rept 2", "  nop", "  endr", "  struct s",
      "  send", "  switch x", "  case 1", "  default", "  endswitch", "  endif", "  endif", "  endm",
      "lbl: if x ; c", "lbl endif", "  ld a,b\r", "x ; y z", "x: y:", "  ld a,b;", "  ld a,b ;",
  };
}

// The layout by the fields the conversion found gives what the state machine gives, whatever it is told
// of the comment's start, and in a run, where the levels carry from line to line; so does the layout by
// the fields it finds itself: the edge lines and a generated source, in every layout the options allow.
TEST(TidyFields, LaysOutEachLineAsTheStateMachineDoes) {
  std::vector<std::string> lines;
  for (const std::string_view line : LayoutEdgeLines()) lines.emplace_back(line);
  const std::string generated = test::GenerateZ80Source(6u << 10, 5, test::SourceShape::RealSource);
  for (std::size_t start = 0, end = 0; start < generated.size(); start = end + 1) {
    end = std::min(generated.find('\n', start), generated.size());
    lines.push_back(generated.substr(start, end - start));
  }
  constexpr std::int32_t kColumns[4][2] = {{24, 56}, {0, 0}, {9, 30}, {40, 100}};
  for (unsigned layout = 0; layout < 32; ++layout) {
    ConversionOptions options;
    options.cbTabOperands = (layout & 1) != 0;
    options.codeColumn = kColumns[(layout >> 1) & 3][0];
    options.commentColumn = kColumns[(layout >> 1) & 3][1];
    options.blockIndent = (layout & 8) != 0 ? 7 : 2;
    options.emptyComment = (layout & 16) == 0;
    Tidy machine;
    Tidy fields;
    Tidy found;
    machine.ResetTidy(options);
    fields.ResetTidy(options);
    found.ResetTidy(options);
    for (const std::string& line : lines) {
      const std::string expected(machine.TidyLine(line));
      std::string foundOut(found.TidyRoom(line.size()), '\0');
      const char* const foundEnd = found.TidyLineByFieldsInto(line, foundOut.data());
      ASSERT_EQ(std::string_view(foundOut.data(), static_cast<std::size_t>(foundEnd - foundOut.data())), expected)
          << "layout " << layout << ", fields found: \"" << line << '"';
      ASSERT_EQ(found.MacroLevel, machine.MacroLevel) << line;
      ASSERT_EQ(found.IfLevel, machine.IfLevel) << line;
      ASSERT_EQ(found.InBlockComment, machine.InBlockComment) << line;
      const std::size_t firstStop = std::min(line.find_first_of(";/\"'"), line.size());
      const Tidy before = fields;
      for (std::size_t commentAt = 0; commentAt <= line.size() + 1; ++commentAt) {
        Tidy told = before;
        std::string out(told.TidyRoom(line.size()), '\0');
        std::memcpy(told.InputRoom(line.size()), line.data(), line.size());
        const char* const end = told.TidyWrittenInto(line.size(), commentAt, out.data());
        ASSERT_EQ(std::string_view(out.data(), static_cast<std::size_t>(end - out.data())), expected)
            << "layout " << layout << ", comment told at " << commentAt << ": \"" << line << '"';
        ASSERT_EQ(told.MacroLevel, machine.MacroLevel) << line;
        ASSERT_EQ(told.IfLevel, machine.IfLevel) << line;
        ASSERT_EQ(told.InBlockComment, machine.InBlockComment) << line;
        if (commentAt == firstStop) fields = told;
      }
    }
  }
}

TEST(TidyWiring, ConvertTextTidiesTheConvertedLines) {
  ConversionOptions options;
  options.cbTidyText = true;
  const std::string input = "Start: LD A,0FFh ; go\n        IF X\n        NOP\n        ENDIF\n";
  EXPECT_EQ(ConvertText(input, options), Layout({{0, "Start:"}, {24, "ld a,$FF"}, {56, "; go"}}) + "\n" +
                                             Layout({{8, "if X"}, {56, ";"}}) + "\n" +
                                             Layout({{24, "nop"}, {56, ";"}}) + "\n" +
                                             Layout({{8, "endif"}, {56, ";"}}) + "\n");
  options.cbTabOperands = true;
  EXPECT_EQ(ConvertText("Start: LD A,0FFh ; go", options),
            Layout({{0, "Start:"}, {24, "ld"}, {32, "a,$FF"}, {56, "; go"}}));
}

TEST(TidyWiring, TabOperandsAloneChangesNothing) {
  ConversionOptions options;
  options.cbTabOperands = true;
  EXPECT_EQ(ConvertText("        LD A,B", options), "        ld a,b");
}

}  // namespace
}  // namespace declank
