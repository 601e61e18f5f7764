// The one reader of the source's lexical shapes: what a byte is and what it starts, where a word ends,
// where a string ends, which comment marker stands at a position, and what number starts at one (its
// notation, kind, value, width and end). The lexer, the line fast path and the line passes all read
// through here, so that they cannot disagree.
//
// Every reader works on pointers into a line (`end` is the line's end, or further for the fast path in a
// whole text, where a CR or LF ends the line), never allocates, and is inlined into its caller.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lexer/Common.h"
#include "text/Chars.h"

namespace declank::scan {

// ---- One table of character classes ----

enum CharClass : std::uint8_t {
  kClassWordStart = 1,       // a letter or "_"
  kClassWordChar = 2,        // goes on a word: letters, digits, "_", "$", "%"
  kClassHexDigit = 4,        // either case
  kClassRoman = 8,           // a Roman numeral's letter, either case
  kClassDigit = 16,          // "0" to "9"
  kClassBlank = 32,          // a space or a tab
  kClassGluesToNumber = 64,  // a letter, digit or ".", which after a decimal makes it another notation
};

// What a byte starts, for a driver's dispatch. Plain bytes are operators, punctuation and every
// non-ASCII byte: none of them is rewritten or joins a neighbour that is. kPlain and kBlank come first,
// so that one compare tells a gap's bytes.
enum ByteKind : std::uint8_t {
  kPlain,
  kBlank,
  kWordStart,
  kDigit,
  kDollar,
  kHash,
  kPercent,
  kQuote,
  kSemicolon,
  kSlash,
  kDot,
  kStar,
  kLineEnd,  // CR or LF: a line break in a text, a byte the item path treats apart in a line
};

struct CharInfo {
  std::uint8_t classes = 0;
  ByteKind kind = kPlain;
};

constexpr std::array<CharInfo, 256> MakeCharInfo() {
  std::array<CharInfo, 256> info{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool glues = text::IsAsciiLetter(c) || text::IsDigit(c) || c == '.';
    info[byte].classes = static_cast<std::uint8_t>(
        (text::IsWordStart(c) ? kClassWordStart : 0) | (text::IsWordChar(c) ? kClassWordChar : 0) |
        (text::HexDigitValue(c) >= 0 ? kClassHexDigit : 0) | (text::IsDigit(c) ? kClassDigit : 0) |
        (text::IsBlank(c) ? kClassBlank : 0) | (glues ? kClassGluesToNumber : 0));
    if (text::IsWordStart(c)) info[byte].kind = kWordStart;
    if (text::IsDigit(c)) info[byte].kind = kDigit;
    if (text::IsBlank(c)) info[byte].kind = kBlank;
  }
  for (const char c : {'C', 'D', 'I', 'L', 'M', 'V', 'X'}) {
    info[static_cast<unsigned char>(c)].classes |= kClassRoman;
    info[static_cast<unsigned char>(c + 32)].classes |= kClassRoman;
  }
  info['$'].kind = kDollar;
  info['#'].kind = kHash;
  info['%'].kind = kPercent;
  info['"'].kind = info['\''].kind = kQuote;
  info[';'].kind = kSemicolon;
  info['/'].kind = kSlash;
  info['.'].kind = kDot;
  info['*'].kind = kStar;
  info['\r'].kind = info['\n'].kind = kLineEnd;
  return info;
}

inline constexpr std::array<CharInfo, 256> kCharInfo = MakeCharInfo();

[[gnu::always_inline]] inline bool Is(char c, CharClass charClass) {
  return (kCharInfo[static_cast<unsigned char>(c)].classes & charClass) != 0;
}
[[gnu::always_inline]] constexpr ByteKind KindOf(char c) {
  return kCharInfo[static_cast<unsigned char>(c)].kind;
}
[[gnu::always_inline]] inline bool IsWordChar(char c) { return Is(c, kClassWordChar); }
[[gnu::always_inline]] inline bool IsWordStart(char c) { return Is(c, kClassWordStart); }
[[gnu::always_inline]] inline bool IsHexDigit(char c) { return Is(c, kClassHexDigit); }
[[gnu::always_inline]] inline bool IsDigit(char c) { return Is(c, kClassDigit); }
[[gnu::always_inline]] inline bool IsLineEnd(char c) { return KindOf(c) == kLineEnd; }

// ---- Runs: a word's end, a decimal's digits ----

namespace detail {

#if defined(__SSE2__)
// The bytes of `x` from `lo` to `hi`, as 0xFF: shifted so that the range starts at -128, one signed compare.
[[gnu::always_inline]] inline __m128i BytesIn(__m128i x, char lo, char hi) {
  const __m128i shifted = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))));
}

[[gnu::always_inline]] inline __m128i BytesEqual(__m128i x, char c) {
  return _mm_cmpeq_epi8(x, _mm_set1_epi8(c));
}

// A bit for each of the sixteen bytes that may go on a word: letters, digits, "_", "$" and "%".
[[gnu::always_inline]] inline unsigned WordBytes(__m128i x) {
  const __m128i letters = BytesIn(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i marks =
      _mm_or_si128(BytesEqual(x, '_'), _mm_or_si128(BytesEqual(x, '$'), BytesEqual(x, '%')));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, BytesIn(x, '0', '9')), marks)));
}

[[gnu::always_inline]] inline unsigned DigitBytes(__m128i x) {
  return static_cast<unsigned>(_mm_movemask_epi8(BytesIn(x, '0', '9')));
}
#endif

enum class RunOf : std::uint8_t { WordBytes, Digits };

// The end of the run that starts at `p`, whose first byte belongs to it, before `end`. Where sixteen bytes
// are left they are classified at once, so that the run's length costs no branch for the next item to
// mispredict; a byte loop near the end, and where SSE2 is missing.
template <RunOf run>
[[gnu::always_inline]] inline const char* RunEnd(const char* p, const char* end) {
  const char* q = p + 1;
#if defined(__SSE2__)
  if (end - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int size = std::countr_one(run == RunOf::WordBytes ? WordBytes(x) : DigitBytes(x));
    if (size < 16) return p + size;
    q = p + 16;
  }
#endif
  while (q < end && (run == RunOf::WordBytes ? IsWordChar(*q) : IsDigit(*q))) ++q;
  return q;
}

}  // namespace detail

// The end of the word that starts at `p` (a word-start byte).
[[gnu::always_inline]] inline const char* WordEnd(const char* p, const char* end) {
  return detail::RunEnd<detail::RunOf::WordBytes>(p, end);
}

// The end of the decimal digits that start at `p` (a digit).
[[gnu::always_inline]] inline const char* DigitsEnd(const char* p, const char* end) {
  return detail::RunEnd<detail::RunOf::Digits>(p, end);
}

// The apostrophe right after the keyword "af" belongs to it: the alternate register "af'", which opens no
// string.
[[gnu::always_inline]] inline bool TakesPrime(TToken token, const char* after, const char* end) {
  return token == tAF && after < end && *after == '\'';
}

// ---- Strings ----

// Where a line's text stops a string: at the line's end only, or also at a CR or LF (the fast path reads a
// whole text, whose next line break ends the string's line).
enum class StringStop : std::uint8_t { AtEnd, AtLineBreak };

// Just past the string that opens with the quote at `p`: past its closing quote, or at the end of its line
// when it is left open. A doubled quote stays inside; in a double-quoted string a backslash keeps the next
// byte inside, since many assemblers read it as an escape.
template <StringStop stop = StringStop::AtEnd>
[[gnu::always_inline]] inline const char* StringEnd(const char* p, const char* end) {
  const char quote = *p;
  const auto inLine = [end](const char* q) {
    return q < end && (stop == StringStop::AtEnd || !IsLineEnd(*q));
  };
  const char* q = p + 1;
  while (inLine(q)) {
    if (*q == '\\' && quote == '"' && inLine(q + 1)) {
      q += 2;
    } else if (*q != quote) {
      ++q;
    } else if (inLine(q + 1) && q[1] == quote) {
      q += 2;
    } else {
      return q + 1;
    }
  }
  return q;
}

// ---- Comment markers ----

// What a ";", "/" or "*" starts where an item starts: a comment to the end of the line (";" or "//"),
// one of the two-character items "/*" and "*/", or a character of its own. A run of "/" and "*" is read
// from its left end, so the "/" after "*/" starts no comment ("*//"), while "/*//" holds one.
enum class Marker : std::uint8_t { None, LineComment, BlockOpen, BlockClose };

// The marker at `p`, whose byte is of `kind` (a driver that has dispatched on the kind passes it, so that
// the reading folds to its case).
[[gnu::always_inline]] inline Marker MarkerOf(ByteKind kind, const char* p, const char* end) {
  const char next = p + 1 < end ? p[1] : '\0';
  switch (kind) {
    case kSemicolon:
      return Marker::LineComment;
    case kSlash:
      return next == '/' ? Marker::LineComment : next == '*' ? Marker::BlockOpen : Marker::None;
    case kStar:
      return next == '/' ? Marker::BlockClose : Marker::None;
    default:
      return Marker::None;
  }
}

[[gnu::always_inline]] inline Marker MarkerAt(const char* p, const char* end) {
  return MarkerOf(KindOf(*p), p, end);
}

// The bytes a marker covers: the comment's marker ("//" is 2) or the two-character item.
constexpr std::size_t MarkerSize(Marker marker, char first) {
  return marker == Marker::None || (marker == Marker::LineComment && first == ';') ? 1 : 2;
}

// ---- Numbers ----

// How a number is written: by its prefix ("$", "#", "%", "0x", "0r"), its suffix (H, Q, O, B), a leading
// zero, or as a plain decimal (with a fraction, a float).
enum class Notation : std::uint8_t {
  Dollar,
  Hash,
  Percent,
  ZeroX,
  SuffixH,
  SuffixQ,
  SuffixO,
  SuffixB,
  LeadingZero,
  Roman,
  Decimal,
  Float,
};
inline constexpr std::size_t kNotationCount = 12;

// What "#" and a leading zero mean to the assembler the source is written for: "#" a prefix of hex, or a
// byte of its own (an immediate's mark, or nothing); a leading zero an octal's mark, or a decimal digit
// like any other.
struct Reading {
  bool hashIsHex = true;
  bool leadingZeroOctal = true;
  // An apostrophe between digits separates them ("1'000", "%1110'0011"): the whole is one number, of no
  // notation that is rewritten, and no string opens there.
  bool digitSeparators = false;
};

// A number as read at its first byte. Its kind is I_Integer, I_HorribleHex, I_Octal or I_HorribleBin
// for a number; I_Char for a lone "$" or "%", I_Unknown for a lone "#" or digits that are no number of
// their notation ("19q", "12ab"), I_Float for a decimal with a fraction. Its item text is the notation
// as the lexer spells it: digits and suffix in upper case, "0x" in lower case, a Roman numeral's letters
// without their "0r", a "%" number's digits without its blanks.
struct Number {
  Notation notation = Notation::Decimal;
  TItem kind = I_Integer;
  bool wide = false;  // the digits denote 2^32 or more; `value` holds their low 32 bits
  std::uint32_t value = 0;
  std::uint32_t width = 0;    // the length of its item text
  std::uint32_t blanks = 0;   // the blanks a "%" number takes in after its last digit
  const char* end = nullptr;  // past the number, and past those blanks
};

namespace detail {

// The digits from `p` to `q` in `base`, into the number's value; an invalid digit adds nothing but still
// multiplies, and makes the result false.
template <std::uint32_t base>
[[gnu::always_inline]] inline bool Accumulate(const char* p, const char* q, Number& number) {
  bool valid = true;
  std::uint64_t value = 0;
  bool wide = false;
  for (; p < q; ++p) {
    const int v = text::HexDigitValue(*p);
    const bool isDigit = static_cast<unsigned>(v) < base;  // -1 is no digit either
    valid = valid && isDigit;
    value = (value & 0xFFFFFFFF) * base + (isDigit ? static_cast<std::uint32_t>(v) : 0);
    wide = wide || (value >> 32) != 0;
  }
  number.value = static_cast<std::uint32_t>(value);
  number.wide = wide;
  return valid;
}

[[gnu::always_inline]] inline const char* HexDigitsEnd(const char* p, const char* end) {
  while (p < end && IsHexDigit(*p)) ++p;
  return p;
}

// "$" or "#" and hex digits. Without a digit the item is the prefix alone.
[[gnu::always_inline]] inline Number ReadPrefixedHex(const char* p, const char* end) {
  Number number;
  number.notation = *p == '$' ? Notation::Dollar : Notation::Hash;
  const char* const q = HexDigitsEnd(p + 1, end);
  number.end = q;
  number.width = static_cast<std::uint32_t>(q - p);
  if (q == p + 1) {
    number.kind = *p == '$' ? I_Char : I_Unknown;
    return number;
  }
  Accumulate<16>(p + 1, q, number);
  return number;
}

// "%" and binary digits with any run of blanks between them ("%1  1" reads as "%11"); the blanks after the
// last digit belong to the number's extent but not to its text. A tab counts as a blank, since the
// conversion writes it as one.
[[gnu::always_inline]] inline Number ReadPercent(const char* p, const char* end) {
  Number number;
  number.notation = Notation::Percent;
  const char* q = p + 1;
  number.end = q;
  number.width = 1;
  if (q == end || (*q != '0' && *q != '1')) {
    number.kind = I_Char;
    return number;
  }
  std::uint32_t value = 0;
  bool wide = false;
  const char* digitsEnd = q;
  for (; q < end && (*q == '0' || *q == '1' || Is(*q, kClassBlank)); ++q) {
    if (Is(*q, kClassBlank)) continue;
    wide = wide || (value >> 31) != 0;
    value = value * 2 + static_cast<std::uint32_t>(*q - '0');
    number.width += 1;
    digitsEnd = q + 1;
  }
  number.value = value;
  number.wide = wide;
  number.end = q;
  number.blanks = static_cast<std::uint32_t>(q - digitsEnd);
  return number;
}

// A "0x" or "0r" without a digit of its kind is the number 0; reading goes on at the letter.
[[gnu::always_inline]] inline Number Zero(const char* p) {
  Number number;
  number.end = p + 1;
  number.width = 1;
  return number;
}

// A run of hex digits from a decimal digit on, read by the byte after it: "H" makes it hex and "Q" or "O"
// octal, suffix and all; a last digit "B" makes it binary, a leading "0" octal where the reading says so,
// and otherwise it is a decimal, no number at all when it holds a letter; a decimal goes on with a
// fraction after a "." (but not "..", an operator).
[[gnu::always_inline]] inline Number ReadDigitRun(const char* p, const char* end, bool leadingZeroOctal) {
  Number number;
  const char* q = HexDigitsEnd(p + 1, end);
  const char suffix = q < end ? text::AsciiUpper(*q) : '\0';
  std::uint32_t base = 10;
  bool takesSuffix = false;
  if (suffix == 'H') {
    number.notation = Notation::SuffixH;
    number.kind = I_HorribleHex;
    base = 16;
    takesSuffix = true;
  } else if (suffix == 'Q' || suffix == 'O') {
    number.notation = suffix == 'Q' ? Notation::SuffixQ : Notation::SuffixO;
    number.kind = I_Octal;
    base = 8;
    takesSuffix = true;
  } else if (text::AsciiUpper(q[-1]) == 'B') {
    number.notation = Notation::SuffixB;
    number.kind = I_HorribleBin;
    base = 2;
  } else if (q - p >= 2 && *p == '0' && leadingZeroOctal) {
    number.notation = Notation::LeadingZero;
    number.kind = I_Octal;
    base = 8;
  }
  const char* const digitsEnd = number.notation == Notation::SuffixB ? q - 1 : q;
  const bool valid = base == 16  ? Accumulate<16>(p, digitsEnd, number)
                     : base == 8 ? Accumulate<8>(p, digitsEnd, number)
                     : base == 2 ? Accumulate<2>(p, digitsEnd, number)
                                 : Accumulate<10>(p, digitsEnd, number);
  if (!valid) number.kind = I_Unknown;
  if (takesSuffix) ++q;
  if (number.kind == I_Integer && q < end && *q == '.' && !(q + 1 < end && q[1] == '.')) {
    number.notation = Notation::Float;
    number.kind = I_Float;
    ++q;
    while (q < end && IsDigit(*q)) ++q;
  }
  number.end = q;
  number.width = static_cast<std::uint32_t>(q - p);
  return number;
}

}  // namespace detail

// Reads the number whose first byte, at `p` before `end`, is "$", "#", "%" or a decimal digit, by its
// notation. A "#" that is no prefix of hex is a lone "#", as one without digits is.
[[gnu::always_inline]] inline Number ReadNotation(const char* p, const char* end, const Reading& reading) {
  switch (*p) {
    case '#':
      if (!reading.hashIsHex) return detail::ReadPrefixedHex(p, p + 1);
      [[fallthrough]];
    case '$':
      return detail::ReadPrefixedHex(p, end);
    case '%':
      return detail::ReadPercent(p, end);
    default:
      break;
  }
  const char second = p + 1 < end ? p[1] : '\0';
  if (*p == '0' && (second == 'x' || second == 'X')) {
    const char* const q = detail::HexDigitsEnd(p + 2, end);
    if (q == p + 2) return detail::Zero(p);
    Number number;
    number.notation = Notation::ZeroX;
    number.kind = I_HorribleHex;
    detail::Accumulate<16>(p + 2, q, number);
    number.end = q;
    number.width = static_cast<std::uint32_t>(q - p);
    return number;
  }
  if (*p == '0' && (second == 'r' || second == 'R')) {
    const char* q = p + 2;
    while (q < end && Is(*q, kClassRoman)) ++q;
    if (q == p + 2) return detail::Zero(p);
    Number number;
    number.notation = Notation::Roman;
    number.value = static_cast<std::uint32_t>(RomanToInt({p + 2, static_cast<std::size_t>(q - p - 2)}));
    number.end = q;
    number.width = static_cast<std::uint32_t>(q - p - 2);
    return number;
  }
  return detail::ReadDigitRun(p, end, reading.leadingZeroOctal);
}

// An apostrophe and a digit at `q` go on the number before them, where the reading separates digit groups.
[[gnu::always_inline]] inline bool DigitGroupAt(const char* q, const char* end) {
  return q + 1 < end && *q == '\'' && IsHexDigit(q[1]);
}

// The number read at `p`, taking in the digit groups that apostrophes separate where the reading has them.
// A group follows a digit: after a lone "#" or "$", or the blanks that a "%" number takes in, an apostrophe
// opens a string.
[[gnu::always_inline]] inline Number ReadNumber(const char* p, const char* end, const Reading& reading) {
  Number number = ReadNotation(p, end, reading);
  if (!reading.digitSeparators || !IsHexDigit(number.end[-1])) return number;
  const char* q = number.end;
  while (DigitGroupAt(q, end)) {
    q += 2;
    while (q < end && (IsHexDigit(*q) || *q == '_')) ++q;
  }
  if (q != number.end) {
    number.kind = I_Unknown;
    number.width += static_cast<std::uint32_t>(q - number.end);  // the groups are item text too
    number.end = q;
  }
  return number;
}

// Writes the number's item text to `out`, which has `number.width` bytes, and returns its end.
[[gnu::always_inline]] inline char* WriteItemText(const Number& number, const char* start, char* out) {
  const char* p = start;
  if (number.notation == Notation::ZeroX) {
    *out++ = '0';
    *out++ = 'x';
    p += 2;
  } else if (number.notation == Notation::Roman) {
    p += 2;
  } else if (number.notation == Notation::Percent) {
    for (const char* const end = number.end - number.blanks; p < end; ++p) {
      if (!Is(*p, kClassBlank)) *out++ = *p;
    }
    return out;
  }
  for (; p < number.end; ++p) *out++ = text::AsciiUpper(*p);
  return out;
}

}  // namespace declank::scan
