#include "lexer/Parser.h"

#include <functional>

#include "lexer/Scanner.h"
#include "text/Unicode.h"

namespace declank {

namespace {

// The second character of a two-character operator that starts with `first`, or "" when there is none.
std::string_view OperatorSeconds(char first) {
  switch (first) {
    case '<':
      return "=><";
    case '>':
      return "=>";
    case '&':
      return "&";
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
  to.INum = from.INum;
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
      ScanString();
      break;
    case '#':
    case '$':
    case '%':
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
      ScanNumber();
      break;
    case ')':
    case ',':
    case '\\':
      SetSingle(I_Char);
      break;
    case '/':
    case ';':
    case '*':
      ScanMarker();
      break;
    default:
      if (scan::IsWordStart(Ch)) {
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

// The item text is the string as written: the converter writes it so, quotes and all.
void Lexer::ScanString() {
  const char* const end = scan::StringEnd(Here(), LineEnd());
  Item = I_String;
  ITxt = std::string_view(Here(), static_cast<std::size_t>(end - Here()));
  Advance(end);
}

// ";" and "//" start a comment that runs to the end of the line; "/*" and "*/" are items of two characters.
void Lexer::ScanMarker() {
  const scan::Marker marker = scan::MarkerAt(Here(), LineEnd());
  if (marker == scan::Marker::LineComment) {
    Item = I_Comment;
    ITxt = lTxt.substr(LPos - 1);
    LPos = LEnd + 1;
    return;
  }
  Item = I_Char;
  ITxt = lTxt.substr(LPos - 1, scan::MarkerSize(marker, Ch));
  LPos += static_cast<std::int32_t>(ITxt.size());
}

void Lexer::ScanWord() {
  const char* const start = Here();
  const char* const end = scan::WordEnd(start, LineEnd());
  ITxt = std::string_view(start, static_cast<std::size_t>(end - start));
  Advance(end);
  const TToken token = tokens_.TokenOf(ITxt);
  if (token == tNil) {
    Item = I_Ident;
    return;
  }
  Item = I_TokenN;
  ITokVal = token;
  if (scan::TakesPrime(token, Here(), LineEnd())) {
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

// Every item that begins with "#", "$", "%" or a digit: a number, or a lone prefix. Its text is built in
// TxtStore, as the scanner spells it.
void Lexer::ScanNumber() {
  const char* const start = Here();
  INum = scan::ReadNumber(start, LineEnd(), reading_);
  Item = INum.kind;
  INumVal = static_cast<std::int32_t>(INum.value);
  INumWide = INum.wide;
  TxtStore.resize(INum.width);
  scan::WriteItemText(INum, start, TxtStore.data());
  ITxt = TxtStore;
  Advance(INum.end);
}

}  // namespace declank
