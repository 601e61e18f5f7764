/*
 * Builds the keyword table and looks words up in it. Each keyword is stored in upper and lower
 * case, so "LD" and "ld" give tLD while "Ld" gives tNil. Insertion and both look-up widths share
 * one hash, whose low byte picks a bucket; stored hash, length and then the characters decide a
 * match.
 */
#include "lexer/Tokens.h"

#include <iterator>

#include "text/Chars.h"

namespace declank {

// A token inserted ahead of one of these shifts its ordinal and stops the build.
static_assert(tAFPRIME == 29 && tA == 30 && tLD == 80 && tIF == 137 && tokBITMAP == 200 && tTOLM_MEM == 238);
static_assert(tTOLMTIMERSTOP == 242, "the token ordinals are fixed");

namespace {

std::u16string Widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// Going through unsigned char keeps a byte such as 0xE9 at 233 instead of sign-extending it to
// 0xFFE9.
std::uint16_t CodeUnit(char c) { return static_cast<unsigned char>(c); }
std::uint16_t CodeUnit(char16_t c) { return c; }

}  // namespace

TokenTable::TokenTable() { InitTokens(); }

const TokenTable& TokenTable::Shared() {
  static const TokenTable table;
  return table;
}

// The list heads are reset along with the storage they point into, and the CRC table must be
// filled before the first keyword is hashed.
void TokenTable::InitTokens() {
  AllTokens_ = nullptr;
  TokenLists_.fill(nullptr);
  storage_.clear();
  BuildCrcTable();
  for (const Keyword& keyword : kKeywords) AddKeyword(Widen(keyword.text), keyword.token);
}

void TokenTable::BuildCrcTable() {
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    CrcTable_[n] = c;
  }
}

template <typename Char>
std::int32_t TokenTable::Hash(std::basic_string_view<Char> text) const {
  // The length enters through the seed: a two-character word starts from 0xFFFFFFFD. Only each
  // unit's low byte is hashed, so Find still has to compare whole units.
  std::uint32_t c = 0xFFFFFFFFu - static_cast<std::uint32_t>(text.size());
  for (const Char unit : text) c = CrcTable_[(c ^ (CodeUnit(unit) & 0xFF)) & 0xFF] ^ (c >> 8);
  return static_cast<std::int32_t>(c);
}

std::int32_t TokenTable::TokenHash(std::u16string_view text) const { return Hash(text); }
std::int32_t TokenTable::TokenHash(std::string_view text) const { return Hash(text); }

template <typename Char>
pTTokenEntry TokenTable::Find(std::basic_string_view<Char> text) const {
  const std::int32_t h = Hash(text);
  const auto n = static_cast<std::int32_t>(text.size());
  for (pTTokenEntry entry = TokenLists_[h & 255]; entry != nullptr; entry = entry->ListNext) {
    if (entry->CRC != h || entry->Len != n) continue;
    bool same = true;
    for (std::int32_t i = 0; i < n && same; ++i) same = entry->Name[i] == CodeUnit(text[i]);
    if (same) return entry;
  }
  return nullptr;
}

pTTokenEntry TokenTable::FindTokenEntry(std::u16string_view text) const { return Find(text); }

TToken TokenTable::TokenOf(std::u16string_view text) const {
  const pTTokenEntry entry = Find(text);
  return entry ? static_cast<TToken>(entry->Value & 0xFF) : tNil;
}

TToken TokenTable::TokenOf(std::string_view text) const {
  const pTTokenEntry entry = Find(text);
  return entry ? static_cast<TToken>(entry->Value & 0xFF) : tNil;
}

pTTokenEntry TokenTable::NewTokenEntry() {
  // Growing a deque at its end leaves existing entries in place, so the links stay valid.
  TTokenEntry& entry = storage_.emplace_back();
  entry.AllTokensNext = AllTokens_;
  AllTokens_ = &entry;
  return &entry;
}

void TokenTable::AddTokenEntry(std::u16string_view text, TToken token) {
  // The first registration of a spelling wins; a later one is ignored, even with another token.
  if (FindTokenEntry(text) != nullptr) return;
  const pTTokenEntry entry = NewTokenEntry();
  entry->Name = std::u16string(text);
  entry->CRC = TokenHash(text);
  entry->Len = static_cast<std::int32_t>(text.size());
  entry->Value = token;
  pTTokenEntry& head = TokenLists_[entry->CRC & 255];
  entry->ListNext = head;
  head = entry;
}

void TokenTable::AddKeyword(std::u16string_view text, TToken token) {
  std::u16string form(text);
  for (char16_t& c : form) c = text::AsciiUpper(c);
  AddTokenEntry(form, token);
  for (char16_t& c : form) c = text::AsciiLower(c);
  AddTokenEntry(form, token);
}

}  // namespace declank
