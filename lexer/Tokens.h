// The assembler's vocabulary: the token enumeration, the keyword list, and the keyword table that maps a
// word to its token.
//
// Keywords are known in exactly two forms, all upper case and all lower case. The table is a CRC-hashed
// set of 256 buckets; building it is cheap, and a built table is only read, so conversions may share one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>

namespace declank {

// Every token in ordinal order; the ordinals are fixed because tokens are tested by value and by sets.
// Six tokens a line, so that an ordinal is easy to count.
// clang-format off
#define DECLANK_TOKENS(X) \
  X(tNil) X(tORG) X(tEQU) X(tDEFB) X(tDEFW) X(tDEFL) \
  X(tDEFS) X(tDB) X(tDW) X(tDL) X(tDS) X(tDF) \
  X(tDBX) X(tDBXO) X(tDG) X(tAND) X(tOR) X(tXOR) \
  X(tNOT) X(tDEF) X(tLOW) X(tHIGH) X(tWORD) X(tSUM_MEM) \
  X(tXOR_MEM) X(tTOLMRAND) X(tADC) X(tADD) X(tAF) X(tAFPRIME) \
  X(tA) X(tALIGN) X(tBIT) X(tCCF) X(tBC) X(tB) \
  X(tCALL) X(tCCR) X(tCPDR) X(tCPD) X(tCPIR) X(tCPI) \
  X(tCPL) X(tCP) X(tC) X(tDAA) X(tDEC) X(tDE) \
  X(tDI) X(tDISP) X(tDJNZ) X(tD) X(tEXX) X(tEX) \
  X(tEI) X(tE) X(tF) X(tHALT) X(tHL) X(tH) \
  X(tIM) X(tIN) X(tINC) X(tINDR) X(tIND) X(tINIR) \
  X(tINI) X(tIXL) X(tIXH) X(tIX) X(tIYL) X(tIYH) \
  X(tIY) X(tI) X(tJP) X(tJR) X(tLDDR) X(tLDD) \
  X(tLDIR) X(tLDI) X(tLD) X(tL) X(tM) X(tNEG) \
  X(tNOP) X(tNC) X(tNV) X(tNZ) X(tOTDR) X(tOTIR) \
  X(tOUTD) X(tOUTI) X(tOUT) X(tOPT) X(tPUSH) X(tPOP) \
  X(tPE) X(tPO) X(tP) X(tRETN) X(tRETI) X(tRET) \
  X(tRES) X(tRLCA) X(tRLC) X(tRLA) X(tRL) X(tRLD) \
  X(tRRCA) X(tRRC) X(tRRA) X(tRR) X(tRRD) X(tRST) \
  X(tR) X(tSBC) X(tSCF) X(tSET) X(tSLA) X(tSP) \
  X(tSRA) X(tSRL) X(tSUB) X(tSLI) X(tV) X(tZ) \
  X(tEOR) X(tSTRICT) X(tEXTENDED) X(tOUTPUT_SZX) X(tOUTPUT_BIN) X(tENT) \
  X(tTOLMPRINT) X(tTOLMPRINTHEX) X(tSHL) X(tSHR) X(tDEFM) X(tIF) \
  X(tELSE) X(tELSEIF) X(tELIF) X(tENDIF) X(tLOOP) X(tLEND) \
  X(tSTRUCT) X(tSEND) X(tREPEAT) X(tUNTIL) X(tWHILE) X(tWEND) \
  X(tIMPORT_BIN) X(tIMPORT_HEX) X(tINV) X(tEND) X(tINCLUDE) X(tEXPORT_SYM) \
  X(tMACRO) X(tMEND) X(tPROC) X(tPEND) X(tRETP) X(tNOFLOW) \
  X(tSEGMENT) X(tMOD) X(tROUND) X(tFLT) X(tSIN) X(tCOS) \
  X(tTAN) X(tLOG) X(tEXP) X(tLN) X(tASIN) X(tACOS) \
  X(tATAN) X(tABS) X(tINT) X(tFRAC) X(tSQRT) X(tLENGTH) \
  X(tTOLMERROR) X(tTOLMERRORHEX) X(tOUTPUT_INTEL) X(tOUTPUT_SREC) X(tTOLMPRINTROMAN) X(tSETRADIX) \
  X(tOUTPUT_UNIT) X(tOUTPUT_DB) X(tENABLED) X(tEMULATE_SPECTRUM) X(tIMPORT_COMPARISON) X(tMEM_CODE) \
  X(tMEM_RO) X(tMEM_WO) X(tMEM_VAR) X(tMEM_VOID) X(tMEM_SMC) X(tTOLMCOMPRESS) \
  X(tROMAN) X(tMORSE) X(tokBITMAP) X(tINVBITMAP) X(tFOR) X(tTO) \
  X(tSTEP) X(tFEND) X(tNEXT) X(tTOSTR) X(tTOHEX) X(tDEFAULT) \
  X(tSWITCH) X(tCASE) X(tENDCASE) X(tENDSWITCH) X(tOPTIONLIST) X(tOPTIONSIZE) \
  X(tOPTIONBOOL) X(tOPTIONINT) X(tOPTIONFLOAT) X(tLABEL) X(tPROFILE) X(tREPT) \
  X(tLOCAL) X(tOUTPUT_PARA) X(tMULTIPASS) X(tOUTPUT_TZX) X(tCHR) X(tBYTE) \
  X(tTEXT) X(tOUTPUT_TAP_BLOCK) X(tOUTPUT_TZX_BLOCK) X(tOUTPUT_Z80) X(tOUTPUT_SNA) X(tOUTPUT_TAP) \
  X(tTOLMGETFILELENGTH) X(tTOLMINVOKE) X(tTOLMKEYADDR) X(tTOLMKEYMASK) X(tTOLM_MEM) X(tTOLMPAGE) \
  X(tTOLMSYNTAXHIGHLIGHT) X(tTOLMTIMERSTART) X(tTOLMTIMERSTOP)
// clang-format on

enum TToken : std::uint8_t {
#define DECLANK_TOKEN_ENUM(name) name,
  DECLANK_TOKENS(DECLANK_TOKEN_ENUM)
#undef DECLANK_TOKEN_ENUM
};

// The one keyword list that every keyword table is built from: each token's name without its leading "t",
// then the further names of some tokens, all in upper case. A keyword is known in this form and in
// lower case.
struct Keyword {
  std::string_view text;
  TToken token;
};

#define DECLANK_TOKEN_NAME(name) std::string_view(#name),
inline constexpr std::string_view kTokenNames[] = {DECLANK_TOKENS(DECLANK_TOKEN_NAME)};
#undef DECLANK_TOKEN_NAME

// Tokens whose name is no keyword: the empty token, "af'" (read as "af" and its apostrophe), and two whose
// keyword is spelt otherwise (below).
constexpr bool HasOwnKeyword(TToken token) {
  return token != tNil && token != tAFPRIME && token != tokBITMAP && token != tTOLM_MEM;
}

// Keywords that are not simply a token's name without its leading "t".
inline constexpr Keyword kExtraKeywords[] = {
    {"BITMAP", tokBITMAP},
    {"TOLMMEM", tTOLM_MEM},
    {"DEFINED", tDEF},
    {"DEFF", tDF},
    {"DEFG", tDG},
    {"LX", tIXL},
    {"HX", tIXH},
    {"LY", tIYL},
    {"HY", tIYH},
    {"DUP", tLOOP},
    {"ENDL", tLEND},
    {"EDUP", tLEND},
    {"ENDW", tWEND},
    {"ENDM", tMEND},
    {"ENDMACRO", tMEND},
    {"ENDP", tPEND},
    {"OUTPUT_MOTOROLA", tOUTPUT_SREC},
    {"TOLMEMULATE", tEMULATE_SPECTRUM},
};

constexpr std::size_t CountKeywords() {
  std::size_t count = std::size(kExtraKeywords);
  for (std::size_t ordinal = 0; ordinal < std::size(kTokenNames); ++ordinal) {
    count += HasOwnKeyword(static_cast<TToken>(ordinal)) ? 1 : 0;
  }
  return count;
}

constexpr std::array<Keyword, CountKeywords()> MakeKeywords() {
  std::array<Keyword, CountKeywords()> keywords{};
  std::size_t next = 0;
  for (std::size_t ordinal = 0; ordinal < std::size(kTokenNames); ++ordinal) {
    const auto token = static_cast<TToken>(ordinal);
    if (HasOwnKeyword(token)) keywords[next++] = {kTokenNames[ordinal].substr(1), token};
  }
  for (const Keyword& keyword : kExtraKeywords) keywords[next++] = keyword;
  return keywords;
}

inline constexpr std::array<Keyword, CountKeywords()> kKeywords = MakeKeywords();

struct TTokenEntry;
using pTTokenEntry = TTokenEntry*;

struct TTokenEntry {
  std::u16string Name;  // one case form, exactly as registered
  std::int32_t Len = 0;
  std::int32_t CRC = 0;
  std::int32_t Value = 0;  // the TToken ordinal; only its low byte is read
  pTTokenEntry AllTokensNext = nullptr;
  pTTokenEntry ListNext = nullptr;
};

class TokenTable {
 public:
  // Builds the table with the built-in keyword list.
  TokenTable();
  TokenTable(const TokenTable&) = delete;
  TokenTable& operator=(const TokenTable&) = delete;

  // One built table for every conversion; it is never changed after it is built.
  static const TokenTable& Shared();

  void InitTokens();
  void AddKeyword(std::u16string_view text, TToken token);
  void AddTokenEntry(std::u16string_view text, TToken token);
  pTTokenEntry FindTokenEntry(std::u16string_view text) const;
  TToken TokenOf(std::u16string_view text) const;
  std::int32_t TokenHash(std::u16string_view text) const;

  // The same look-up and hash over 8-bit text (each byte one code unit), used on the lexer's ASCII words.
  TToken TokenOf(std::string_view text) const;
  std::int32_t TokenHash(std::string_view text) const;

  pTTokenEntry AllTokens() const { return AllTokens_; }
  pTTokenEntry Bucket(std::uint8_t index) const { return TokenLists_[index]; }

 private:
  pTTokenEntry NewTokenEntry();
  void BuildCrcTable();
  template <typename Char>
  pTTokenEntry Find(std::basic_string_view<Char> text) const;
  template <typename Char>
  std::int32_t Hash(std::basic_string_view<Char> text) const;

  std::array<pTTokenEntry, 256> TokenLists_{};
  pTTokenEntry AllTokens_ = nullptr;
  std::array<std::uint32_t, 256> CrcTable_{};
  std::deque<TTokenEntry> storage_;  // stable addresses for the linked lists
};

}  // namespace declank
