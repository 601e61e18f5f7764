// Types shared by the lexer, the scanner and their callers: the kind of a lexical item and the Roman
// numeral reader.
#pragma once

#include <cstdint>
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
  I_String,  // in double quotes or in apostrophes, as written: to its closing quote or the line's end
  I_Float,
  I_HorribleBin,  // binary digits with the suffix B
  I_HorribleHex,  // 0x prefix or H suffix
  I_Octal,        // Q or O suffix, or a leading zero
  I_Comment,      // from ";" or "//" to the end of the line
  I_WhiteSpace,   // one space or one tab
  I_Unknown,      // a number start the numeric scanner does not recognise
};

// Reads a Roman numeral, each letter compared only with its right neighbour ("IIX" is 10, "IM" is 999).
std::int32_t RomanToInt(std::string_view text);

}  // namespace declank
