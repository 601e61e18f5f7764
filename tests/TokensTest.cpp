/*
 * Checks the keyword table from both ends: the hash and token a caller gets for a word, and the
 * two chains that link the entries, one through the whole table and one per hash bucket. Tests
 * that just look words up share one table through Table(), while those that rebuild or extend a
 * table construct their own, so their changes can't reach the shared one. Constructing a table
 * already fills it, since fresh ones are counted and searched without a call to InitTokens.
 */
#include "lexer/Tokens.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text/Chars.h"

namespace declank {
namespace {

const TokenTable& Table() { return TokenTable::Shared(); }

int CountEntries(const TokenTable& table) {
  int count = 0;
  for (pTTokenEntry entry = table.AllTokens(); entry != nullptr; entry = entry->AllTokensNext) ++count;
  return count;
}

TEST(TokenHash, GivesTheWorkedValues) {
  EXPECT_EQ(Table().TokenHash(u""), -1);
  // The hash is signed, so the cast lets it be compared with an unsigned constant: 0xC89D0064 has
  // its top bit set and is negative as a 32-bit int.
  EXPECT_EQ(static_cast<std::uint32_t>(Table().TokenHash(u"abc")), 0xC89D0064u);
  EXPECT_EQ(static_cast<std::uint32_t>(Table().TokenHash(u"LD")), 0xA16D0A02u);
  EXPECT_EQ(static_cast<std::uint32_t>(Table().TokenHash(u"ld")), 0x0F870E68u);
}

TEST(TokenHash, EightBitFormAgreesWithUtf16Form) {
  for (const char* word : {"", "abc", "LD", "ld", "OUTPUT_TAP_BLOCK", "a$b%c"}) {
    const std::string_view narrow(word);
    const std::u16string wide(narrow.begin(), narrow.end());
    EXPECT_EQ(Table().TokenHash(narrow), Table().TokenHash(wide)) << word;
  }
}

struct LookUp {
  std::u16string_view text;
  TToken token;
};

TEST(TokenOf, KnowsExactlyTheUpperAndLowerCaseForms) {
  // Several spellings may share a token, as DEFF and DF both give tDF. The lookup goes by the
  // keyword's spelling, not the enumerator's name: TOLMMEM is known and TOLM_MEM is not.
  const LookUp cases[] = {
      {u"LD", tLD},           {u"ld", tLD},           {u"Ld", tNil},          {u"", tNil},
      {u"AF", tAF},           {u"AF'", tNil},         {u"defined", tDEF},     {u"Defined", tNil},
      {u"TOLMMEM", tTOLM_MEM}, {u"tolmmem", tTOLM_MEM}, {u"TOLM_MEM", tNil},   {u"BITMAP", tokBITMAP},
      {u"A", tA},             {u"a", tA},             {u"DB", tDB},           {u"DEFB", tDEFB},
      {u"DW", tDW},           {u"DS", tDS},           {u"DEFF", tDF},         {u"DF", tDF},
      {u"DEFG", tDG},         {u"LX", tIXL},          {u"HY", tIYH},          {u"DUP", tLOOP},
      {u"EDUP", tLEND},       {u"ENDM", tMEND},       {u"endmacro", tMEND},   {u"ENDP", tPEND},
      {u"OUTPUT_MOTOROLA", tOUTPUT_SREC}, {u"TOLMEMULATE", tEMULATE_SPECTRUM},
      {u"EMULATE_SPECTRUM", tEMULATE_SPECTRUM}, {u"output_tap_block", tOUTPUT_TAP_BLOCK},
      {u"TOLMTIMERSTOP", tTOLMTIMERSTOP}, {u"AFPRIME", tNil}, {u"NIL", tNil}, {u"okBITMAP", tNil},
  };
  for (const auto& [text, token] : cases) {
    EXPECT_EQ(Table().TokenOf(text), token) << std::string(text.begin(), text.end());
  }
}

TEST(TokenOf, HighBytesOfCodeUnitsShareTheHashButNotTheKeyword) {
  const std::u16string lookalike = u"\u0141";  // low byte 0x41, "A"
  EXPECT_EQ(Table().TokenHash(lookalike), Table().TokenHash(u"A"));
  EXPECT_EQ(Table().TokenOf(lookalike), tNil);
  EXPECT_EQ(Table().TokenOf(u"A"), tA);
}

TEST(TokenOf, EightBitFormMatchesTheUtf16Form) {
  EXPECT_EQ(Table().TokenOf(std::string_view("djnz")), tDJNZ);
  EXPECT_EQ(Table().TokenOf(std::string_view("Djnz")), tNil);
  // The bytes C5 81 are U+0141 in UTF-8, so the lookalike must not pass for "A" in this form
  // either.
  EXPECT_EQ(Table().TokenOf(std::string_view("\xC5\x81")), tNil);
}

TEST(InitTokens, HoldsEveryKeywordOfTheListInBothFormsAndNothingElse) {
  TokenTable table;
  std::set<std::u16string> forms;
  for (const Keyword& keyword : kKeywords) {
    std::u16string upper(keyword.text.begin(), keyword.text.end());
    std::u16string lower = upper;
    for (char16_t& c : lower) c = text::AsciiLower(c);
    EXPECT_EQ(table.TokenOf(upper), keyword.token) << keyword.text;
    EXPECT_EQ(table.TokenOf(lower), keyword.token) << keyword.text;
    // The set drops repeated forms, so its final size is the number of entries the table must
    // hold.
    forms.insert(upper);
    forms.insert(lower);
  }
  for (pTTokenEntry entry = table.AllTokens(); entry != nullptr; entry = entry->AllTokensNext) {
    EXPECT_EQ(forms.count(entry->Name), 1u);
    EXPECT_EQ(entry->Len, static_cast<std::int32_t>(entry->Name.size()));
    EXPECT_EQ(entry->CRC, table.TokenHash(entry->Name));
    EXPECT_NE(entry->Value, tNil);
    EXPECT_NE(entry->Value, tAFPRIME);
  }
  EXPECT_EQ(static_cast<std::size_t>(CountEntries(table)), forms.size());
}

TEST(InitTokens, EveryEntrySitsInTheBucketOfItsHash) {
  TokenTable table;
  int inBuckets = 0;
  for (int bucket = 0; bucket < 256; ++bucket) {
    for (pTTokenEntry entry = table.Bucket(static_cast<std::uint8_t>(bucket)); entry; entry = entry->ListNext) {
      // The low eight bits of the hash choose the bucket: "abc" hashes to 0xC89D0064 and belongs
      // in bucket 0x64, which is 100.
      EXPECT_EQ(entry->CRC & 255, bucket);
      ++inBuckets;
    }
  }
  // Equal totals show that no entry of the full chain is missing from the buckets.
  EXPECT_EQ(inBuckets, CountEntries(table));
}

TEST(InitTokens, RebuildingGivesTheSameTable) {
  TokenTable table;
  const int entries = CountEntries(table);
  table.InitTokens();
  EXPECT_EQ(CountEntries(table), entries);
  EXPECT_EQ(table.TokenOf(u"ld"), tLD);
  EXPECT_EQ(table.TokenOf(u"Ld"), tNil);
}

TEST(AddKeyword, KeepsTheFirstValueOfAForm) {
  TokenTable table;
  const int entries = CountEntries(table);
  table.AddKeyword(u"LD", tNOP);
  EXPECT_EQ(table.TokenOf(u"LD"), tLD);
  EXPECT_EQ(table.TokenOf(u"ld"), tLD);
  EXPECT_EQ(CountEntries(table), entries);
  // A mixed-case word is registered as its upper and lower forms, not as written, which accounts
  // for the two new entries.
  table.AddKeyword(u"Zz9_", tNOP);
  EXPECT_EQ(table.TokenOf(u"ZZ9_"), tNOP);
  EXPECT_EQ(table.TokenOf(u"zz9_"), tNOP);
  EXPECT_EQ(table.TokenOf(u"Zz9_"), tNil);
  EXPECT_EQ(CountEntries(table), entries + 2);
}

TEST(FindTokenEntry, ReturnsTheRegisteredForm) {
  const pTTokenEntry entry = Table().FindTokenEntry(u"nop");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Name, u"nop");
  EXPECT_EQ(entry->Value, tNOP);
  EXPECT_EQ(Table().FindTokenEntry(u"Nop"), nullptr);
}

}  // namespace
}  // namespace declank
