// The lexer: turns input lines into lexical items, one per NextItem, with the numeric literal scanner
// for every item that begins with "#", "$", "%" or a digit.
//
// Text is UTF-8 and the lexer is byte-transparent: every syntax decision is on ASCII bytes, and a
// non-ASCII character (a well-formed UTF-8 sequence, or a byte that starts none) is an I_Char item of
// its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lexer/Common.h"
#include "lexer/LineSource.h"
#include "lexer/Tokens.h"
#include "text/Chars.h"

namespace declank {

// The live lexer state is the lexer itself: callers read Item, ITxt, INumVal and ITokVal directly.
class Lexer : public TLexPos {
 public:
  Lexer(const LineSource& source, const TokenTable& tokens) : source_(source), tokens_(tokens) {}

  void ResetLexer();
  void NextItem();
  bool ReadNextLine();
  void SaveLexPos(TLexPos& pos) const;
  void RestoreLexPos(const TLexPos& pos);

  // The current item as the source line spells it (prefixes, suffixes, case and quotes as written).
  // Meaningful for items that lie on one line, that is every kind but the line ends.
  std::string_view ItemSource() const {
    return std::string_view(lTxt.data() + LastLPos - 1, static_cast<std::size_t>(LPos - LastLPos));
  }

  // Consumes the blanks that directly follow a white-space item, each of which would be a white-space
  // item of its own, and returns how many there were: a fast way through indentation.
  std::int32_t SkipBlankRun() {
    const std::int32_t start = LPos;
    while (LPos <= LEnd && text::IsBlank(lTxt[LPos - 1])) ++LPos;
    return LPos - start;
  }

 private:
  char At(std::int32_t pos) const { return pos <= LEnd ? lTxt[pos - 1] : '\0'; }
  void ScanLineEnd();
  void ScanString(char quote);
  void ScanSlash();
  void ScanWord();
  void ScanOperator();
  void ScanNonAscii();
  void ScanDollar();
  void ScanHash();
  void ScanPercent();
  void ScanDigit();
  bool ScanHexDigits();
  bool ScanRomanDigits();
  void BackOffToZero(std::int32_t letterPos);
  void ScanNumber();
  void SetSingle(TItem kind);
  void BeginBuiltText(std::string_view start);
  void AppendBuilt(char c);
  void AppendUpperCase(std::string_view text);

  const LineSource& source_;
  const TokenTable& tokens_;
  char Ch = '\0';
};

}  // namespace declank
