/*
 * Produces pseudo-random Z80 assembler source of about a wanted size, in one of two styles: a mix
 * of dialects and notations, or something nearer to a real, heavily commented program.
 * GenerateZ80Source runs one SourceWriter, which draws a kind of statement by weight, appends its
 * text to a single buffer and repeats until the buffer is long enough. Its choices come from one
 * Random, so seed, shape and size fix the output, and adding or moving a draw changes the text
 * after it. Names are drawn independently, so a label may recur and a reference need not have a
 * definition.
 */
#include "Generator.h"

#include <array>
#include <span>
#include <string_view>

namespace declank::test {

namespace {

// splitmix64: the same sequence on every platform, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) {}

  std::uint64_t Next() {
    // The state just advances by an odd constant, which visits every 64-bit value before it
    // repeats; the lines after scramble it. Unsigned arithmetic wraps by definition, so overflow
    // is harmless here.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to bound - 1, and bound must not be 0. The remainder favours small results a little,
  // which is negligible for the bounds used here, at most 65536 against 2^64.
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }
  bool Percent(std::uint32_t chance) { return Below(100) < chance; }
  // The span must not be empty. Its entries are equally likely, so a table weights a word by
  // repeating it: hl stands twice among the seven entries of kReg16 and comes up 2 times in 7.
  template <typename T>
  const T& Pick(std::span<const T> items) {
    return items[Below(static_cast<std::uint32_t>(items.size()))];
  }

 private:
  std::uint64_t state_;
};

// ChooseCaseForLine casts a draw from 0 to 2 to this type, so a further case needs a wider draw
// there.
enum class KeywordCase { Lower, Upper, Capitalised };

using Words = std::span<const std::string_view>;

constexpr std::string_view kReg8[] = {"a", "b", "c", "d", "e", "h", "l"};
constexpr std::string_view kReg16[] = {"bc", "de", "hl", "hl", "ix", "iy", "sp"};
constexpr std::string_view kPushable[] = {"af", "bc", "de", "hl", "ix", "iy"};
// The order matters: jr takes the first four, which are the conditions that instruction has.
constexpr std::string_view kConditions[] = {"nz", "z", "nc", "c", "po", "pe", "p", "m"};
constexpr std::string_view kAlu[] = {"add", "adc", "sub", "sbc", "and", "xor", "or", "cp"};
constexpr std::string_view kShifts[] = {"rl", "rr", "rlc", "rrc", "sla", "sra", "srl"};
constexpr std::string_view kBitOps[] = {"bit", "set", "res"};
constexpr std::string_view kNoOperand[] = {"ret", "nop", "exx", "ldir", "lddr", "cpir", "halt", "di", "ei",
                                           "rla", "rra", "rlca", "rrca", "neg", "cpl", "scf", "ccf", "daa"};
// LabelName adds a number from 0 to 199, so the 18 stems give 3600 names.
constexpr std::string_view kLabelStems[] = {"loop", "next", "skip", "print_char", "wait_key", "L",
                                            "Start", "MAIN", "draw_sprite", "_exit", "cls", "getkey",
                                            "scroll_up", "Done", "beep", "delay", "init_vars", "chk"};
constexpr std::string_view kSymbols[] = {"SCREEN", "ATTR", "KEYBD", "ROM_PRINT", "MaxLen", "buf_size",
                                         "STACK", "BORDER", "ramtop", "LIVES", "Speed", "FRAMES"};
constexpr std::string_view kFlags[] = {"DEBUG", "SPECTRUM", "CPC", "MSX", "USE_IM2", "FASTLOAD"};
constexpr std::string_view kAsciiComments[] = {
    "get next char",      "loop until zero",        "save registers",   "wait for vsync",
    "x = x + 1",          "don't touch this!",      "is it \"end\"?",   "HL -> screen line",
    "TODO: speed up",     "clear carry (A = 0)",    "border colour",    "256 bytes, page aligned",
    "self-modifying",     "*** entry point ***",    "ret if done",      "see p.42 of the manual",
    "bc = count; de = dest", "a := (hl) & 0x0F",    "------------------", "fix me",
    "point HL at the attribute of the cell", "number of bytes to move", "check for BREAK key",
    "a = new direction (0-3)", "draw the next sprite frame", "next line of the character",
    "the ROM routine wants the colour in A", "hl = start of the table, b = entries",
};
constexpr std::string_view kNonAsciiComments[] = {
    "Zähler erhöhen",  "вывод символа на экран", "表示ルーチン", "───── tables ─────",
    "© 1986 ACME Soft", "µs-genaue Pause",      "Ελληνικά σχόλια", "naïve résumé – ok",
};
// A doubled quote stands for one quote inside the string, and a semicolon in a string starts no
// comment; kApostrophed has the same two cases.
constexpr std::string_view kDoubleQuoted[] = {
    "\"Hello, World!\"", "\"GAME OVER\"", "\"Press \"\"Y\"\" or \"\"N\"\"\"", "\"a;b\"",
    "\"Score: \"",       "\"(C) 1985\"",  "\"Loading...\"",                  "\"HI-SCORE; 000000\"",
};
constexpr std::string_view kApostrophed[] = {
    "'It''s a test'", "'Hello'", "'A'", "'Player 1;2'", "'don''t panic'", "'READY'",
};
constexpr std::string_view kByteDirectives[] = {"db", "db", "defb", "defm", "byte"};
constexpr std::string_view kWordDirectives[] = {"dw", "dw", "defw", "word"};
constexpr std::string_view kIndents[] = {"\t", "\t", "\t", "\t\t", "        ", "    ", "  ", " "};
constexpr std::string_view kCommentGaps[] = {"\t", "\t\t", " ", "   ", "\t\t\t"};
// People's sources indent with tabs and line their comments up in a column.
constexpr std::string_view kRealIndents[] = {"\t", "\t", "\t", "\t\t", "        "};
constexpr std::string_view kRealCommentGaps[] = {"\t\t", "\t\t\t", "\t\t\t\t", "\t\t", "            "};
constexpr std::string_view kBanners[] = {
    ";------------------------------------------------------------------------------",
    ";******************************************************************************",
    ";==============================================================================",
    ";",
};

// Writes one program, line by line, into one buffer.
class SourceWriter {
 public:
  SourceWriter(std::uint32_t seed, SourceShape shape) : rng_(seed), real_(shape == SourceShape::RealSource) {}

  std::string Generate(std::size_t approxBytes) {
    // The 512 spare bytes are for the last statement, which begins below the limit and may end
    // past it; a longer block merely makes the string grow.
    out_.reserve(approxBytes + 512);
    while (out_.size() < approxBytes) {
      if (real_) {
        RealStatement();
      } else {
        Statement();
      }
    }
    // out_ is a member, so without the move it would be copied. The writer is used up afterwards
    // and serves a single call.
    return std::move(out_);
  }

 private:
  // Comments outweigh code: whole-line comments and banners between routines, a comment behind most
  // instructions, few data tables and little conditional assembly.
  void RealStatement() {
    // Drawn once per statement and before any text, so the lines of a conditional or macro block
    // share one case.
    ChooseCaseForLine();
    // A branch takes the thousandths between the limit before it and its own: data lines have 285
    // to 419, or 13.5 percent, and the rest from 473 on, 52.7 percent, goes to instructions.
    // Raising one limit takes from the branch after it.
    const std::uint32_t roll = rng_.Below(1000);
    if (roll < 70) {
      EndLine();
    } else if (roll < 140) {
      WholeLineComment();
    } else if (roll < 150) {
      Text(rng_.Pick(Words(kBanners)));
      EndLine();
    } else if (roll < 245) {
      LabelLine();
    } else if (roll < 285) {
      LabelledInstruction();
    } else if (roll < 420) {
      DataLine();
    } else if (roll < 460) {
      EquateLine();
    } else if (roll < 464) {
      OrgLine();
    } else if (roll < 470) {
      ConditionalBlock();
    } else if (roll < 473) {
      MacroBlock();
    } else {
      InstructionLine();
    }
  }

  void Statement() {
    ChooseCaseForLine();
    // The same scheme with other limits: conditional blocks get 16 in 1000 here against 6 in real
    // sources, and instructions 570.
    const std::uint32_t roll = rng_.Below(1000);
    if (roll < 55) {
      EndLine();
    } else if (roll < 165) {
      WholeLineComment();
    } else if (roll < 210) {
      LabelLine();
    } else if (roll < 270) {
      LabelledInstruction();
    } else if (roll < 370) {
      DataLine();
    } else if (roll < 400) {
      EquateLine();
    } else if (roll < 408) {
      OrgLine();
    } else if (roll < 424) {
      ConditionalBlock();
    } else if (roll < 430) {
      MacroBlock();
    } else {
      InstructionLine();
    }
  }

  // Most stretches of a file keep one case; a few lines break the habit.
  void ChooseCaseForLine() {
    if (real_) {
      lineCase_ = rng_.Percent(1) ? KeywordCase::Upper : KeywordCase::Lower;
      return;
    }
    // A redraw may give the same case again, so the section case changes with about 2 statements
    // in 100, and about 4 in 100 stray from it.
    if (rng_.Percent(3)) sectionCase_ = static_cast<KeywordCase>(rng_.Below(3));
    lineCase_ = rng_.Percent(6) ? static_cast<KeywordCase>(rng_.Below(3)) : sectionCase_;
  }

  // Expects lower-case words; 32 is the distance between the cases in ASCII, so l, 108, becomes L,
  // 76. Capitalised changes the first letter alone: ld gives Ld. Labels, symbols and comments go
  // through Text and keep their spelling.
  void Keyword(std::string_view lower) {
    for (std::size_t i = 0; i < lower.size(); ++i) {
      const bool upper = lineCase_ == KeywordCase::Upper || (lineCase_ == KeywordCase::Capitalised && i == 0);
      const char c = lower[i];
      out_.push_back(upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
  }
  void Keyword(Words words) { Keyword(rng_.Pick(words)); }
  void Text(std::string_view text) { out_.append(text); }
  void Char(char c) { out_.push_back(c); }

  void EndLine() { Text(real_ ? "\r\n" : "\n"); }
  void Indent() { Text(rng_.Pick(real_ ? Words(kRealIndents) : Words(kIndents))); }
  void OperandGap() { Char(rng_.Percent(80) ? ' ' : '\t'); }

  void CommentText() {
    Text(rng_.Percent(4) ? rng_.Pick(Words(kNonAsciiComments)) : rng_.Pick(Words(kAsciiComments)));
  }

  void MaybeTrailingComment() {
    if (!rng_.Percent(real_ ? 75 : 70)) return;
    Text(rng_.Pick(real_ ? Words(kRealCommentGaps) : Words(kCommentGaps)));
    Text(real_ || rng_.Percent(85) ? "; " : "// ");
    CommentText();
    if (real_ && rng_.Percent(10)) {
      Text(", ");
      CommentText();
    }
  }

  void WholeLineComment() {
    // Style 8 is the double slash in the mixed shape but falls through to the indented form in
    // real sources, which therefore get that form 2 times in 10 instead of 1.
    const std::uint32_t style = rng_.Below(10);
    if (style < 6) {
      Text("; ");
    } else if (style < 8) {
      Text(";;; ");
    } else if (style < 9 && !real_) {
      Text("// ");
    } else {
      Indent();
      Text("; ");
    }
    CommentText();
    EndLine();
  }

  void LabelName() {
    Text(rng_.Pick(Words(kLabelStems)));
    out_.append(std::to_string(rng_.Below(200)));
  }

  void Label() {
    LabelName();
    if (rng_.Percent(65)) Char(':');
  }

  void LabelLine() {
    Label();
    MaybeTrailingComment();
    EndLine();
  }

  void LabelledInstruction() {
    Label();
    Char(rng_.Percent(70) ? '\t' : ' ');
    Instruction();
    MaybeTrailingComment();
    EndLine();
  }

  void InstructionLine() {
    Indent();
    Instruction();
    MaybeTrailingComment();
    EndLine();
  }

  // Writes a fixed width with leading zeros, highest digit first; bits above that width would be
  // cut off. Callers of Number pair range and width: Byte stays below 256 with 2 digits, Word
  // below 65536 with 4.
  void HexDigits(std::uint32_t value, int digits, bool lower) {
    const char* const alphabet = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) Char(alphabet[(value >> (4 * i)) & 0xF]);
  }

  void BinaryDigits(std::uint32_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) Char(((value >> i) & 1) ? '1' : '0');
  }

  void OctalDigits(std::uint32_t value) {
    char digits[12];
    // The digits come lowest first and are written out in reverse: 200 yields 0, 1, 3 and is
    // written 310. The loop runs at least once, so 0 still gives a digit, and 32 bits need at most
    // 11 of the 12 places.
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + (value & 7));
      value >>= 3;
    } while (value != 0);
    while (n > 0) Char(digits[--n]);
  }

  // One literal in one of the notations that old sources mix.
  void Number(std::uint32_t value, int hexDigits) {
    const bool lower = rng_.Percent(30);
    // Shares in percent: decimal 30, $ 20, trailing H 20, 0x 8, # 5, % 5, trailing B 5, octal with
    // a letter 4 and octal with a leading zero 3.
    const std::uint32_t notation = rng_.Below(100);
    if (notation < 30) {
      out_.append(std::to_string(value));
    } else if (notation < 50) {
      Char('$');
      HexDigits(value, hexDigits, lower);
    } else if (notation < 70) {
      // A hex number with a trailing H must start with a decimal digit, or it would read as a
      // name: 160 becomes 0A0H, while 18 is plain 12H.
      if (((value >> (4 * (hexDigits - 1))) & 0xF) >= 10) Char('0');
      HexDigits(value, hexDigits, lower);
      Char(rng_.Percent(60) ? 'H' : 'h');
    } else if (notation < 78) {
      Text(rng_.Percent(85) ? "0x" : "0X");
      HexDigits(value, hexDigits, lower);
    } else if (notation < 83) {
      Char('#');
      HexDigits(value, hexDigits, lower);
    } else if (notation < 88) {
      Char('%');
      BinaryDigits(value, 4 * hexDigits);
    } else if (notation < 93) {
      BinaryDigits(value, 4 * hexDigits);
      Char(rng_.Percent(70) ? 'B' : 'b');
    } else if (notation < 97) {
      OctalDigits(value);
      Text(std::string_view("QqOo").substr(rng_.Below(4), 1));
    } else {
      // The leading zero alone marks this form as octal, so 8 is written 010.
      Char('0');
      OctalDigits(value);
    }
  }

  void Byte() { Number(rng_.Below(256), 2); }
  void Word() { Number(rng_.Below(65536), 4); }

  // A 16-bit operand: a literal, a symbol, or a small expression.
  void Address() {
    // Four in ten are literals, three are labels, two a symbol plus or minus a byte. The last
    // tenth is mostly a symbol plus 32 times a byte, but 15 in 100 of it multiply by the fraction
    // 1.5.
    const std::uint32_t kind = rng_.Below(10);
    if (kind < 4) {
      Word();
    } else if (kind < 7) {
      LabelName();
    } else if (kind < 9) {
      Text(rng_.Pick(Words(kSymbols)));
      Char(rng_.Percent(50) ? '+' : '-');
      Byte();
    } else if (rng_.Percent(15)) {
      Text(rng_.Pick(Words(kSymbols)));
      Text("*1.5");
    } else {
      Text(rng_.Pick(Words(kSymbols)));
      Text("+32*");
      Byte();
    }
  }

  void Mnemonic(std::string_view name) {
    Keyword(name);
    OperandGap();
  }

  void IndexOperand() {
    Char('(');
    Keyword(rng_.Percent(50) ? "ix" : "iy");
    Char('+');
    // The displacement is a signed byte on the Z80; 0 to 127 is the half that goes with the plus
    // sign.
    Number(rng_.Below(128), 2);
    Char(')');
  }

  void Instruction() {
    const std::uint32_t form = rng_.Below(100);
    if (form < 28) {
      LoadInstruction();
    } else if (form < 40) {
      AluInstruction();
    } else if (form < 56) {
      JumpInstruction();
    } else if (form < 64) {
      Mnemonic(rng_.Percent(50) ? "push" : "pop");
      Keyword(Words(kPushable));
    } else if (form < 72) {
      Mnemonic(rng_.Percent(50) ? "inc" : "dec");
      Keyword(rng_.Percent(50) ? Words(kReg8) : Words(kReg16));
    } else if (form < 77) {
      ExchangeInstruction();
    } else if (form < 83) {
      BitInstruction();
    } else if (form < 87) {
      PortInstruction();
    } else {
      // Mnemonic is not used here, since the gap it adds would leave a stray blank behind an
      // instruction without operands.
      Keyword(Words(kNoOperand));
    }
  }

  void LoadInstruction() {
    Mnemonic("ld");
    const std::uint32_t form = rng_.Below(8);
    if (form == 0) {
      Keyword(Words(kReg8));
      Char(',');
      Keyword(Words(kReg8));
    } else if (form == 1) {
      Keyword(Words(kReg8));
      Char(',');
      Byte();
    } else if (form == 2) {
      Keyword(Words(kReg16));
      Char(',');
      Address();
    } else if (form == 3) {
      Keyword("a");
      Text(",(");
      Keyword("hl");
      Char(')');
    } else if (form == 4) {
      Char('(');
      Keyword(rng_.Percent(50) ? "hl" : "de");
      Text("),");
      Keyword("a");
    } else if (form == 5) {
      Keyword(Words(kReg8));
      Char(',');
      IndexOperand();
    } else if (form == 6) {
      Char('(');
      Address();
      Text("),");
      Keyword("hl");
    } else {
      Keyword("hl");
      Text(",(");
      Address();
      Char(')');
    }
  }

  void AluInstruction() {
    const std::string_view op = rng_.Pick(Words(kAlu));
    Mnemonic(op);
    // These three name their target, HL or A; the other five work on A implicitly and take just
    // the source operand.
    if (op == "add" || op == "adc" || op == "sbc") {
      if (rng_.Percent(40)) {
        Keyword("hl");
        Char(',');
        Keyword(rng_.Percent(50) ? "de" : "bc");
        return;
      }
      Keyword("a");
      Char(',');
    }
    if (rng_.Percent(50)) {
      Byte();
    } else if (rng_.Percent(80)) {
      Keyword(Words(kReg8));
    } else {
      Char('(');
      Keyword("hl");
      Char(')');
    }
  }

  void JumpInstruction() {
    const std::uint32_t form = rng_.Below(10);
    const std::string_view name = form < 3 ? "jp" : form < 6 ? "jr" : form < 8 ? "call" : "djnz";
    Mnemonic(name);
    // djnz takes no condition, as it tests B itself.
    if (name != "djnz" && rng_.Percent(40)) {
      Keyword(name == "jr" ? Words(kConditions).first(4) : Words(kConditions));
      Char(',');
    }
    if (name == "jr" && rng_.Percent(5)) {
      // $ is the address of the current instruction, and the distance added runs from 2 to 21.
      Text("$+");
      Number(2 + rng_.Below(20), 2);
    } else if (name == "jp" && rng_.Percent(25)) {
      Address();
    } else {
      LabelName();
    }
  }

  void ExchangeInstruction() {
    Mnemonic("ex");
    const std::uint32_t form = rng_.Below(3);
    if (form == 0) {
      // A capitalised "Af'" would open a string, which no source means.
      Text(lineCase_ == KeywordCase::Upper ? "AF,AF'" : "af,af'");
    } else if (form == 1) {
      Keyword("de");
      Char(',');
      Keyword("hl");
    } else {
      Char('(');
      Keyword("sp");
      Text("),");
      Keyword("hl");
    }
  }

  void BitInstruction() {
    if (rng_.Percent(40)) {
      Mnemonic(rng_.Pick(Words(kShifts)));
      Keyword(Words(kReg8));
      return;
    }
    Mnemonic(rng_.Pick(Words(kBitOps)));
    Char(static_cast<char>('0' + rng_.Below(8)));
    Char(',');
    if (rng_.Percent(60)) {
      Keyword(Words(kReg8));
    } else {
      Char('(');
      Keyword("hl");
      Char(')');
    }
  }

  void PortInstruction() {
    if (rng_.Percent(50)) {
      Mnemonic("out");
      Char('(');
      Byte();
      Text("),");
      Keyword("a");
    } else {
      Mnemonic("in");
      Keyword("a");
      Text(",(");
      if (rng_.Percent(50)) {
        Keyword("c");
      } else {
        Byte();
      }
      Char(')');
    }
  }

  // A directive name, now and then with the stray dot of another assembler's dialect.
  void DirectiveName(std::string_view name) {
    if (rng_.Percent(20)) Char('.');
    Keyword(name);
  }
  // For directives with an operand; else and endif use DirectiveName directly, so no gap trails
  // them.
  void Directive(std::string_view name) {
    DirectiveName(name);
    OperandGap();
  }

  void DataLine() {
    if (rng_.Percent(25)) {
      Label();
      Char('\t');
    } else {
      Indent();
    }
    const std::uint32_t kind = rng_.Below(100);
    if (kind < 40) {
      ByteList();
    } else if (kind < 60) {
      StringData();
    } else if (kind < 78) {
      Directive(rng_.Pick(Words(kWordDirectives)));
      WordList();
    } else if (kind < 88) {
      Directive(rng_.Percent(50) ? "defs" : "ds");
      Word();
    } else {
      Directive(rng_.Percent(50) ? "byte" : "text");
      StringOrBytes();
    }
    MaybeTrailingComment();
    EndLine();
  }

  void ByteList() {
    Directive(rng_.Pick(Words(kByteDirectives)));
    // Long lists have 8 to 16 bytes, short ones 1 to 4. Real sources get a long one 40 times in
    // 100, the mixed shape 10 times.
    const std::uint32_t count = rng_.Percent(real_ ? 40 : 10) ? 8 + rng_.Below(9) : 1 + rng_.Below(4);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (i > 0) Char(',');
      Byte();
    }
  }

  void WordList() {
    const std::uint32_t count = 1 + rng_.Below(3);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (i > 0) Char(',');
      Address();
    }
  }

  void StringData() {
    Directive(rng_.Percent(70) ? "db" : "defm");
    StringOrBytes();
  }

  void StringOrBytes() {
    Text(rng_.Percent(65) ? rng_.Pick(Words(kDoubleQuoted)) : rng_.Pick(Words(kApostrophed)));
    if (rng_.Percent(50)) {
      Char(',');
      Byte();
    }
  }

  void EquateLine() {
    Text(rng_.Pick(Words(kSymbols)));
    out_.append(std::to_string(rng_.Below(10)));
    // Six in ten use a bare name with equ, two put a colon after the name, and two write an equals
    // sign instead.
    const std::uint32_t style = rng_.Below(10);
    if (style < 6) {
      Char(rng_.Percent(50) ? '\t' : ' ');
      Directive("equ");
    } else if (style < 8) {
      Text(": ");
      Directive("equ");
    } else {
      Text(" = ");
    }
    if (rng_.Percent(4)) {
      Text("2.5*");
      Byte();
    } else {
      Address();
    }
    MaybeTrailingComment();
    EndLine();
  }

  void OrgLine() {
    Indent();
    Directive("org");
    Word();
    MaybeTrailingComment();
    EndLine();
  }

  void BlockBody(int depth) {
    const std::uint32_t lines = 1 + rng_.Below(6);
    for (std::uint32_t i = 0; i < lines; ++i) {
      // The depth bounds the recursion. A conditional from the statement level has depth 0, so
      // blocks nest three levels at most, and the innermost body holds instructions alone.
      if (depth < 2 && rng_.Percent(8)) {
        ConditionalBlock(depth + 1);
      } else {
        InstructionLine();
      }
    }
  }

  void ConditionalBlock(int depth = 0) {
    Indent();
    Directive("if");
    Text(rng_.Pick(Words(kFlags)));
    if (rng_.Percent(40)) {
      Text(rng_.Percent(50) ? "=1" : " > 2");
    }
    EndLine();
    BlockBody(depth);
    // Whatever is drawn, one endif closes each if, and an else comes before it 4 times in 10.
    if (rng_.Percent(40)) {
      Indent();
      DirectiveName("else");
      EndLine();
      BlockBody(depth);
    }
    Indent();
    DirectiveName("endif");
    MaybeTrailingComment();
    EndLine();
  }

  void MacroBlock() {
    if (rng_.Percent(70)) {
      LabelName();
      Char('\t');
      Keyword("macro");
      Text(" p1,p2");
    } else {
      Indent();
      Keyword("macro");
      Char(' ');
      LabelName();
    }
    EndLine();
    // Depth 2 keeps conditional blocks out of macros.
    BlockBody(2);
    // MEND rather than the commoner ENDM: the tidy layout closes a macro level only at MEND, and a level
    // left open by every block would shift the code column of the whole rest of a large input.
    Indent();
    Keyword("mend");
    EndLine();
  }

  Random rng_;
  bool real_;
  std::string out_;
  KeywordCase sectionCase_ = KeywordCase::Lower;
  KeywordCase lineCase_ = KeywordCase::Lower;
};

}  // namespace

// The result has at least approxBytes bytes and runs on to the end of the last statement. With the
// same seed and shape a shorter text is the beginning of a longer one, because the size decides
// just when to stop.
std::string GenerateZ80Source(std::size_t approxBytes, std::uint32_t seed, SourceShape shape) {
  return SourceWriter(seed, shape).Generate(approxBytes);
}

}  // namespace declank::test
