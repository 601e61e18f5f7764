/*
 * Judges a word or dot by the line text written so far: whether it stands where a directive can,
 * and whether the dialect gives the word a role of its own. The constructor takes over the
 * dialect's row and builds a filter of word lengths by first byte, which the later queries only
 * read. Dropping a dot and finding free text share one position test, so both agree on what may
 * precede a directive.
 */
#include "conversion/KeywordRules.h"

#include <array>

namespace declank {

namespace {

// The size must match the list: with fewer entries the rest would be value 0, and that token would
// join the set.
constexpr std::array<TToken, 80> kSpuriousDotTokens = {
    tORG,       tEQU,         tDEFB,    tDEFW,    tDEFL,      tDEFS,       tDB,         tDW,
    tDL,        tDS,          tDF,      tDBX,     tDBXO,      tDG,         tAND,        tOR,
    tXOR,       tNOT,         tDEF,     tLOW,     tHIGH,      tWORD,       tADC,        tADD,
    tALIGN,     tBIT,         tDISP,    tOPT,     tENT,       tDEFM,       tIF,         tELSE,
    tELSEIF,    tELIF,        tENDIF,   tLOOP,    tLEND,      tSTRUCT,     tSEND,       tREPEAT,
    tUNTIL,     tWHILE,       tWEND,    tEND,     tINCLUDE,   tMACRO,      tMEND,       tPROC,
    tPEND,      tRETP,        tSEGMENT, tMOD,     tROUND,     tINT,        tFRAC,       tLENGTH,
    tSETRADIX,  tFOR,         tTO,      tSTEP,    tFEND,      tNEXT,       tTOSTR,      tTOHEX,
    tDEFAULT,   tSWITCH,      tCASE,    tENDCASE, tENDSWITCH, tOPTIONLIST, tOPTIONSIZE, tOPTIONBOOL,
    tOPTIONINT, tOPTIONFLOAT, tLABEL,   tPROFILE, tREPT,      tLOCAL,      tBYTE,       tTEXT,
};

constexpr std::array<bool, 256> MakeSpuriousDotSet() {
  std::array<bool, 256> set{};
  for (const TToken token : kSpuriousDotTokens) set[token] = true;
  return set;
}

constexpr std::array<bool, 256> kSpuriousDotSet = MakeSpuriousDotSet();

}  // namespace

bool IsSpuriousDotToken(TToken token) { return kSpuriousDotSet[token]; }

bool AtDirective(std::string_view written, bool dottedLabels) {
  std::size_t i = 0;
  while (i < written.size() && text::IsBlank(written[i])) ++i;
  // Only blanks so far: "  " is a directive's place either way, "" only without dotted labels.
  if (i == written.size()) return !(dottedLabels && written.empty());
  const std::size_t label = i;
  if (written[i] == '.') ++i;
  if (i == written.size() || !scan::IsWordStart(written[i])) return false;
  i = static_cast<std::size_t>(scan::WordEnd(written.data() + i, written.data() + written.size()) -
                               written.data());
  const bool colon = i < written.size() && written[i] == ':';
  if (!colon && label != 0) return false;  // an indented word without its colon is the directive itself
  while (i < written.size() && written[i] == ':') ++i;
  const std::size_t blanks = i;
  while (i < written.size() && text::IsBlank(written[i])) ++i;
  // "loop " and "loop:" pass; "loop" fails, as the next word would be glued to it, and "ld a,"
  // fails because text follows the blanks.
  return i == written.size() && (colon || i > blanks);
}

// `freeText_` and `keywords_` are references into the dialect's row, so the row must outlive this
// object.
WordRules::WordRules(const ConversionOptions& options)
    : case_(CaseOf(options)),
      renamed_(DialectRules(options.dialect).renamed),
      stripDots_(options.cbStripSpuriousDPs && !DialectRules(options.dialect).keepsDots),
      dottedLabels_(DialectRules(options.dialect).dottedLabels),
      freeText_(DialectRules(options.dialect).freeText),
      freeTextBlock_(DialectRules(options.dialect).freeTextBlock),
      keywords_(DialectRules(options.dialect).keywords) {
  const auto note = [this](std::string_view word) {
    if (word.starts_with('.')) word.remove_prefix(1);
    if (word.empty()) return;
    // An entry ".abc" loses its dot and sets bit 3 under both "a" and "A"; a word of 35 bytes
    // shares that bit.
    const std::uint32_t size = 1u << (word.size() & 31);
    notedSizes_[static_cast<unsigned char>(word.front())] |= size;
    notedSizes_[static_cast<unsigned char>(text::AsciiUpper(word.front()))] |= size;
  };
  for (const std::string_view word : keywords_) note(word);
  for (const std::string_view word : freeText_) note(word);
}

bool WordRules::IsOwnKeyword(std::string_view word) const {
  if (word.empty()) return false;
  // The first letter picks the spelling to compare with: "Abc" is held against "ABC" and fails at
  // its second byte. The row's words must be in lower case for both spellings to match.
  const bool upper = text::AsciiUpper(word.front()) == word.front();
  for (const std::string_view keyword : keywords_) {
    if (keyword.empty()) break;
    if (keyword.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      same = word[i] == (upper ? text::AsciiUpper(keyword[i]) : keyword[i]);
    }
    if (same) return true;
  }
  return false;
}

bool WordRules::OpensBlock(std::string_view word) const {
  // The first byte of the block's name is left out of the comparison; the test for empty is needed
  // because substr(1) of an empty view throws.
  const std::string_view name = freeTextBlock_.substr(freeTextBlock_.empty() ? 0 : 1);
  return !name.empty() && text::EqualsLowerCase(word, name);
}

bool WordRules::TakesFreeText(std::string_view written, std::string_view word) const {
  if (!MayBeOfNote(word)) return false;
  for (const std::string_view directive : freeText_) {
    if (directive.empty()) break;
    const bool dotted = directive.front() == '.';
    const std::string_view name = directive.substr(dotted ? 1 : 0);
    if (!text::EqualsLowerCase(word, name)) continue;
    // `word` must be the tail of `written`, or this cuts at the wrong place.
    std::string_view before = written.substr(0, written.size() - word.size());
    if (dotted) {
      if (before.empty() || before.back() != '.') continue;
      // The position is judged from before the dot: "  .abc" leaves "  ", which passes.
      before.remove_suffix(1);
    }
    if (AtDirective(before, dottedLabels_)) return true;
  }
  return false;
}

}  // namespace declank
