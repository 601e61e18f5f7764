#include "lexer/Parser.h"

#include <array>
#include <functional>

#include "lexer/NumberReading.h"
#include "text/Chars.h"
#include "text/Unicode.h"

namespace declank {

namespace {

enum CharClass : std::uint8_t { kOther = 0, kWordStart = 1, kWordChar = 2, kHexDigit = 4, kRoman = 8 };

// The shared character classes as one table, so that a scan makes one look-up a byte.
constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    classes[byte] = (text::IsWordStart(c) ? kWordStart : 0) | (text::IsWordChar(c) ? kWordChar : 0) |
                    (text::HexDigitValue(c) >= 0 ? kHexDigit : 0);
  }
  for (const char c : {'C', 'D', 'I', 'L', 'M', 'V', 'X'}) classes[c] = classes[c + 32] |= kRoman;
  return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

bool Is(char c, CharClass charClass) { return kClasses[static_cast<unsigned char>(c)] & charClass; }
bool IsHexDigit(char c) { return Is(c, kHexDigit); }
bool IsRomanLetter(char c) { return Is(c, kRoman); }
bool IsWordChar(char c) { return Is(c, kWordChar); }
using text::IsDigit;
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
std::uint32_t HexValue(char c) { return static_cast<std::uint32_t>(text::HexDigitValue(c)); }

// The second character of a two-character operator that starts with `first`, or "" when there is none.
std::string_view OperatorSeconds(char first) {
  switch (first) {
    case '<':
      return "=><";
    case '>':
      return "=>";
    case '&':
      return "&";
    case '*':
      return "/";
    case '!':
      return "=";
    case '.':
      return ".";
    case '=':
      return "=";
    case ':':
      return "=:";
    case '|':
      return "|";
    default:
      return "";
  }
}

}  // namespace

void Lexer::ResetLexer() {
  Line = 0;
  LPos = 1;
  LEnd = 0;
  NextItem();
}

bool Lexer::ReadNextLine() {
  LPos = 1;
  lTxt = source_.LineAt(Line);
  LEnd = static_cast<std::int32_t>(lTxt.size());
  Line += 1;
  return LEnd > 0;
}

namespace {

// Copies the lexer state from one record to another. A text that lives in the source's TxtStore is
// copied into the destination's own, so neither record depends on the other afterwards.
void CopyLexPos(const TLexPos& from, TLexPos& to) {
  const std::string_view text = from.ITxt;
  const char* const store = from.TxtStore.data();
  const bool textIsBuilt = !text.empty() && std::greater_equal<const char*>()(text.data(), store) &&
                           std::less<const char*>()(text.data(), store + from.TxtStore.size());
  to.Line = from.Line;
  to.LPos = from.LPos;
  to.LEnd = from.LEnd;
  to.lTxt = from.lTxt;
  to.Item = from.Item;
  to.INumVal = from.INumVal;
  to.INumWide = from.INumWide;
  to.ITokVal = from.ITokVal;
  to.LastLPos = from.LastLPos;
  if (textIsBuilt) {
    to.TxtStore.assign(text);
    to.ITxt = to.TxtStore;
  } else {
    to.ITxt = text;
  }
}

}  // namespace

void Lexer::SaveLexPos(TLexPos& pos) const { CopyLexPos(*this, pos); }

void Lexer::RestoreLexPos(const TLexPos& pos) { CopyLexPos(pos, *this); }

void Lexer::NextItem() {
  LastLPos = LPos;
  if (LPos > LEnd) {
    ScanLineEnd();
    return;
  }
  Ch = lTxt[LPos - 1];
  switch (Ch) {
    case '\t':
    case ' ':
      Item = I_WhiteSpace;
      ITxt = " ";
      LPos += 1;
      break;
    case '"':
    case '\'':
      ScanString(Ch);
      break;
    case '#':
      ScanHash();
      break;
    case '$':
      ScanDollar();
      break;
    case '%':
      ScanPercent();
      break;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
      ScanDigit();
      break;
    case ')':
    case ',':
    case '\\':
      SetSingle(I_Char);
      break;
    case '/':
      ScanSlash();
      break;
    case ';':
      Item = I_Comment;
      ITxt = lTxt.substr(LPos - 1);
      LPos = LEnd + 1;
      break;
    default:
      if (Is(Ch, kWordStart)) {
        ScanWord();
      } else if (static_cast<unsigned char>(Ch) >= 0x80) {
        ScanNonAscii();
      } else {
        ScanOperator();
      }
      break;
  }
}

void Lexer::ScanLineEnd() {
  ITxt = "\r";
  if (ReadNextLine()) {
    Item = I_EOL;
  } else {
    Item = source_.LineCount() > Line ? I_EOL : I_Null;
  }
}

void Lexer::SetSingle(TItem kind) {
  Item = kind;
  ITxt = lTxt.substr(LPos - 1, 1);
  LPos += 1;
}

void Lexer::BeginBuiltText(std::string_view start) {
  TxtStore.clear();
  TxtStore.append(start);
  ITxt = TxtStore;
}

void Lexer::AppendBuilt(char c) {
  TxtStore.push_back(c);
  ITxt = TxtStore;
}

void Lexer::AppendUpperCase(std::string_view text) {
  const std::size_t at = TxtStore.size();
  TxtStore.append(text);
  for (std::size_t i = at; i < TxtStore.size(); ++i) TxtStore[i] = UpperCase(TxtStore[i]);
  ITxt = TxtStore;
}

// A doubled quote stands for one quote; in a double-quoted string a backslash keeps the next character
// inside, since many assemblers read it as an escape. The closing quote is added when the line ends first.
void Lexer::ScanString(char quote) {
  BeginBuiltText(std::string_view(&quote, 1));
  LPos += 1;
  bool closed = false;
  while (LPos <= LEnd && !closed) {
    const char d = At(LPos);
    if (d == '\\' && quote == '"' && LPos < LEnd) {
      AppendBuilt(d);
      AppendBuilt(At(LPos + 1));
      LPos += 2;
    } else if (d != quote) {
      AppendBuilt(d);
      LPos += 1;
    } else if (LPos < LEnd && At(LPos + 1) == quote) {
      AppendBuilt(quote);
      LPos += 2;
    } else {
      LPos += 1;
      closed = true;
    }
  }
  AppendBuilt(quote);
  Item = I_String;
}

// "//" starts a comment that runs to the end of the line; "/*" is a two-character item.
void Lexer::ScanSlash() {
  SetSingle(I_Char);
  if (LPos > LEnd) return;
  if (At(LPos) == '*') {
    LPos += 1;
    ITxt = lTxt.substr(LastLPos - 1, 2);
  } else if (At(LPos) == '/') {
    Item = I_Comment;
    ITxt = lTxt.substr(LastLPos - 1);
    LPos = LEnd + 1;
  }
}

void Lexer::ScanWord() {
  const char* const start = lTxt.data() + LPos - 1;
  const char* const end = lTxt.data() + LEnd;
  const char* p = start + 1;
  while (p < end && IsWordChar(*p)) ++p;
  ITxt = std::string_view(start, static_cast<std::size_t>(p - start));
  LPos += static_cast<std::int32_t>(p - start);
  const TToken token = tokens_.TokenOf(ITxt);
  if (token == tNil) {
    Item = I_Ident;
    return;
  }
  Item = I_TokenN;
  ITokVal = token;
  if (token == tAF && At(LPos) == '\'') {
    LPos += 1;
    ITokVal = tAFPRIME;
    ITxt = ItemSource();
  }
}

void Lexer::ScanOperator() {
  SetSingle(I_Char);
  if (LPos <= LEnd && OperatorSeconds(Ch).find(At(LPos)) != std::string_view::npos) {
    LPos += 1;
    ITxt = ItemSource();
  }
}

void Lexer::ScanNonAscii() {
  LPos += static_cast<std::int32_t>(text::Utf8CharLength(lTxt, static_cast<std::size_t>(LPos - 1)));
  Item = I_Char;
  ITxt = ItemSource();
}

// A "$" without hex digits is the location counter, a character of its own.
void Lexer::ScanDollar() {
  BeginBuiltText("$");
  LPos += 1;
  ScanHexDigits();
}

void Lexer::ScanHash() {
  BeginBuiltText("#");
  LPos += 1;
  if (!ScanHexDigits()) Item = I_Unknown;
}

// Appends the hex digits at LPos to the built text and reads them; without any the item is the one
// character before them and the result is false.
bool Lexer::ScanHexDigits() {
  Item = I_Integer;
  INumVal = 0;
  INumWide = false;
  const std::int32_t start = LPos;
  std::uint32_t value = 0;
  for (char c = At(LPos); IsHexDigit(c); c = At(++LPos)) {
    INumWide = INumWide || (value >> 28) != 0;
    value = value * 16 + HexValue(c);
  }
  if (LPos == start) {
    Item = I_Char;
    return false;
  }
  AppendUpperCase(lTxt.substr(start - 1, LPos - start));
  INumVal = static_cast<std::int32_t>(value);
  return true;
}

// Binary digits with any run of blanks between them ("%1  1" reads as "%11"); the blanks after the last
// digit belong to the item's extent but not to its text. A tab counts as a blank here, since the conversion
// writes it as one: "%1\t0" must read as its output "%1 0" does.
void Lexer::ScanPercent() {
  Item = I_Integer;
  INumVal = 0;
  INumWide = false;
  BeginBuiltText("%");
  LPos += 1;
  const char first = At(LPos);
  if (first != '0' && first != '1') {
    Item = I_Char;
    return;
  }
  std::uint32_t value = 0;
  for (char c = At(LPos); c == '0' || c == '1' || text::IsBlank(c); c = At(LPos)) {
    if (c == '0' || c == '1') {
      AppendBuilt(c);
      INumWide = INumWide || (value >> 31) != 0;
      value = value * 2 + static_cast<std::uint32_t>(c - '0');
    }
    LPos += 1;
  }
  INumVal = static_cast<std::int32_t>(value);
}

void Lexer::ScanDigit() {
  Item = I_Integer;
  BeginBuiltText(std::string_view(&Ch, 1));
  const char second = LPos + 1 <= LEnd ? At(LPos + 1) : '\0';
  if (Ch == '0' && (second == 'x' || second == 'X')) {
    const std::int32_t x = LPos + 1;
    LPos += 2;
    BeginBuiltText("0x");  // the x comes out in lower case, the digits in upper case
    if (ScanHexDigits()) {
      Item = I_HorribleHex;
    } else {
      BackOffToZero(x);
    }
  } else if (Ch == '0' && (second == 'r' || second == 'R')) {
    const std::int32_t r = LPos + 1;
    LPos += 2;
    if (!ScanRomanDigits()) BackOffToZero(r);
  } else {
    ScanNumber();
  }
}

// A "0x" or "0r" without a digit of its kind is the number 0; the scan goes on at the letter.
void Lexer::BackOffToZero(std::int32_t letterPos) {
  Item = I_Integer;
  INumVal = 0;
  INumWide = false;
  ITxt = "0";
  LPos = letterPos;
}

// Reads the Roman letters at LPos; false when there are none.
bool Lexer::ScanRomanDigits() {
  TxtStore.clear();
  ITxt = TxtStore;
  if (!IsRomanLetter(At(LPos))) return false;
  while (IsRomanLetter(At(LPos))) {
    AppendBuilt(UpperCase(At(LPos)));
    LPos += 1;
  }
  INumVal = RomanToInt(ITxt);
  INumWide = false;
  Item = I_Integer;
  return true;
}

void Lexer::ScanNumber() {
  const std::int32_t start = LPos;
  LPos += 1;
  while (IsHexDigit(At(LPos))) LPos += 1;
  TxtStore.clear();
  AppendUpperCase(lTxt.substr(start - 1, LPos - start));
  const char suffix = UpperCase(At(LPos));
  const TNumberRun number = ReadNumberRun(TxtStore, suffix);
  Item = number.kind;
  if (number.takesSuffix) {
    AppendBuilt(suffix);
    LPos += 1;
  }
  if (Item == I_Integer && At(LPos) == '.' && !(LPos + 1 <= LEnd && At(LPos + 1) == '.')) {
    AppendBuilt('.');
    LPos += 1;
    while (IsDigit(At(LPos))) {
      AppendBuilt(At(LPos));
      LPos += 1;
    }
    Item = I_Float;
  }
  INumVal = static_cast<std::int32_t>(number.reading.value);
  INumWide = number.reading.wide;
}

}  // namespace declank
