#include "conversion/LineFastPath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "conversion/ConversionInternal.h"
#include "lexer/NumberReading.h"
#include "text/Chars.h"

namespace declank {

namespace {

// What a byte starts, for the dispatch of the line loop. Plain bytes are copied as they are: operators,
// punctuation and every non-ASCII byte, none of which a rule rewrites or joins to a neighbour that is.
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

// The tables below are the shared character classes laid out for one look-up a byte.
constexpr std::array<ByteKind, 256> MakeByteKinds() {
  std::array<ByteKind, 256> kinds{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (text::IsWordStart(c)) kinds[byte] = kWordStart;
    if (text::IsDigit(c)) kinds[byte] = kDigit;
    if (text::IsBlank(c)) kinds[byte] = kBlank;
  }
  kinds['$'] = kDollar;
  kinds['#'] = kHash;
  kinds['%'] = kPercent;
  kinds['"'] = kinds['\''] = kQuote;
  kinds[';'] = kSemicolon;
  kinds['/'] = kSlash;
  kinds['.'] = kDot;
  kinds['*'] = kStar;
  kinds['\r'] = kinds['\n'] = kLineEnd;
  return kinds;
}

constexpr std::array<ByteKind, 256> kByteKinds = MakeByteKinds();

// kGluesToNumber: a letter, a digit or a dot, which after a decimal's digits make it another notation or
// glue it to a word.
enum CharClass : std::uint8_t { kWordChar = 1, kHexDigit = 2, kGluesToNumber = 4 };

constexpr std::array<std::uint8_t, 256> MakeCharClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool glues = text::IsAsciiLetter(c) || text::IsDigit(c) || c == '.';
    classes[byte] = (text::IsWordChar(c) ? kWordChar : 0) | (text::HexDigitValue(c) >= 0 ? kHexDigit : 0) |
                    (glues ? kGluesToNumber : 0);
  }
  return classes;
}

constexpr std::array<std::uint8_t, 256> kCharClasses = MakeCharClasses();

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

constexpr auto kHexPairs = MakeHexPairs();
constexpr auto kBinaryOctets = MakeBinaryOctets();

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
bool IsWordByte(char c) { return kCharClasses[Byte(c)] & kWordChar; }
bool IsHexByte(char c) { return kCharClasses[Byte(c)] & kHexDigit; }
bool GluesToNumber(char c) { return kCharClasses[Byte(c)] & kGluesToNumber; }
bool IsDigitByte(char c) { return text::IsDigit(c); }
bool IsWordStartByte(char c) { return kByteKinds[Byte(c)] == kWordStart; }
bool IsLineEndByte(char c) { return kByteKinds[Byte(c)] == kLineEnd; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

// Keywords of up to eight bytes by the word itself, loaded as one number: the slot comes from the word
// with its letters folded to lower case, and a slot holds both spellings, so that a mixed-case word finds
// the keyword's slot but neither of its forms. Open addressing; an empty slot ends the search, and the
// table is sparse enough (about one slot in nine taken) that a label mostly finds one at once.
class KeywordKeys {
 public:
  explicit KeywordKeys(const TokenTable& tokens) {
    for (pTTokenEntry entry = tokens.AllTokens(); entry != nullptr; entry = entry->AllTokensNext) {
      if (entry->Name.size() > 8) {
        if (entry->Name.size() < 32)
          longSizes_[entry->Name[0] & 0xFF] |= std::uint32_t{1} << entry->Name.size();
        continue;
      }
      std::array<char, 8> word{};
      for (std::size_t i = 0; i < entry->Name.size(); ++i) word[i] = static_cast<char>(entry->Name[i]);
      Insert(Load(word.data(), entry->Name.size()), entry->Name.size(),
             static_cast<TToken>(entry->Value & 0xFF));
    }
  }

  // Whether a word longer than eight bytes may be a keyword: some keyword of its size begins with its
  // first byte. Labels are the long words, and few of them pass.
  bool MayBeLong(char first, std::size_t size) const {
    return size >= 32 || ((longSizes_[static_cast<unsigned char>(first)] >> size) & 1) != 0;
  }

  static const KeywordKeys& Shared() {
    static const KeywordKeys keys(TokenTable::Shared());
    return keys;
  }

  // The word's bytes as a number, zero beyond its length; `size` is 1 to 8.
  static std::uint64_t Load(const char* word, std::size_t size) {
    std::uint64_t key = 0;
    std::memcpy(&key, word, size);
    return key;
  }

  // The token of the word `key` of `size` bytes, and in `spelling` its lower- and upper-case forms.
  TToken Find(std::uint64_t key, std::size_t size, const std::uint64_t** spellings) const {
    for (std::size_t slot = SlotOf(key, size);; slot = (slot + 1) & kMask) {
      const Slot& s = slots_[slot];
      if (s.lower == 0) return tNil;
      if (key == s.lower || key == s.upper) {
        *spellings = &s.lower;
        return tokens_[slot];
      }
    }
  }

 private:
  struct Slot {
    std::uint64_t lower = 0;
    std::uint64_t upper = 0;
  };
  static constexpr std::size_t kBits = 11;
  static constexpr std::size_t kMask = (std::size_t{1} << kBits) - 1;

  static std::uint64_t Folded(std::uint64_t key, std::size_t size) {
    const std::uint64_t inWord = size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * size)) - 1;
    return key | (0x2020202020202020ull & inWord);
  }

  static std::size_t SlotOf(std::uint64_t key, std::size_t size) {
    return static_cast<std::size_t>((Folded(key, size) * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
  }

  void Insert(std::uint64_t key, std::size_t size, TToken token) {
    std::array<char, 8> lower{};
    std::array<char, 8> upper{};
    std::memcpy(lower.data(), &key, size);
    for (std::size_t i = 0; i < size; ++i) {
      upper[i] = Upper(lower[i]);
      lower[i] = Lower(lower[i]);
    }
    const std::uint64_t lowerKey = Load(lower.data(), size);
    const std::uint64_t upperKey = Load(upper.data(), size);
    std::size_t slot = SlotOf(key, size);
    while (slots_[slot].lower != 0 && slots_[slot].lower != lowerKey) slot = (slot + 1) & kMask;
    slots_[slot] = {lowerKey, upperKey};
    tokens_[slot] = token;
  }

  std::array<Slot, kMask + 1> slots_{};
  std::array<std::uint32_t, 256> longSizes_{};  // by first byte, a bit for each size of a long keyword
  std::array<TToken, kMask + 1> tokens_{};
};

// A number as the numeric scanner reads it: its kind, its text (the scanner's upper-cased spelling), its
// value and where it ends.
struct FastPathNumber {
  TItem kind = I_Integer;
  std::uint32_t value = 0;
  bool wide = false;  // the digits denote 2^32 or more
  const char* end = nullptr;
  std::array<char, 48> text;
  std::size_t textSize = 0;

  void Append(char c) { text[textSize++] = c; }
  std::string_view Text() const { return {text.data(), textSize}; }
};

namespace {

// Digit runs longer than this are left to the item path, so that a number's text fits its buffer.
constexpr std::size_t kLongestRun = 40;

// A gap byte as it is written: a blank or tab by the blank rule, every other byte as it stands.
using TGapBytes = std::array<char, 256>;
constexpr TGapBytes MakeGapBytes(bool keepBlanks) {
  TGapBytes bytes{};
  for (int byte = 0; byte < 256; ++byte) {
    const auto c = static_cast<char>(byte);
    bytes[byte] = text::IsBlank(c) ? WrittenBlank(c, keepBlanks) : c;
  }
  return bytes;
}

constexpr TGapBytes kSingleGapBytes = MakeGapBytes(false);
constexpr TGapBytes kKeptGapBytes = MakeGapBytes(true);

// Copies the gap from `p` up to the next byte that starts a token (anything but a plain byte or a blank),
// its blanks by the blank rule; returns where the gap ends. One test a byte: the kinds of a gap come first.
const char* CopyGap(const char* p, const char* end, char*& out, const TGapBytes& gapBytes) {
  static_assert(kPlain == 0 && kBlank == 1);
  char* o = out;
  for (; p < end && kByteKinds[Byte(*p)] <= kBlank; ++p) *o++ = gapBytes[Byte(*p)];
  out = o;
  return p;
}

#if defined(__SSE2__)
// The bytes of `x` from `lo` to `hi`, as 0xFF: shifted so that the range starts at -128, one signed compare.
__m128i BytesIn(__m128i x, char lo, char hi) {
  const __m128i shifted = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))));
}

__m128i BytesEqual(__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); }

// A bit for each of the sixteen bytes that may go on a word: letters, digits, "_", "$" and "%".
unsigned WordBytes(__m128i x) {
  const __m128i letters = BytesIn(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i marks =
      _mm_or_si128(BytesEqual(x, '_'), _mm_or_si128(BytesEqual(x, '$'), BytesEqual(x, '%')));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, BytesIn(x, '0', '9')), marks)));
}

unsigned DigitBytes(__m128i x) { return static_cast<unsigned>(_mm_movemask_epi8(BytesIn(x, '0', '9'))); }
#endif

// The runs of bytes the line loop measures: a word's, a decimal's digits.
enum class RunOf : std::uint8_t { WordBytes, Digits };

// The end of the run that starts at `p`, before `end`. Where sixteen bytes are left they are classified
// at once, so that the run's length costs no branch for the next item to mispredict; a byte loop near
// the line's end.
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
  while (q < end && (run == RunOf::WordBytes ? IsWordByte(*q) : IsDigitByte(*q))) ++q;
  return q;
}

[[gnu::always_inline]] inline const char* WordEnd(const char* p, const char* end) {
  return RunEnd<RunOf::WordBytes>(p, end);
}
[[gnu::always_inline]] inline const char* DigitsEnd(const char* p, const char* end) {
  return RunEnd<RunOf::Digits>(p, end);
}

// The first line feed from `p` on before `end`, or nullptr; the bytes before it are copied to `out` (with
// up to 15 more after it, into the output's room), or all of them up to `end` where there is none. A
// comment is searched and copied in one go, 16 bytes at a time while 16 are left.
const char* CopyToLineFeed(const char* p, const char* end, char* out) {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16, out += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    const auto lineFeeds = static_cast<unsigned>(_mm_movemask_epi8(BytesEqual(block, '\n')));
    if (lineFeeds != 0) return p + std::countr_zero(lineFeeds);
  }
#endif
  const auto* const lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
  std::memcpy(out, p, static_cast<std::size_t>((lf != nullptr ? lf : end) - p));
  return lf;
}

}  // namespace

constexpr std::uint32_t kNoComment = ~std::uint32_t{0};

// Where the line loop stands: the next byte to read and the next byte to write.
struct LineFastPath::Cursor {
  const char* p;
  const char* end;
  char* out;
  char* lineOut;      // the start of the line's output
  bool inText;        // the line runs to the next line break; `end` may lie past it
  bool endIsLineEnd;  // no line goes on past `end`
  // The shape so far: the first word's end and token, and whether a quote or "/" has been written.
  std::uint32_t wordEnd = 0;
  bool wordIsKeyword = false;
  bool quoteOrSlash = false;
  bool firstItem = true;

  // The output's last byte belongs to a word or a number, so the next item is glued to it.
  bool Glued() const { return out != lineOut && (IsWordByte(out[-1]) || out[-1] == '#'); }
  // Copies bytes of the line. A short run goes as one 16-byte store where the line has 16 bytes left to
  // read: the output has room past what it keeps (Room), and a call to memcpy would cost more.
  void Copy(const char* from, const char* to) {
    const auto size = static_cast<std::size_t>(to - from);
    if (size <= 16 && end - from >= 16) {
      std::memcpy(out, from, 16);
    } else {
      std::memcpy(out, from, size);
    }
    out += size;
  }
  void Put(char c) { *out++ = c; }
  void Put(std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  }
  std::uint32_t Written() const { return static_cast<std::uint32_t>(out - lineOut); }
  // Whether the word about to be written is the line's first item, with nothing but blanks before it
  // (a stripped dot writes nothing).
  bool TakesFirstItem() {
    if (!firstItem) return false;
    firstItem = false;
    return std::all_of(lineOut, out, [](char c) { return text::IsBlank(c); });
  }
  // Copies the comment to the end of the line; false where a carriage return inside it would end the
  // output line on the item path, or where the line goes on past `end`.
  bool CopyComment(TLineShape& shape, bool mayHoldCR) {
    shape.commentAt = Written();
    if (inText) {
      const char* stop = CopyToLineFeed(p, end, out);
      if (stop == nullptr) {
        if (!endIsLineEnd) return false;
        stop = end;
      } else if (stop[-1] == '\r') {
        --stop;  // the comment holds at least its marker
      }
      out += stop - p;
      p = stop;
      return true;
    }
    if (mayHoldCR && std::memchr(p, '\r', static_cast<std::size_t>(end - p)) != nullptr) return false;
    Copy(p, end);
    p = end;
    return true;
  }
};

LineFastPath::LineFastPath(const ConversionOptions& options, const TokenTable& tokens, bool linesMayHoldCR)
    : tokens_(tokens),
      keys_(KeywordKeys::Shared()),
      case_(options.cbTokensToLowerCase   ? Case::Lower
            : options.cbTokensToUpperCase ? Case::Upper
                                          : Case::Keep),
      allToHex_(options.cbAllToHex),
      alterHex_(options.cbAlterHex),
      alterOctal_(options.cbAlterOctal),
      alterBin_(options.cbAlterBin),
      stripDots_(options.cbStripSpuriousDPs),
      keepBlanks_(options.keepBlanks),
      linesMayHoldCR_(linesMayHoldCR),
      firstWordWanted_(options.cbFixColons || options.cbStripLineComments) {}

char* LineFastPath::ConvertLine(std::string_view line, char* out, TLineShape& shape) const {
  Cursor cursor{line.data(), line.data() + line.size(), out, out, false, true};
  // A CR or LF inside the line stops the run before its end.
  if (!Run(cursor, shape) || cursor.p != cursor.end) return nullptr;
  return cursor.out;
}

char* LineFastPath::ConvertTextLine(const char* line, const char* textEnd, char* out, TLineShape& shape,
                                    const char*& lineEnd) const {
  return TextLine(line, textEnd, out, shape, lineEnd);
}

[[gnu::always_inline]] inline char* LineFastPath::TextLine(const char* line, const char* textEnd, char* out,
                                                           TLineShape& shape, const char*& lineEnd) const {
  const bool whole = textEnd - line <= static_cast<std::ptrdiff_t>(kLongestTextLine);
  Cursor cursor{line, whole ? textEnd : line + kLongestTextLine, out, out, true, whole};
  if (!Run(cursor, shape) || (cursor.p == cursor.end && !whole)) return nullptr;
  lineEnd = cursor.p;
  return cursor.out;
}

char* LineFastPath::ConvertTextRun(const char*& line, const char* textEnd, char* out, const char* outEnd,
                                   const TLineBreak& lineBreak, std::int32_t maxLines,
                                   std::int32_t& lines) const {
  TLineShape shape;  // nobody reads it between lines
  lines = 0;
  while (lines < maxLines &&
         outEnd - out >= static_cast<std::ptrdiff_t>(TextLineRoom() + TLineBreak::kRoom)) {
    const char* lineEnd = nullptr;
    char* const end = TextLine(line, textEnd, out, shape, lineEnd);
    if (end == nullptr) break;
    out = lineBreak.WriteAt(end);
    line = NextLineStart(lineEnd, textEnd);
    lines += 1;
  }
  return out;
}

// Converts from the cursor on up to a CR or LF or the cursor's end, and gives the line's shape; false
// when it leaves the line to the item path. Inlined into its callers with every step it takes, so that
// the cursor is a local of theirs that no store through the output can alias, and stays in registers.
[[gnu::always_inline]] inline bool LineFastPath::Run(Cursor& cursor, TLineShape& shape) const {
  shape.commentAt = kNoComment;
  while (cursor.p < cursor.end) {
    cursor.p = CopyGap(cursor.p, cursor.end, cursor.out, keepBlanks_ ? kKeptGapBytes : kSingleGapBytes);
    if (cursor.p == cursor.end) break;
    const char c = *cursor.p;
    switch (kByteKinds[Byte(c)]) {
      case kPlain:
      case kBlank:  // the gap took them
        break;
      case kLineEnd:
        FinishShape(cursor, shape);
        return true;
      case kWordStart:
        if (!Word(cursor)) return false;
        break;
      case kDigit:
      case kDollar:
      case kHash:
      case kPercent:
        if (!Number(cursor)) return false;
        break;
      case kQuote: {
        // A doubled quote stays inside; in a double-quoted string a backslash keeps the next byte inside.
        // A string ends at the end of its line.
        const char* q = cursor.p + 1;
        while (q < cursor.end && !IsLineEndByte(*q)) {
          if (*q == '\\' && c == '"' && q + 1 < cursor.end && !IsLineEndByte(q[1])) {
            q += 2;
          } else if (*q != c) {
            ++q;
          } else if (q + 1 < cursor.end && q[1] == c) {
            q += 2;
          } else {
            ++q;
            break;
          }
        }
        cursor.Copy(cursor.p, q);
        cursor.p = q;
        cursor.quoteOrSlash = true;
        break;
      }
      case kSemicolon:
        if (!cursor.CopyComment(shape, linesMayHoldCR_)) return false;
        break;
      case kSlash:
        if (cursor.p + 1 < cursor.end && cursor.p[1] == '/') {
          if (!cursor.CopyComment(shape, linesMayHoldCR_)) return false;
        } else {
          const std::size_t length = cursor.p + 1 < cursor.end && cursor.p[1] == '*' ? 2 : 1;
          cursor.Copy(cursor.p, cursor.p + length);
          cursor.p += length;
          cursor.quoteOrSlash = true;
        }
        break;
      case kStar: {
        // "*/" is one item, so the "/" after it starts no comment.
        const std::size_t length = cursor.p + 1 < cursor.end && cursor.p[1] == '/' ? 2 : 1;
        cursor.Copy(cursor.p, cursor.p + length);
        cursor.p += length;
        cursor.quoteOrSlash = cursor.quoteOrSlash || length == 2;
        break;
      }
      case kDot:
        if (!Dot(cursor)) return false;
        break;
    }
  }
  FinishShape(cursor, shape);
  return true;
}

void LineFastPath::FinishShape(const Cursor& cursor, TLineShape& shape) {
  if (shape.commentAt == kNoComment) shape.commentAt = cursor.Written();
  shape.known = !cursor.quoteOrSlash;
  shape.wordEnd = cursor.wordEnd;
  shape.wordIsKeyword = cursor.wordIsKeyword;
}

// Words of up to eight bytes by their packed key, loaded at once where eight bytes of the line are left;
// longer words by the keyword table.
inline TToken LineFastPath::Lookup(const char* word, std::size_t size, const char* lineEnd,
                                   const std::uint64_t** spellings) const {
  if (size > 8) return keys_.MayBeLong(*word, size) ? tokens_.TokenOf(std::string_view(word, size)) : tNil;
  std::uint64_t key = 0;
  if (lineEnd - word >= 8) {
    std::memcpy(&key, word, 8);
    if (size < 8) key &= (std::uint64_t{1} << (8 * size)) - 1;
  } else {
    key = KeywordKeys::Load(word, size);
  }
  return keys_.Find(key, size, spellings);
}

// A keyword is re-cased and TEXT, BYTE and WORD are renamed, unless glued to the word before them; the
// register "af" takes the apostrophe after it.
[[gnu::always_inline]] inline bool LineFastPath::Word(Cursor& cursor) const {
  const char* const start = cursor.p;
  const char* const q = WordEnd(start, cursor.end);
  const auto size = static_cast<std::size_t>(q - start);
  const std::uint64_t* spellings = nullptr;
  const TToken token = Lookup(start, size, cursor.end, &spellings);
  cursor.p = q;
  const bool first = firstWordWanted_ && cursor.TakesFirstItem();
  if (first) cursor.wordIsKeyword = token != tNil;
  if (token == tNil) {
    cursor.Copy(start, q);
    if (first) cursor.wordEnd = cursor.Written();
    return true;
  }
  if ((token == tTEXT || token == tBYTE || token == tWORD) && !cursor.Glued()) {
    cursor.Put(case_ == Case::Upper ? (token == tWORD ? "DW" : "DB") : (token == tWORD ? "dw" : "db"));
  } else if (case_ == Case::Keep) {
    cursor.Copy(start, q);
  } else if (spellings != nullptr) {
    std::memcpy(cursor.out, &spellings[case_ == Case::Upper ? 1 : 0], 8);
    cursor.out += size;
  } else {
    for (const char* r = start; r < q; ++r) cursor.Put(case_ == Case::Upper ? Upper(*r) : Lower(*r));
  }
  if (first) cursor.wordEnd = cursor.Written();
  if (token == tAF && cursor.p < cursor.end && *cursor.p == '\'') {
    cursor.Put(*cursor.p++);
    cursor.quoteOrSlash = true;
  }
  return true;
}

// A lone "." before a keyword of the dot set is dropped, unless it is glued to the word before it.
[[gnu::always_inline]] inline bool LineFastPath::Dot(Cursor& cursor) const {
  const char* const next = cursor.p + 1;
  if (next < cursor.end && *next == '.') {
    cursor.Copy(cursor.p, next + 1);
    cursor.p = next + 1;
    return true;
  }
  if (!stripDots_ || cursor.Glued()) {
    cursor.Put('.');
    cursor.p = next;
    return true;
  }
  if (next == cursor.end || IsLineEndByte(*next)) return false;
  cursor.p = next;
  if (IsWordStartByte(*next)) {
    const char* const q = WordEnd(next, cursor.end);
    const auto size = static_cast<std::size_t>(q - next);
    const std::uint64_t* spellings = nullptr;
    const TToken token = Lookup(next, size, cursor.end, &spellings);
    // "af'" is the keyword AFPRIME, which is no member.
    const bool afPrime = token == tAF && q < cursor.end && *q == '\'';
    if (token != tNil && !afPrime && IsSpuriousDotToken(token)) return true;
  }
  cursor.Put('.');
  return true;
}

namespace {

// The hex digits of `value`, at least `minDigits` of them.
char* PutHex(char* out, char prefix, std::uint32_t value, int minDigits) {
  int digits = 1;
  while (digits < 8 && (value >> (4 * digits)) != 0) ++digits;
  if (digits < minDigits) digits = minDigits;
  *out++ = prefix;
  if (digits & 1) *out++ = kHexPairs[(value >> (4 * (digits - 1))) & 0xF][1];
  for (int i = (digits & ~1) - 2; i >= 0; i -= 2) {
    std::memcpy(out, kHexPairs[(value >> (4 * i)) & 0xFF].data(), 2);
    out += 2;
  }
  return out;
}

char* PutValueBin(char* out, std::uint32_t value) {
  const int bytes = ValueBinDigits(value) / 8;
  *out++ = '%';
  for (int i = bytes - 1; i >= 0; --i) {
    std::memcpy(out, kBinaryOctets[(value >> (8 * i)) & 0xFF].data(), 8);
    out += 8;
  }
  return out;
}

// Hex digits from `q` on, appended upper-cased; false when the run is too long to be left here.
bool ScanHexDigits(const char*& q, const char* end, FastPathNumber& number) {
  std::uint32_t value = 0;
  bool wide = false;
  for (; q < end && IsHexByte(*q); ++q) {
    if (number.textSize == kLongestRun) return false;
    wide = wide || (value >> 28) != 0;
    value = value * 16 + static_cast<std::uint32_t>(text::HexDigitValue(*q));
    number.Append(Upper(*q));
  }
  number.value = value;
  number.wide = wide;
  return true;
}

// "$" or "#" and hex digits. Without a digit the item is the prefix alone.
bool ScanHexNumber(const char* p, const char* end, FastPathNumber& number) {
  number.Append(*p);
  const char* q = p + 1;
  if (!ScanHexDigits(q, end, number)) return false;
  number.end = q;
  if (q == p + 1) number.kind = *p == '$' ? I_Char : I_Unknown;
  return true;
}

// "%" and binary digits with any blanks between them; the blanks after the last digit belong to the
// item but not to its text.
bool ScanBinaryNumber(const char* p, const char* end, FastPathNumber& number) {
  number.Append('%');
  const char* q = p + 1;
  number.end = q;
  if (q == end || (*q != '0' && *q != '1')) {
    number.kind = I_Char;
    return true;
  }
  std::uint32_t value = 0;
  bool wide = false;
  for (; q < end && (*q == '0' || *q == '1' || *q == ' ' || *q == '\t'); ++q) {
    if (*q == ' ' || *q == '\t') continue;
    if (number.textSize == kLongestRun) return false;
    wide = wide || (value >> 31) != 0;
    value = value * 2 + static_cast<std::uint32_t>(*q - '0');
    number.Append(*q);
  }
  number.end = q;
  number.value = value;
  number.wide = wide;
  return true;
}

// A number that begins with a decimal digit: "0x" hex, or a run of hex digits read by its suffix.
bool ScanDigitNumber(const char* p, const char* end, FastPathNumber& number) {
  const char second = p + 1 < end ? p[1] : '\0';
  if (*p == '0' && (second == 'r' || second == 'R')) return false;
  if (*p == '0' && (second == 'x' || second == 'X')) {
    if (p + 2 < end && IsHexByte(p[2])) {
      // The x comes out in lower case, the digits in upper case.
      number.Append('0');
      number.Append('x');
      const char* q = p + 2;
      if (!ScanHexDigits(q, end, number)) return false;
      number.kind = I_HorribleHex;
      number.end = q;
      return true;
    }
    number.Append('0');
    number.end = p + 1;
    return true;
  }
  const char* q = p;
  for (; q < end && IsHexByte(*q); ++q) {
    if (number.textSize == kLongestRun) return false;
    number.Append(Upper(*q));
  }
  const char suffix = q < end ? Upper(*q) : '\0';
  const TNumberRun run = ReadNumberRun(number.Text(), suffix);
  number.kind = run.kind;
  if (run.takesSuffix) {
    number.Append(suffix);
    ++q;
  }
  if (number.kind == I_Integer && q < end && *q == '.' && !(q + 1 < end && q[1] == '.')) {
    number.kind = I_Float;
    for (++q; q < end && IsDigitByte(*q); ++q) {
    }
  }
  number.end = q;
  number.value = run.reading.value;
  number.wide = run.reading.wide;
  return true;
}

}  // namespace

// How a number item is written: as the source spells it, as the scanner's text, or rewritten.
enum class LineFastPath::Form : std::uint8_t { Source, ItemText, ValueHex, LengthHex, ValueBin };

namespace {

// The blanks a "%" scan took in after its last digit; no other number has any.
std::size_t SwallowedBlanks(const char* start, const char* end) {
  const char* digitsEnd = end;
  while (digitsEnd > start && (digitsEnd[-1] == ' ' || digitsEnd[-1] == '\t')) --digitsEnd;
  return static_cast<std::size_t>(end - digitsEnd);
}

// The end of a decimal number that only all-to-hex rewrites: up to ten digits without a leading zero (or
// a lone zero) before anything but a letter, a digit or a dot, which would make it another notation or
// glue it to a word. Every other form writes its digits as they stand. nullptr for any other number.
const char* PlainDecimalEnd(const char* p, const char* end) {
  const char* const q = *p == '0' ? p + 1 : DigitsEnd(p, end);
  if (q - p > 10 || (q < end && GluesToNumber(*q))) return nullptr;
  return q;
}

// Binary numbers whose look-ahead chains through more numbers than this are left to the item path.
constexpr int kDeepestLookAhead = 8;

}  // namespace

// A number glued to a word on either side keeps its spelling; so does a binary number before blanks and
// a number whose output would begin with a binary digit, which a rewritten "%" would take in on the next
// run. False when the look-ahead chains too far.
bool LineFastPath::FormOf(const FastPathNumber& number, const char* start, const char* lineEnd, bool glued,
                          int depth, Form& form) const {
  const bool runsIntoWord = SwallowedBlanks(start, number.end) == 0 && number.end < lineEnd &&
                            (IsWordStartByte(*number.end) || IsDigitByte(*number.end));
  // A number of the value VerbatimValue and a hex number of more than ten characters keep their text in
  // every rewriting, as on the item path.
  const bool byValue = number.value != static_cast<std::uint32_t>(VerbatimValue);
  if (runsIntoWord || glued) {
    form = Form::Source;
  } else if (number.wide) {
    form = Form::ItemText;
  } else if (allToHex_ && number.kind == I_Integer && byValue) {
    form = Form::ValueHex;
  } else if (alterHex_ && number.kind == I_HorribleHex && number.textSize <= 10) {
    form = Form::LengthHex;
  } else if (alterOctal_ && number.kind == I_Octal && byValue) {
    form = Form::ValueHex;
  } else if (alterBin_ && number.kind == I_HorribleBin && byValue) {
    bool follows = false;
    if (!BinaryDigitFollows(number.end, lineEnd, depth, follows)) return false;
    form = follows ? Form::ItemText : Form::ValueBin;
  } else {
    form = Form::ItemText;
  }
  return true;
}

// Blanks and then a number whose output begins with its own leading "0" or "1".
bool LineFastPath::BinaryDigitFollows(const char* p, const char* lineEnd, int depth, bool& follows) const {
  const char* q = p;
  while (q < lineEnd && (*q == ' ' || *q == '\t')) ++q;
  follows = false;
  if (q == p || q == lineEnd || (*q != '0' && *q != '1')) return true;
  if (depth == kDeepestLookAhead) return false;
  FastPathNumber next;
  Form form = Form::Source;
  if (!ScanDigitNumber(q, lineEnd, next) || !FormOf(next, q, lineEnd, false, depth + 1, form)) return false;
  follows = form == Form::Source || form == Form::ItemText;
  return true;
}

// A number is written in the form its kind, the options and its neighbours choose; the kinds that are no
// number (a lone prefix, a malformed literal, a float) are written as the scanner spells them.
[[gnu::always_inline]] inline bool LineFastPath::Number(Cursor& cursor) const {
  FastPathNumber number;
  const char* const start = cursor.p;
  bool scanned = false;
  switch (*start) {
    case '$':
    case '#':
      scanned = ScanHexNumber(start, cursor.end, number);
      break;
    case '%':
      scanned = ScanBinaryNumber(start, cursor.end, number);
      break;
    default:
      if (!allToHex_) {
        if (const char* const end = PlainDecimalEnd(start, cursor.end)) {
          cursor.Copy(start, end);
          cursor.p = end;
          return true;
        }
      }
      scanned = ScanDigitNumber(start, cursor.end, number);
      break;
  }
  if (!scanned) return false;
  if (number.kind == I_Float) {
    cursor.Copy(start, number.end);
    cursor.p = number.end;
    return true;
  }
  if (number.kind == I_Char || number.kind == I_Unknown) {
    cursor.Put(number.Text());
    cursor.p = number.end;
    return true;
  }
  Form form = Form::Source;
  if (!FormOf(number, start, cursor.end, cursor.Glued(), 0, form)) return false;
  cursor.p = number.end;
  const std::string_view text = number.Text();
  switch (form) {
    case Form::Source:
      cursor.Copy(start, number.end);
      return true;
    case Form::ItemText:
      cursor.Put(text);
      break;
    case Form::ValueHex:
      cursor.out = PutHex(cursor.out, '$', number.value, ValueHexDigits(number.value));
      break;
    case Form::LengthHex:
      cursor.out = PutHex(cursor.out, '$', number.value, LengthHexDigits(text.size()));
      break;
    case Form::ValueBin:
      cursor.out = PutValueBin(cursor.out, number.value);
      break;
  }
  // The blanks a binary number swallowed come out as every other run of blanks.
  for (const char* blank = number.end - SwallowedBlanks(start, number.end); blank < number.end; ++blank) {
    cursor.Put(WrittenBlank(*blank, keepBlanks_));
  }
  return true;
}

}  // namespace declank
