// The rules for words and the gaps between items, stated once for the item path and the line fast path:
// the case a keyword is written in, the renaming of TEXT, BYTE and WORD, the directives before which a "."
// is dropped, how a blank is written, and when an item counts as glued to the one before it (and so keeps
// its spelling).
#pragma once

#include <cstdint>
#include <string_view>

#include "conversion/Conversion.h"
#include "lexer/Scanner.h"
#include "lexer/Tokens.h"

namespace declank {

enum class KeywordCase : std::uint8_t { Keep, Lower, Upper };

// Lower case wins while both boxes are checked.
constexpr KeywordCase CaseOf(const ConversionOptions& options) {
  return options.cbTokensToLowerCase   ? KeywordCase::Lower
         : options.cbTokensToUpperCase ? KeywordCase::Upper
                                       : KeywordCase::Keep;
}

// A keyword's byte in the case in force.
[[gnu::always_inline]] inline char CasedByte(KeywordCase keywordCase, char c) {
  return keywordCase == KeywordCase::Upper   ? text::AsciiUpper(c)
         : keywordCase == KeywordCase::Lower ? text::AsciiLower(c)
                                             : c;
}

// TEXT and BYTE become "db", WORD "dw", in upper case where that is in force; "" for every other token.
// Glued to the word or number before it, a keyword keeps its name ("5TEXT" would become the number "5db").
constexpr std::string_view RenamedKeyword(TToken token, KeywordCase keywordCase) {
  if (token != tTEXT && token != tBYTE && token != tWORD) return {};
  const bool upper = keywordCase == KeywordCase::Upper;
  return token == tWORD ? (upper ? "DW" : "dw") : (upper ? "DB" : "db");
}

// The token a renamed keyword stands for afterwards.
constexpr TToken RenamedToken(TToken token) { return token == tWORD ? tDW : tDB; }

// Keywords before which a "." is dropped (".org", ".equ"); tNil and tAFPRIME are none.
bool IsSpuriousDotToken(TToken token);

// A "." may be dropped, before such a keyword, while dots are stripped and the dot is not glued to the word
// or number before it ("10.equ" is no "10equ").
constexpr bool MayDropDot(bool stripDots, bool glued) { return stripDots && !glued; }

// How both drivers write a blank or tab of the source between items: as it stands where the blanks are
// kept, else as one blank.
constexpr char WrittenBlank(char blank, bool keepBlanks) { return keepBlanks ? blank : ' '; }

// The output's last byte belongs to a word or a number, so the next item is glued to it.
[[gnu::always_inline]] inline bool GluesToNext(char lastWritten) {
  return scan::IsWordChar(lastWritten) || lastWritten == '#';
}

}  // namespace declank
