// The rules for words and the gaps between items, stated once for the item path and the line fast path:
// the case a keyword is written in, the renaming of TEXT, BYTE and WORD, the directives before which a "."
// is dropped and where, how a blank is written, and the directives whose operand is free text. The
// dialect's row (conversion/Dialects.h) says which words are data directives, whether a dot may go, and
// which directives take free text.
#pragma once

#include <cstdint>
#include <string_view>

#include "conversion/Conversion.h"
#include "conversion/Dialects.h"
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

// TEXT and BYTE become "db", WORD "dw", in upper case where that is in force, where `renamed` (a set of
// RenamedWords) makes them data directives; "" for every other token. Glued to the word or number before
// it, a keyword keeps its name ("5TEXT" would become the number "5db").
constexpr std::string_view RenamedKeyword(TToken token, KeywordCase keywordCase, std::uint8_t renamed) {
  if (token != tTEXT && token != tBYTE && token != tWORD) return {};
  const std::uint8_t word = token == tTEXT   ? kRenamesText
                            : token == tBYTE ? kRenamesByte
                            : token == tWORD ? kRenamesWord
                                             : 0;
  if ((word & renamed) == 0) return {};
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

// Where a directive stands on a line of which `written` has been written: first on the
// line after its blanks, or after a label (a word in the first column, or a word with its colon) and
// blanks. Where the dialect has dotted labels (".loop"), the first column is a label's.
bool AtDirective(std::string_view written, bool dottedLabels);

// The word rules of one run: its options over its dialect's row.
class WordRules {
 public:
  explicit WordRules(const ConversionOptions& options);

  KeywordCase Case() const { return case_; }
  std::string_view Renamed(TToken token, KeywordCase keywordCase) const {
    return RenamedKeyword(token, keywordCase, renamed_);
  }
  // A "." may go before some directive: strip-dots is on and the dialect needs no dot.
  bool StripsDots() const { return stripDots_; }
  // The "." before a directive of the dot set goes where a directive stands, and not before a label
  // being defined (`after`, the byte after the directive's word, is ":"): never before an operand
  // ("jr nz,.loop") nor a label (".loop:").
  bool DropsDot(std::string_view written, char after) const {
    return after != ':' && AtDirective(written, dottedLabels_);
  }
  // The word written last, `word`, is a directive whose operand is free text, left as written (a title's
  // words keep their case). A quick test first: few words are as short and begin so.
  bool TakesFreeText(std::string_view written, std::string_view word) const;
  // A word that is no keyword of the classic table may be one of the dialect's own, or a free-text
  // directive, only when one of them has its length and first letter: a test of one bit, which few words
  // pass.
  [[gnu::always_inline]] bool MayBeOfNote(std::string_view word) const {
    return ((notedSizes_[static_cast<unsigned char>(word.front())] >> (word.size() & 31)) & 1u) != 0;
  }
  // `word` is a keyword of the dialect's own, in one of the two spellings keywords have (all upper or all
  // lower case): it is re-cased as keywords are, and is no label.
  bool IsDialectKeyword(std::string_view word) const { return MayBeOfNote(word) && IsOwnKeyword(word); }
  // The free-text directive `word` opens a block of free text.
  bool OpensBlock(std::string_view word) const;
  // In a dialect with dotted labels, a keyword right after a "." that stays is a label's name: it keeps
  // its spelling.
  bool NamesLabelAfter(char lastWritten) const { return dottedLabels_ && lastWritten == '.'; }
  bool HasDottedLabels() const { return dottedLabels_; }

 private:
  KeywordCase case_;
  std::uint8_t renamed_;
  bool stripDots_;
  bool dottedLabels_;
  const std::array<std::string_view, 6>& freeText_;
  std::string_view freeTextBlock_;
  const std::array<std::string_view, 16>& keywords_;
  // By first byte (in either case), the lengths of the dialect's own keywords and free-text directives
  // (modulo 32: a longer word may be let through, and is then looked at whole).
  std::array<std::uint32_t, 256> notedSizes_{};

  bool IsOwnKeyword(std::string_view word) const;
};

}  // namespace declank
