// Types shared by the lexer and its callers: the kind of a lexical item, the snapshot of the lexer state,
// and the Roman numeral reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lexer/Tokens.h"

namespace declank {

enum TItem : std::uint8_t {
  I_Null,    // end of input; text one carriage return
  I_EOL,     // end of line; text one carriage return
  I_TokenN,  // keyword; ITokVal holds its token
  I_Ident,   // any other word
  I_Char,    // punctuation or operator of one or two characters, or one non-ASCII character
  I_Integer,
  I_String,  // in double quotes or in apostrophes
  I_Float,
  I_HorribleBin,  // binary digits with the suffix B
  I_HorribleHex,  // 0x prefix or H suffix
  I_Octal,        // Q or O suffix, or a leading zero
  I_Comment,      // from ";" or "//" to the end of the line
  I_WhiteSpace,   // one space or one tab
  I_Unknown,      // a number start the numeric scanner does not recognise
};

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
  std::string TxtStore;
};

// Reads a Roman numeral, each letter compared only with its right neighbour ("IIX" is 10, "IM" is 999).
std::int32_t RomanToInt(std::string_view text);

}  // namespace declank
