#include "conversion/KeywordRules.h"

#include <array>

namespace declank {

namespace {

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

}  // namespace declank
