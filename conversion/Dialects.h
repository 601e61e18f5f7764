// The assemblers whose notations a conversion reads and writes, each as one row of a table. `classic` is
// the reading the tool was built on (a leading zero is octal, "#" and "$" are hex, TEXT/BYTE/WORD are
// data); every other row is the reading of one assembler, so that what a file assembles to stays what it
// was. The scanner reads by a row's reading cells, the notation table (NumberRules) takes its notations
// and forms from it, and the word rules (KeywordRules) its dots, renamings and free-text directives: a
// dialect is data, never code in a driver.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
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

constexpr std::string_view DialectName(TDialect dialect) {
  return kDialectNames[static_cast<std::size_t>(dialect)];
}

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
  for (const scan::Notation notation : notations) {
    set = static_cast<NotationSet>(set | 1u << static_cast<unsigned>(notation));
  }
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
  TDialect dialect = TDialect::Classic;
  // What the scanner reads: "#" as hex or as a byte of its own, a leading zero as octal or decimal, and
  // whether apostrophes separate digits. Unless a row says otherwise: "#" hex, a leading zero decimal.
  scan::Reading reading = {.hashIsHex = true, .leadingZeroOctal = false};
  // The notations that are numbers to the assembler; any other is written as the source spells it.
  NotationSet notations = 0;
  // Where a notation is not the assembler's, nor what no notation reads: as the source spells it (the
  // classic reading writes its item text, digits in upper case).
  bool keepsUnread = true;
  HexForm hex = HexForm::Dollar;
  BinForm bin = BinForm::Percent;
  // A number directly after one of these is another notation to the assembler ("&FF", "@17") or the
  // operand of "#" as a prefix of hex, and a number directly before one of them is a local label or its
  // definition ("00101$", "1:"): both keep their spelling.
  std::string_view gluedBefore = "";
  std::string_view gluedAfter = "";
  // The dialect's assembler needs the dot of its directives: none is dropped.
  bool keepsDots = false;
  // A "." word in the first column is a label ("local" in sjasmplus and rasm), no directive.
  bool dottedLabels = false;
  std::uint8_t renamed = kRenamesNone;  // RenamedWords
  ColonRule colons = ColonRule::Anywhere;
  // Directives whose operand is free text (titles, messages), left as written; lower case, a leading
  // dot where the assembler spells one.
  std::array<std::string_view, 6> freeText = {};
  // The free-text directive that opens a block of free text: its operand's first byte is the delimiter,
  // and the block ends with the line that holds the delimiter again (M80's ".COMMENT *").
  std::string_view freeTextBlock = "";
  // The directive that sets the radix of numbers without a suffix (M80's ".RADIX 16"): a source that
  // sets one other than ten has every number left as written, as no line alone tells what it reads.
  std::string_view radixDirective = "";
  // Keywords of the dialect's own, beside the classic table's, in lower case without their dot: re-cased
  // as keywords are, and never labels.
  std::array<std::string_view, 16> keywords = {};

  // Whether a line may convert otherwise for the lines above it: inside a block of free text, or after
  // the radix changed.
  constexpr bool LinesReadOnTheirOwn() const { return freeTextBlock.empty() && radixDirective.empty(); }
};

namespace detail {

// One row a dialect, in the order of TDialect, as each assembler read one-line probes (the README's
// table). A cell a row leaves out has the value the struct gives it.
constexpr std::array<TDialectRules, 13> MakeDialectRules() {
  using N = scan::Notation;
  constexpr NotationSet kPlain = Notations({N::Decimal, N::Float});
  constexpr NotationSet kHexAndBinary = Notations({N::Dollar, N::Percent, N::ZeroX, N::SuffixH, N::SuffixB});
  constexpr NotationSet kOctalSuffixes = Notations({N::SuffixQ, N::SuffixO});
  constexpr std::array<std::string_view, 6> kTitles{"title", "subttl"};
  constexpr std::uint8_t kData = kRenamesText | kRenamesByte | kRenamesWord;
  return {{
      {.dialect = TDialect::Classic,
       .reading = {.hashIsHex = true, .leadingZeroOctal = true},
       .notations = 0xFFFF,
       .keepsUnread = false,
       .gluedBefore = "#",
       .renamed = kData,
       .colons = ColonRule::Anywhere,
       .freeText = kTitles},
      {.dialect = TDialect::Z80asm,
       .reading = {.hashIsHex = false, .leadingZeroOctal = true},
       .notations = kHexAndBinary | kOctalSuffixes | kPlain | Notations({N::LeadingZero}),
       .gluedBefore = "#",
       .colons = ColonRule::Never,
       .freeText = kTitles},
      {.dialect = TDialect::Pasmo,
       .notations = kHexAndBinary | kOctalSuffixes | kPlain | Notations({N::Hash}),
       .gluedBefore = "#&",
       .colons = ColonRule::Anywhere,
       .freeText = kTitles},
      {.dialect = TDialect::Sjasmplus,
       .reading = {.hashIsHex = true, .leadingZeroOctal = false, .digitSeparators = true},
       .notations = kHexAndBinary | kOctalSuffixes | kPlain | Notations({N::Hash}),
       .gluedBefore = "#",
       .dottedLabels = true,
       .renamed = kRenamesByte | kRenamesWord,
       .colons = ColonRule::FirstColumn,
       .freeText = kTitles,
       .keywords = {"device", "module", "endmodule", "savesna", "savenex", "savetap", "savebin", "emptytap",
                    "emptytrd", "sldopt", "cspectmap", "labelslist"}},
      {.dialect = TDialect::Rasm,
       .notations = kHexAndBinary | kPlain | Notations({N::Hash}),
       .gluedBefore = "#@",
       .dottedLabels = true,
       .colons = ColonRule::Anywhere,
       .freeText = kTitles},
      {.dialect = TDialect::Maxam,
       .notations = kHexAndBinary | kPlain | Notations({N::Hash}),
       .gluedBefore = "#@&",
       .dottedLabels = true,
       .colons = ColonRule::Anywhere,
       .freeText = kTitles},
      {.dialect = TDialect::WlaDx,
       .reading = {.hashIsHex = false, .leadingZeroOctal = false},
       .notations = Notations({N::Dollar, N::Percent, N::ZeroX, N::SuffixH}) | kPlain,
       .gluedBefore = "#",
       .keepsDots = true,
       .renamed = kRenamesByte | kRenamesWord,
       .colons = ColonRule::FirstColumn,
       .freeText = kTitles},
      {.dialect = TDialect::Spasm,
       .reading = {.hashIsHex = false, .leadingZeroOctal = false},
       .notations = Notations({N::Dollar, N::Percent, N::SuffixH, N::SuffixB}) | kPlain,
       .gluedBefore = "#",
       .keepsDots = true,
       .renamed = kRenamesByte | kRenamesWord,
       .colons = ColonRule::FirstColumn,
       .freeText = kTitles},
      {.dialect = TDialect::Tasm,
       .reading = {.hashIsHex = false, .leadingZeroOctal = false},
       .notations = Notations({N::Dollar, N::Percent, N::SuffixH, N::SuffixB, N::SuffixO}) | kPlain,
       .gluedBefore = "#@",
       .keepsDots = true,
       .renamed = kData,
       .colons = ColonRule::FirstColumn,
       .freeText = kTitles},
      {.dialect = TDialect::Zmac,
       .reading = {.hashIsHex = false, .leadingZeroOctal = false},
       .notations = Notations({N::Dollar, N::ZeroX, N::SuffixH, N::SuffixB}) | kOctalSuffixes | kPlain,
       .bin = BinForm::SuffixB,
       .gluedBefore = "#",
       .renamed = kData,
       .colons = ColonRule::FirstColumn,
       .freeText = kTitles},
      {.dialect = TDialect::M80,
       .reading = {.hashIsHex = false, .leadingZeroOctal = false},
       .notations = Notations({N::SuffixH, N::SuffixB}) | kOctalSuffixes | kPlain,
       .hex = HexForm::SuffixH,
       .bin = BinForm::SuffixB,
       .gluedBefore = "#",
       .colons = ColonRule::Never,
       .freeText = {"title", "subttl", ".printx", "name", ".comment", ".radix"},
       .freeTextBlock = ".comment",
       .radixDirective = ".radix",
       .keywords = {"z80", "aseg", "cseg", "dseg", "common", "public", "extrn", "entry", "phase", "dephase",
                    "request", "list", "xlist", "irp", "irpc", "exitm"}},
      {.dialect = TDialect::Sdas,
       .reading = {.hashIsHex = false, .leadingZeroOctal = false},
       .notations = Notations({N::ZeroX}) | kPlain,
       .hex = HexForm::ZeroX,
       .bin = BinForm::ZeroB,
       .gluedAfter = "$",
       .keepsDots = true,
       .renamed = kRenamesByte | kRenamesWord,
       .colons = ColonRule::Never,
       .freeText = {".title", ".sbttl"},
       .keywords = {"area", "globl", "module", "ascii", "asciz", "ascis", "optsdcc", "even", "odd", "bndry",
                    "blkb", "blkw", "blkd"}},
      {.dialect = TDialect::Gas,
       .reading = {.hashIsHex = false, .leadingZeroOctal = false},
       .notations = Notations({N::Dollar, N::Percent, N::ZeroX, N::SuffixH}) | kOctalSuffixes | kPlain,
       .gluedBefore = "#",
       .gluedAfter = ":",
       .keepsDots = true,
       .colons = ColonRule::Never,
       .freeText = kTitles},
  }};
}

}  // namespace detail

inline constexpr std::array<TDialectRules, 13> kDialectRules = detail::MakeDialectRules();

constexpr const TDialectRules& DialectRules(TDialect dialect) {
  return kDialectRules[static_cast<std::size_t>(dialect)];
}

constexpr bool Reads(const TDialectRules& rules, scan::Notation notation) {
  return (rules.notations >> static_cast<unsigned>(notation) & 1u) != 0;
}

}  // namespace declank
