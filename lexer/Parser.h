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
#include "lexer/Scanner.h"
#include "lexer/Tokens.h"
#include "text/Chars.h"

namespace declank {

// The lexer state, and a snapshot of it. Texts are views: lines belong to the line source, which outlives
// the scan; an item text that the lexer had to build lives in TxtStore, so a snapshot carries its own copy.
struct TLexPos {
  std::int32_t Line = 0;  // lines fetched so far: 1-based number of lTxt, 0-based index of the next line
  std::string_view lTxt;  // the current line, without its line break
  std::int32_t LPos = 0;  // 1-based position of the next byte to scan; > LEnd when the line is used up
  std::int32_t LEnd = 0;  // length of lTxt
  TItem Item = I_Null;
  std::string_view ITxt;
  std::int32_t INumVal = 0;
  TToken ITokVal = tNil;
  std::int32_t LastLPos = 0;  // LPos when the scan of the current item began
  // The digits of the current number item denote 2^32 or more; INumVal holds only their low 32 bits.
  bool INumWide = false;
  scan::Number INum;  // the current number item as the scanner read it; INumVal and INumWide come from it
  std::string TxtStore;
};

// The live lexer state is the lexer itself: callers read Item, ITxt, INumVal and ITokVal directly.
class Lexer : public TLexPos {
 public:
  // `reading`: what "#" and a leading zero mean in the source's dialect (the classic reading by default).
  Lexer(const LineSource& source, const TokenTable& tokens, scan::Reading reading = {})
      : source_(source), tokens_(tokens), reading_(reading) {}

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
  const char* Here() const { return lTxt.data() + LPos - 1; }
  const char* LineEnd() const { return lTxt.data() + LEnd; }
  void Advance(const char* to) { LPos = static_cast<std::int32_t>(to - lTxt.data()) + 1; }
  void ScanLineEnd();
  void ScanString();
  void ScanMarker();
  void ScanWord();
  void ScanOperator();
  void ScanNonAscii();
  void ScanNumber();
  void SetSingle(TItem kind);

  const LineSource& source_;
  const TokenTable& tokens_;
  scan::Reading reading_;
  char Ch = '\0';
};

}  // namespace declank
