// The assemblers whose notations a conversion reads and writes, each as one row of a table. `classic` is
// the reading the tool was built on (a leading zero is octal, "#" and "$" are hex, TEXT/BYTE/WORD are
// data); every other row is the reading of one assembler, so that what a file assembles to stays what it
// was. The scanner reads by a row's reading cells, the notation table (NumberRules) takes its notations
// and forms from it, and the word rules (KeywordRules) its dots, renamings and free-text directives: a
// dialect is data, never code in a driver.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "lexer/Scanner.h"

namespace declank {

enum class TDialect : std::uint8_t {
  Classic,
  Z80asm,
  Pasmo,
  Sjasmplus,
  Rasm,
  Maxam,
  WlaDx,
  Spasm,
  Tasm,
  Zmac,
  M80,
  Sdas,
  Gas,
};

// The names of the dialects in the order of TDialect, as the command line and the configuration file
// spell them.
inline constexpr std::array<std::string_view, 13> kDialectNames{
    "classic", "z80asm", "pasmo", "sjasmplus", "rasm", "maxam", "wla-dx",
    "spasm",   "tasm",   "zmac",  "m80",       "sdas", "gas",
};

constexpr std::string_view DialectName(TDialect dialect) { return kDialectNames[static_cast<std::size_t>(dialect)]; }

constexpr std::optional<TDialect> DialectFromName(std::string_view name) {
  for (std::size_t i = 0; i < kDialectNames.size(); ++i) {
    if (kDialectNames[i] == name) return static_cast<TDialect>(i);
  }
  return std::nullopt;
}

// The notations of the scanner, as a set.
using NotationSet = std::uint16_t;
constexpr NotationSet Notations(std::initializer_list<scan::Notation> notations) {
  NotationSet set = 0;
  for (const scan::Notation notation : notations) set = static_cast<NotationSet>(set | 1u << static_cast<unsigned>(notation));
  return set;
}

// How a rewritten number is written where the dialect reads it: "$1F" or "%101", "0x1F" or "0b101", or
// "1FH" (a leading "0" before a letter) or "101B".
enum class HexForm : std::uint8_t { Dollar, ZeroX, SuffixH };
enum class BinForm : std::uint8_t { Percent, ZeroB, SuffixB };

// Where a label may go without its colon, so that the colon pass may take it: anywhere, in the first column
// only, or nowhere (every label needs its colon, "lab: equ 5" too).
enum class ColonRule : std::uint8_t { Anywhere, FirstColumn, Never };

// TEXT, BYTE and WORD as data directives (renamed "db" and "dw"), as a set.
enum RenamedWords : std::uint8_t { kRenamesNone = 0, kRenamesText = 1, kRenamesByte = 2, kRenamesWord = 4 };

struct TDialectRules {
  TDialect dialect;
  // What the scanner reads: "#" as hex or as a byte of its own, a leading zero as octal or decimal.
  scan::Reading reading;
  // The notations that are numbers to the assembler; any other is written as the source spells it.
  NotationSet notations;
  // Where a notation is not the assembler's, nor what no notation reads: as the source spells it (the
  // classic reading writes its item text, digits in upper case).
  bool keepsUnread;
  HexForm hex;
  BinForm bin;
  // A number directly after one of these is another notation to the assembler ("&FF", "@17") or the
  // operand of "#" as a prefix of hex, and a number directly before one of them is a digit separator, a
  // local label or its definition ("1'000", "00101$", "1:"): both keep their spelling.
  std::string_view gluedBefore;
  std::string_view gluedAfter;
  // The dialect's assembler needs the dot of its directives: none is dropped.
  bool keepsDots;
  // A "." word in the first column is a label ("local" in sjasmplus and rasm), no directive.
  bool dottedLabels;
  std::uint8_t renamed;  // RenamedWords
  ColonRule colons;
  // Directives whose operand is free text (titles, messages), left as written; lower case, a leading
  // dot where the assembler spells one.
  std::array<std::string_view, 6> freeText;
  // The free-text directive that opens a block of free text: its operand's first byte is the delimiter,
  // and the block ends with the line that holds the delimiter again (M80's ".COMMENT *").
  std::string_view freeTextBlock = {};
};

namespace detail {
using N = scan::Notation;
inline constexpr NotationSet kHexAndBin = Notations({N::Dollar, N::Percent, N::ZeroX, N::SuffixH, N::SuffixB});
inline constexpr NotationSet kPlain = Notations({N::Decimal, N::Float});
inline constexpr NotationSet kOctalSuffixes = Notations({N::SuffixQ, N::SuffixO});
inline constexpr scan::Reading kHashHex{true, false};
inline constexpr scan::Reading kNoHash{false, false};
inline constexpr std::array<std::string_view, 6> kTitles{"title", "subttl"};
}  // namespace detail

// One row a dialect, in the order of TDialect; the readings were measured by assembling one-line probes
// with each assembler (see the README's table).
inline constexpr std::array<TDialectRules, 13> kDialectRules = {{
    {TDialect::Classic, {true, true}, 0xFFFF, false, HexForm::Dollar, BinForm::Percent, "#", "", false, false,
     kRenamesText | kRenamesByte | kRenamesWord, ColonRule::Anywhere, detail::kTitles},
    {TDialect::Z80asm, {false, true},
     detail::kHexAndBin | detail::kOctalSuffixes | detail::kPlain | Notations({scan::Notation::LeadingZero}), true,
     HexForm::Dollar, BinForm::Percent, "#", "", false, false, kRenamesNone, ColonRule::Never, detail::kTitles},
    {TDialect::Pasmo, detail::kHashHex,
     detail::kHexAndBin | detail::kOctalSuffixes | detail::kPlain | Notations({scan::Notation::Hash}), true,
     HexForm::Dollar, BinForm::Percent, "#&", "", false, false, kRenamesNone, ColonRule::Anywhere, detail::kTitles},
    {TDialect::Sjasmplus, detail::kHashHex,
     detail::kHexAndBin | detail::kOctalSuffixes | detail::kPlain | Notations({scan::Notation::Hash}), true,
     HexForm::Dollar, BinForm::Percent, "#", "'", false, true, kRenamesByte | kRenamesWord, ColonRule::FirstColumn, detail::kTitles},
    {TDialect::Rasm, detail::kHashHex, detail::kHexAndBin | detail::kPlain | Notations({scan::Notation::Hash}),
     true, HexForm::Dollar, BinForm::Percent, "#@", "", false, true, kRenamesNone, ColonRule::Anywhere, detail::kTitles},
    {TDialect::Maxam, detail::kHashHex, detail::kHexAndBin | detail::kPlain | Notations({scan::Notation::Hash}),
     true, HexForm::Dollar, BinForm::Percent, "#@&", "", false, true, kRenamesNone, ColonRule::Anywhere, detail::kTitles},
    {TDialect::WlaDx, detail::kNoHash,
     Notations({scan::Notation::Dollar, scan::Notation::Percent, scan::Notation::ZeroX, scan::Notation::SuffixH}) |
         detail::kPlain,
     true, HexForm::Dollar, BinForm::Percent, "#", "", true, false, kRenamesByte | kRenamesWord, ColonRule::FirstColumn, detail::kTitles},
    {TDialect::Spasm, detail::kNoHash,
     Notations({scan::Notation::Dollar, scan::Notation::Percent, scan::Notation::SuffixH, scan::Notation::SuffixB}) |
         detail::kPlain,
     true, HexForm::Dollar, BinForm::Percent, "#", "", true, false, kRenamesByte | kRenamesWord, ColonRule::FirstColumn, detail::kTitles},
    {TDialect::Tasm, detail::kNoHash,
     Notations({scan::Notation::Dollar, scan::Notation::Percent, scan::Notation::SuffixH, scan::Notation::SuffixB,
                scan::Notation::SuffixO}) |
         detail::kPlain,
     true, HexForm::Dollar, BinForm::Percent, "#@", "", true, false, kRenamesText | kRenamesByte | kRenamesWord, ColonRule::FirstColumn,
     detail::kTitles},
    {TDialect::Zmac, detail::kNoHash,
     Notations({scan::Notation::Dollar, scan::Notation::ZeroX, scan::Notation::SuffixH, scan::Notation::SuffixB}) |
         detail::kOctalSuffixes | detail::kPlain,
     true, HexForm::Dollar, BinForm::SuffixB, "#", "", false, false, kRenamesText | kRenamesByte | kRenamesWord, ColonRule::FirstColumn,
     detail::kTitles},
    {TDialect::M80, detail::kNoHash,
     Notations({scan::Notation::SuffixH, scan::Notation::SuffixB}) | detail::kOctalSuffixes | detail::kPlain, true,
     HexForm::SuffixH, BinForm::SuffixB, "#", "", false, false, kRenamesNone, ColonRule::Never,
     {"title", "subttl", ".printx", "name", ".comment", ".radix"}, ".comment"},
    {TDialect::Sdas, detail::kNoHash, Notations({scan::Notation::ZeroX}) | detail::kPlain, true, HexForm::ZeroX,
     BinForm::ZeroB, "", "$", true, false, kRenamesByte | kRenamesWord, ColonRule::Never, {".title", ".sbttl"}},
    {TDialect::Gas, detail::kNoHash,
     Notations({scan::Notation::Dollar, scan::Notation::Percent, scan::Notation::ZeroX, scan::Notation::SuffixH}) |
         detail::kOctalSuffixes | detail::kPlain,
     true, HexForm::Dollar, BinForm::Percent, "#", ":", true, false, kRenamesNone, ColonRule::Never, detail::kTitles},
}};

constexpr const TDialectRules& DialectRules(TDialect dialect) {
  return kDialectRules[static_cast<std::size_t>(dialect)];
}

constexpr bool Reads(const TDialectRules& rules, scan::Notation notation) {
  return (rules.notations >> static_cast<unsigned>(notation) & 1u) != 0;
}

}  // namespace declank
