// The one table of number notations: for each notation the scanner reads, which option rewrites it, into
// which form, and under which limit of its text; and the one chooser of a number's form and the one writer
// of it, which the item path and the line fast path both call. A change of a rule is a cell of the table.
// The dialect's row (conversion/Dialects.h) says which notations are numbers at all, how a rewritten one
// is spelt, and which neighbours keep a number's spelling.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "conversion/Conversion.h"
#include "conversion/Dialects.h"
#include "conversion/KeywordRules.h"
#include "lexer/Scanner.h"

namespace declank {

// A number whose value is exactly this keeps its own text in the value-based rewritings.
inline constexpr std::uint32_t VerbatimValue = 0x7FFFFFFF;

// A hex number rewritten by its length keeps its text when that is longer than this.
inline constexpr std::uint32_t kLongestLengthHex = 10;

// How a number is written: as the source spells it, as its item text (scan::WriteItemText, with "0r"
// before a Roman numeral's letters), or rewritten as "$" hex by its value or by the length of its text,
// or as "%" binary by its value.
enum class NumberForm : std::uint8_t { Source, ItemText, ValueHex, LengthHex, ValueBin };

// The option that turns a notation's rewriting on.
enum class NumberOption : std::uint8_t { None, AllToHex, AlterHex, AlterOctal, AlterBin };

// What keeps a number's text although its option is on: ByValue, the value VerbatimValue; ByLength, an
// item text longer than kLongestLengthHex.
enum class NumberLimit : std::uint8_t { ByValue, ByLength };

struct NotationRule {
  scan::Notation notation;
  NumberOption option;
  NumberForm form;  // the form while the option is on
  NumberLimit limit;
};

// One row a notation, in the order of scan::Notation. A "%" binary number written before blanks and a
// binary digit would take the digit in on the next run, so ValueBin also waits for the look-ahead
// (NumberRules::FormOf).
inline constexpr std::array<NotationRule, scan::kNotationCount> kNotationRules = {{
    {scan::Notation::Dollar, NumberOption::AllToHex, NumberForm::ValueHex, NumberLimit::ByValue},
    {scan::Notation::Hash, NumberOption::AllToHex, NumberForm::ValueHex, NumberLimit::ByValue},
    {scan::Notation::Percent, NumberOption::AllToHex, NumberForm::ValueHex, NumberLimit::ByValue},
    {scan::Notation::ZeroX, NumberOption::AlterHex, NumberForm::LengthHex, NumberLimit::ByLength},
    {scan::Notation::SuffixH, NumberOption::AlterHex, NumberForm::LengthHex, NumberLimit::ByLength},
    {scan::Notation::SuffixQ, NumberOption::AlterOctal, NumberForm::ValueHex, NumberLimit::ByValue},
    {scan::Notation::SuffixO, NumberOption::AlterOctal, NumberForm::ValueHex, NumberLimit::ByValue},
    {scan::Notation::SuffixB, NumberOption::AlterBin, NumberForm::ValueBin, NumberLimit::ByValue},
    {scan::Notation::LeadingZero, NumberOption::AlterOctal, NumberForm::ValueHex, NumberLimit::ByValue},
    {scan::Notation::Roman, NumberOption::AllToHex, NumberForm::ValueHex, NumberLimit::ByValue},
    {scan::Notation::Decimal, NumberOption::AllToHex, NumberForm::ValueHex, NumberLimit::ByValue},
    {scan::Notation::Float, NumberOption::None, NumberForm::ItemText, NumberLimit::ByValue},
}};

// How wide a rewritten number is: a value in "$" hex takes 2, 4 or 8 digits by its size, a hex literal
// rewritten by its length takes them by the length of its item text, and a value in "%" binary takes 8,
// 16, 24 or 32 digits.
constexpr int ValueHexDigits(std::uint32_t value) { return value < 0x100 ? 2 : value < 0x10000 ? 4 : 8; }
constexpr int LengthHexDigits(std::size_t textSize) { return textSize <= 4 ? 2 : textSize <= 6 ? 4 : 8; }
constexpr int ValueBinDigits(std::uint32_t value) {
  return value < 0x100 ? 8 : value < 0x10000 ? 16 : value < 0x1000000 ? 24 : 32;
}

// The last chain of binary numbers the look-ahead walked, by its first and last number and its line's end,
// with the answer for every number of it. A driver keeps one for a run of lines whose bytes stay as they
// are; the rest is read only where `lineEnd` matches, so only that is set at first.
struct BinaryChain {
  const char* from;
  const char* to;
  const char* lineEnd = nullptr;
  bool follows;
};

namespace detail {

// Each byte's two hex digits, and each byte's eight binary digits, ready to store.
constexpr std::array<std::array<char, 2>, 256> MakeHexPairs() {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> pairs{};
  for (int b = 0; b < 256; ++b) pairs[b] = {kHex[b >> 4], kHex[b & 15]};
  return pairs;
}

constexpr std::array<std::array<char, 8>, 256> MakeBinaryOctets() {
  std::array<std::array<char, 8>, 256> octets{};
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < 8; ++i) octets[b][i] = ((b >> (7 - i)) & 1) ? '1' : '0';
  }
  return octets;
}

inline constexpr auto kHexPairs = MakeHexPairs();
inline constexpr auto kBinaryOctets = MakeBinaryOctets();

// The hex digits of `value`, at least `minDigits` of them, in the dialect's form: after "$" or "0x", or
// before "H" with a "0" before a first digit that is a letter.
[[gnu::always_inline]] inline char* PutHex(HexForm form, char* out, std::uint32_t value, int minDigits) {
  int digits = 1;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  if (digits < minDigits) digits = minDigits;
  switch (form) {
    case HexForm::Dollar:
      *out++ = '$';
      break;
    case HexForm::ZeroX:
      *out++ = '0';
      *out++ = 'x';
      break;
    case HexForm::SuffixH:
      if (((value >> (4 * (digits - 1))) & 0xF) >= 10) *out++ = '0';
      break;
  }
  if (digits & 1) *out++ = kHexPairs[(value >> (4 * (digits - 1))) & 0xF][1];
  for (int i = (digits & ~1) - 2; i >= 0; i -= 2) {
    std::memcpy(out, kHexPairs[(value >> (4 * i)) & 0xFF].data(), 2);
    out += 2;
  }
  if (form == HexForm::SuffixH) *out++ = 'H';
  return out;
}

[[gnu::always_inline]] inline char* PutValueBin(BinForm form, char* out, std::uint32_t value) {
  const int bytes = ValueBinDigits(value) / 8;
  if (form == BinForm::Percent) *out++ = '%';
  if (form == BinForm::ZeroB) {
    *out++ = '0';
    *out++ = 'b';
  }
  for (int i = bytes - 1; i >= 0; --i) {
    std::memcpy(out, kBinaryOctets[(value >> (8 * i)) & 0xFF].data(), 8);
    out += 8;
  }
  if (form == BinForm::SuffixB) *out++ = 'B';
  return out;
}

}  // namespace detail

// The cells of a dialect's row that reading and writing a number look at, by byte where a byte is asked
// about, made once for every dialect. A driver may take the classic row's as constants
// (kClassicNumberCells), so that its hot loop asks nothing of them.
struct NumberCells {
  scan::Reading reading;
  NumberForm unread;  // what no notation of the dialect reads, or reads past 32 bits, is written in
  HexForm hex;
  BinForm bin;
  // The last byte written glues the next item to it; a number runs into what follows it. Where digits are
  // grouped, a number runs into an apostrophe: its source ends in no digit ("0FFh'a'", a number and a
  // string), or the scanner would have taken the group in, but a rewritten form ends in one ("$FF'a'").
  // The apostrophe then separates digits.
  std::array<bool, 256> gluesToNext;
  std::array<bool, 256> runsInto;
};

constexpr NumberCells MakeNumberCells(const TDialectRules& row) {
  NumberCells cells{
      row.reading, row.keepsUnread ? NumberForm::Source : NumberForm::ItemText, row.hex, row.bin, {}, {}};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    cells.gluesToNext[byte] = text::IsWordChar(c) || row.gluedBefore.find(c) != std::string_view::npos;
    cells.runsInto[byte] = text::IsWordStart(c) || text::IsDigit(c) ||
                           row.gluedAfter.find(c) != std::string_view::npos ||
                           (row.reading.digitSeparators && c == '\'');
  }
  return cells;
}

constexpr std::array<NumberCells, kDialectRules.size()> MakeAllNumberCells() {
  std::array<NumberCells, kDialectRules.size()> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = MakeNumberCells(kDialectRules[i]);
  return all;
}

inline constexpr std::array<NumberCells, kDialectRules.size()> kNumberCells = MakeAllNumberCells();
// The classic row's cells, as the constants of the hot path's classic instantiation.
inline constexpr NumberCells kClassicNumberCells = MakeNumberCells(kDialectRules[0]);

// The table resolved for one run's options: each notation's form and limit. The calls of the hot path say
// whether they take the classic cells as constants (kClassic), or the run's own.
class NumberRules {
 public:
  explicit NumberRules(const ConversionOptions& options);

  // Room that Write may need for a number of `sourceSize` bytes: 34 bytes of "0b" binary, or its item text
  // with "0r" before it.
  static constexpr std::size_t Room(std::size_t sourceSize) { return sourceSize + 35; }

  // The run's own cells, or the constant ones.
  template <bool kClassic = false>
  [[gnu::always_inline]] const NumberCells& Cells() const {
    if constexpr (kClassic) {
      return kClassicNumberCells;
    } else {
      return cells_;
    }
  }
  // The run's dialect reads as the classic reading does: the hot path may take its cells as constants.
  bool Classic() const { return classic_; }

  // The scanner's reading in the dialect.
  template <bool kClassic = false>
  [[gnu::always_inline]] const scan::Reading& Reading() const {
    return Cells<kClassic>().reading;
  }

  // The output's last byte glues the next item to it: it belongs to a word or number, or it makes the
  // number after it another notation ("#", "&" and "@" in the dialects that read them so).
  template <bool kClassic = false>
  [[gnu::always_inline]] bool GluesToNext(char lastWritten) const {
    return Cells<kClassic>().gluesToNext[static_cast<unsigned char>(lastWritten)];
  }

  // Plain decimals are written as they stand under these options.
  bool KeepsDecimals() const { return keepsDecimals_; }

  // The form of `number` in a line that ends at `lineEnd`; `glued` when it follows a word or number
  // directly. A number glued to a word on either side is no number to its author, and a rewritten one
  // would join its neighbour differently on the next run; one past 32 bits keeps its text in every
  // rewriting; what is no number (a lone prefix, a malformed literal, a float) is its item text.
  template <bool kClassic = false>
  [[gnu::always_inline]] NumberForm FormOf(const scan::Number& number, const char* lineEnd, bool glued,
                                           BinaryChain& chain) const {
    const NumberForm form = FormBeforeLookAhead<kClassic>(number, lineEnd, glued);
    if (form == NumberForm::ValueBin && BinaryDigitFollows(number.end, lineEnd, chain))
      return NumberForm::ItemText;
    return form;
  }

  // Writes `number`, which starts at `start`, in `form` to `out`, which has Room bytes; returns the end.
  // Outside the source's own spelling, the blanks a "%" number took in come out as every other run of
  // blanks (WrittenBlank).
  template <bool kClassic = false>
  [[gnu::always_inline]] char* Write(NumberForm form, const scan::Number& number, const char* start,
                                     char* out) const {
    const NumberCells& cells = Cells<kClassic>();
    switch (form) {
      case NumberForm::Source: {
        const auto size = static_cast<std::size_t>(number.end - start);
        std::memcpy(out, start, size);
        return out + size;
      }
      case NumberForm::ItemText:
        if (number.notation == scan::Notation::Roman) {
          *out++ = '0';
          *out++ = 'r';
        }
        out = scan::WriteItemText(number, start, out);
        break;
      case NumberForm::ValueHex:
        out = detail::PutHex(cells.hex, out, number.value, ValueHexDigits(number.value));
        break;
      case NumberForm::LengthHex:
        out = detail::PutHex(cells.hex, out, number.value, LengthHexDigits(number.width));
        break;
      case NumberForm::ValueBin:
        out = detail::PutValueBin(cells.bin, out, number.value);
        break;
    }
    for (const char* blank = number.end - number.blanks; blank < number.end; ++blank) {
      *out++ = WrittenBlank(*blank, keepBlanks_);
    }
    return out;
  }

 private:
  struct Rule {
    NumberForm form = NumberForm::ItemText;
    NumberLimit limit = NumberLimit::ByValue;
  };

  // A number that runs into a word, or into what the dialect makes a digit separator or a local label of.
  template <bool kClassic>
  [[gnu::always_inline]] bool RunsIntoWord(const scan::Number& number, const char* lineEnd) const {
    return number.blanks == 0 && number.end < lineEnd &&
           Cells<kClassic>().runsInto[static_cast<unsigned char>(*number.end)];
  }

  template <bool kClassic = false>
  [[gnu::always_inline]] NumberForm FormBeforeLookAhead(const scan::Number& number, const char* lineEnd,
                                                        bool glued) const {
    const NumberForm unread = Cells<kClassic>().unread;
    if (number.kind == I_Char || number.kind == I_Float) return NumberForm::ItemText;
    if (number.kind == I_Unknown) return unread;
    if (glued || RunsIntoWord<kClassic>(number, lineEnd)) return NumberForm::Source;
    if (number.wide) return unread;
    const Rule rule = rules_[static_cast<std::size_t>(number.notation)];
    const bool kept =
        rule.limit == NumberLimit::ByValue ? number.value == VerbatimValue : number.width > kLongestLengthHex;
    return kept ? NumberForm::ItemText : rule.form;
  }

  bool BinaryDigitFollows(const char* p, const char* lineEnd, BinaryChain& chain) const;

  std::array<Rule, scan::kNotationCount> rules_{};
  bool keepBlanks_;
  bool keepsDecimals_;
  bool classic_;
  const NumberCells& cells_;
};

}  // namespace declank
