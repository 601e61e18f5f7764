#include "conversion/DialectMarks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "conversion/SourceText.h"
#include "text/Chars.h"

namespace declank {
namespace {

using text::AsciiLower;
using text::EqualsLowerCase;
using text::HexDigitValue;
using text::IsBlank;

// A directive that marks its assembler where a directive stands (the first word of the code field). A
// dotted one is no label in the classic reading even in the first column; a bare word or a "#" word
// counts only with what its assembler writes after it, so that a name of the same spelling (a label, a
// macro called without arguments) is no mark.
enum class TOperand : std::uint8_t { Any, Needed, Absent };

struct TMarkWord {
  std::string_view word;  // lower case
  TDialect dialect;
  TOperand operand = TOperand::Any;
};

constexpr std::array kMarkWords{
    TMarkWord{".area", TDialect::Sdas},
    TMarkWord{".optsdcc", TDialect::Sdas},
    TMarkWord{"device", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{"savenex", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{"savesna", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{"savetap", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{"savebin", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{"emptytap", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{"emptytrd", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{"sldopt", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{"cspectmap", TDialect::Sjasmplus, TOperand::Needed},
    TMarkWord{".z80", TDialect::M80},
    TMarkWord{".8080", TDialect::M80},
    TMarkWord{".radix", TDialect::M80},
    TMarkWord{".printx", TDialect::M80},
    TMarkWord{".comment", TDialect::M80},
    TMarkWord{".request", TDialect::M80},
    TMarkWord{"aseg", TDialect::M80, TOperand::Absent},
    TMarkWord{"cseg", TDialect::M80, TOperand::Absent},
    TMarkWord{"dseg", TDialect::M80, TOperand::Absent},
    TMarkWord{".memorymap", TDialect::WlaDx},
    TMarkWord{".rombankmap", TDialect::WlaDx},
    TMarkWord{".rombanksize", TDialect::WlaDx},
    TMarkWord{".emptyfill", TDialect::WlaDx},
    TMarkWord{"#define", TDialect::Tasm, TOperand::Needed},
    TMarkWord{"#include", TDialect::Tasm, TOperand::Needed},
    TMarkWord{"#ifdef", TDialect::Tasm, TOperand::Needed},
    TMarkWord{"#ifndef", TDialect::Tasm, TOperand::Needed},
    TMarkWord{".global", TDialect::Gas},
    TMarkWord{".p2align", TDialect::Gas},
    TMarkWord{".balign", TDialect::Gas},
    // A section of GNU as; with data after it, TEXT is a data directive elsewhere.
    TMarkWord{".text", TDialect::Gas, TOperand::Absent},
    TMarkWord{".data", TDialect::Gas, TOperand::Absent},
};

constexpr bool HoldsClue(std::string_view word) {
  for (const char clue : kMarkClueBytes) {
    if (word.find(clue) != std::string_view::npos) return true;
  }
  for (const std::string_view pair : kMarkCluePairs) {
    if (word.find(pair) != std::string_view::npos) return true;
  }
  return false;
}

constexpr bool EveryMarkWordHoldsAClue() {
  for (const TMarkWord& mark : kMarkWords) {
    if (!HoldsClue(mark.word)) return false;
  }
  return true;
}

constexpr bool CluesAreFolded() {
  for (const char clue : kMarkClueBytes) {
    if ((clue | 0x20) != clue) return false;
  }
  for (const std::string_view pair : kMarkCluePairs) {
    if (pair.size() != 2 || (pair[0] | 0x20) != pair[0] || (pair[1] | 0x20) != pair[1]) return false;
  }
  return true;
}

static_assert(EveryMarkWordHoldsAClue(), "a mark word holds none of kMarkClueBytes and kMarkCluePairs");
static_assert(HoldsClue("&"), "the hex mark's \"&\" is no clue");
static_assert(CluesAreFolded(), "a clue is compared with bytes folded by | 0x20");

// By first byte and by last byte (in either case), the lengths of the marks that begin or end with it:
// most lines' directive words ("call", "defb", ".org") are passed over with two look-ups.
template <bool kFirst>
constexpr std::array<std::uint32_t, 256> MakeMarkSizes() {
  std::array<std::uint32_t, 256> sizes{};
  for (const TMarkWord& mark : kMarkWords) {
    const char end = kFirst ? mark.word.front() : mark.word.back();
    sizes[static_cast<unsigned char>(end)] |= 1u << mark.word.size();
    sizes[static_cast<unsigned char>(text::AsciiUpper(end))] |= 1u << mark.word.size();
  }
  return sizes;
}
constexpr std::array<std::uint32_t, 256> kMarkSizesByFirst = MakeMarkSizes<true>();
constexpr std::array<std::uint32_t, 256> kMarkSizesByLast = MakeMarkSizes<false>();

bool MayBeMarkWord(std::string_view word) {
  if (word.empty() || word.size() >= 32) return false;
  const std::uint32_t size = 1u << word.size();
  return (kMarkSizesByFirst[static_cast<unsigned char>(word.front())] &
          kMarkSizesByLast[static_cast<unsigned char>(word.back())] & size) != 0;
}

// What the readers below stop at, a look-up a byte.
enum : std::uint8_t { kBlankByte = 1, kMarkByte = 2 };
constexpr std::array<std::uint8_t, 256> MakeByteKinds() {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    kinds[c] =
        static_cast<std::uint8_t>((IsBlank(byte) ? kBlankByte : 0) |
                                  (text::IsWordChar(byte) || byte == '.' || byte == '#' ? kMarkByte : 0));
  }
  return kinds;
}
constexpr std::array<std::uint8_t, 256> kByteKinds = MakeByteKinds();

bool IsMarkChar(char c) { return (kByteKinds[static_cast<unsigned char>(c)] & kMarkByte) != 0; }

std::size_t SkipBlanks(std::string_view code, std::size_t pos) {
  while (pos < code.size() && (kByteKinds[static_cast<unsigned char>(code[pos])] & kBlankByte) != 0) ++pos;
  return pos;
}

std::size_t WordEnd(std::string_view code, std::size_t pos) {
  while (pos < code.size() && IsMarkChar(code[pos])) ++pos;
  return pos;
}

// A bare word marks only as a directive: not where it is defined as a name ("device equ 3").
bool DefinesName(std::string_view rest) {
  if (rest.empty()) return false;
  if (rest.front() == ':' || rest.front() == '=') return true;
  const std::string_view word = rest.substr(0, WordEnd(rest, 0));
  for (const std::string_view defining : {"equ", "defl", "set", "macro"}) {
    if (EqualsLowerCase(word, defining)) return true;
  }
  return false;
}

// The directive word of a code field: after the leading blanks, or after a label (a word in the first
// column, or one with its colon). Where `code` may still hold its comment, the operand is not asked about.
std::optional<std::string_view> DirectiveMark(std::string_view code, TDialect& dialect,
                                              bool operandKnown = true) {
  std::size_t start = SkipBlanks(code, 0);
  std::size_t end = WordEnd(code, start);
  const bool firstColumnLabel = start == 0 && end > 0 && text::IsWordStart(code[0]);
  const bool colonLabel = end > start && end < code.size() && code[end] == ':';
  if (firstColumnLabel || colonLabel) {
    std::size_t after = end;
    while (after < code.size() && code[after] == ':') ++after;
    start = SkipBlanks(code, after);
    end = WordEnd(code, start);
  }
  const std::string_view word = code.substr(start, end - start);
  if (!MayBeMarkWord(word)) return std::nullopt;
  const std::string_view rest = code.substr(SkipBlanks(code, end));
  for (const TMarkWord& mark : kMarkWords) {
    if (!EqualsLowerCase(word, mark.word)) continue;
    const bool fits = mark.operand == TOperand::Any      ? true
                      : mark.operand == TOperand::Absent ? rest.empty()
                                                         : !rest.empty() && !DefinesName(rest);
    if (operandKnown && !fits) return std::nullopt;
    dialect = mark.dialect;
    return word;
  }
  return std::nullopt;
}

// "&FF", "&4000": hex for WinAPE and Maxam, where the classic reading sees an operator and a name or a
// number. An operator "&" stands between operands, so the mark is an "&" that starts an operand. "&B101"
// is binary to GNU z80asm, so a run of binary digits after "&B" tells nothing. Only `code[from, to)` is
// searched: the part between two strings.
std::optional<std::string_view> AmpersandHexMark(std::string_view code, std::size_t from, std::size_t to) {
  for (std::size_t at = code.find('&', from); at < to; at = code.find('&', at + 1)) {
    const char before = at == 0 ? ' ' : code[at - 1];
    if (!(IsBlank(before) || before == ',' || before == '(')) continue;
    std::size_t end = at + 1;
    while (end < code.size() && HexDigitValue(code[end]) >= 0) ++end;
    if (end == at + 1 || (end < code.size() && IsMarkChar(code[end]))) continue;
    const std::string_view digits = code.substr(at + 1, end - at - 1);
    const bool binary = AsciiLower(digits.front()) == 'b' && digits.size() > 1 &&
                        digits.find_first_not_of("01", 1) == std::string_view::npos;
    if (!binary) return code.substr(at, end - at);
  }
  return std::nullopt;
}

std::optional<std::string_view> AmpersandOutsideStrings(std::string_view code) {
  std::size_t from = 0;
  while (from < code.size()) {
    std::size_t quote = code.find_first_of("\"'", from);
    while (quote != std::string_view::npos && IsAlternateAfQuote(code, quote))
      quote = code.find_first_of("\"'", quote + 1);
    if (auto mark = AmpersandHexMark(code, from, std::min(quote, code.size()))) return mark;
    if (quote == std::string_view::npos) break;
    from = detail::StringEnd(code, quote);
  }
  return std::nullopt;
}

}  // namespace

// The line's code, without its comment, is found only where a mark may stand: a directive's word lies
// before any comment or string (their first bytes end a word), so the whole line tells whether one is
// there; only its operand's test needs the code alone.
std::optional<TDialectMark> LineDialectMark(std::string_view line, std::size_t number, bool ampersand) {
  TDialect dialect = TDialect::Classic;
  if (!ampersand && !DirectiveMark(line, dialect, false)) return std::nullopt;
  const std::string_view code = line.substr(0, CommentStart(line, scan::Reading{}));
  if (auto word = DirectiveMark(code, dialect)) return TDialectMark{dialect, *word, number};
  if (!ampersand) return std::nullopt;
  if (auto hex = AmpersandOutsideStrings(code)) return TDialectMark{TDialect::Maxam, *hex, number};
  return std::nullopt;
}

// The next "&" is looked for once for all the lines before it, and a CR only in a text that has one.
std::optional<TDialectMark> FindDialectMark(std::string_view text) {
  const bool anyCR = text.find('\r') != std::string_view::npos;
  std::size_t ampersand = text.find('&');
  std::size_t number = 1;
  for (std::size_t pos = 0; pos < text.size(); ++number) {
    const std::string_view rest = text.substr(pos);
    const void* lf = std::memchr(rest.data(), '\n', rest.size());
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data()) : rest.size();
    const void* cr = anyCR ? std::memchr(rest.data(), '\r', end) : nullptr;
    if (cr) end = static_cast<std::size_t>(static_cast<const char*>(cr) - rest.data());
    if (ampersand != std::string_view::npos && ampersand < pos) ampersand = text.find('&', pos);
    if (auto mark = LineDialectMark(rest.substr(0, end), number, ampersand < pos + end)) return mark;
    pos += end + 1;
    if (cr && end + 1 < rest.size() && rest[end + 1] == '\n') ++pos;
  }
  return std::nullopt;
}

std::string DialectMarkReason(const TDialectMark& mark) {
  return "looks like " + std::string(DialectName(mark.dialect)) + " source (\"" + std::string(mark.mark) +
         "\" at line " + std::to_string(mark.line) +
         "); set dialect in declank.toml or pass --dialect (--dialect classic converts it as before)";
}

}  // namespace declank
