#include "conversion/LineFastPath.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "conversion/ConversionInternal.h"
#include "conversion/KeywordRules.h"
#include "conversion/NumberRules.h"
#include "conversion/TextTidy.h"
#include "lexer/Scanner.h"
#include "text/Chars.h"

namespace declank {

namespace {

using scan::KindOf;

constexpr unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// By size (0 to 8), the bits of a word's first bytes in the number its eight bytes load as.
constexpr std::array<std::uint64_t, 9> MakeInWordMasks() {
  std::array<std::uint64_t, 9> masks{};
  for (std::size_t size = 1; size <= 8; ++size) masks[size] = masks[size - 1] << 8 | 0xFF;
  return masks;
}
constexpr std::array<std::uint64_t, 9> kInWordMasks = MakeInWordMasks();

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

  // The bits of the first `size` bytes (0 to 8) of a word loaded as a number.
  static std::uint64_t InWord(std::size_t size) { return kInWordMasks[size]; }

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
    return key | (0x2020202020202020ull & InWord(size));
  }

  static std::size_t SlotOf(std::uint64_t key, std::size_t size) {
    return static_cast<std::size_t>((Folded(key, size) * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
  }

  void Insert(std::uint64_t key, std::size_t size, TToken token) {
    std::array<char, 8> lower{};
    std::array<char, 8> upper{};
    std::memcpy(lower.data(), &key, size);
    for (std::size_t i = 0; i < size; ++i) {
      upper[i] = text::AsciiUpper(lower[i]);
      lower[i] = text::AsciiLower(lower[i]);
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

namespace {

// Each byte as a gap writes it, a blank or tab by the blank rule and every other byte as it stands, with its
// kind above it (scan::KindOf): one load tells whether the gap goes on and what it writes.
constexpr TGapBytes MakeGapBytes(bool keepBlanks) {
  TGapBytes bytes{};
  for (int byte = 0; byte < 256; ++byte) {
    const auto c = static_cast<char>(byte);
    const char written = text::IsBlank(c) ? WrittenBlank(c, keepBlanks) : c;
    bytes[byte] = static_cast<std::uint16_t>(KindOf(c) << 8 | Byte(written));
  }
  return bytes;
}

constexpr TGapBytes kSingleGapBytes = MakeGapBytes(false);
constexpr TGapBytes kKeptGapBytes = MakeGapBytes(true);

// Copies the gap from `p` up to the next byte that starts a token (anything but a plain byte or a blank),
// its blanks by the blank rule; returns where the gap ends, and in `kind` what starts there, for the
// dispatch to take without reading the byte again. One test a byte: the kinds of a gap come first.
[[gnu::always_inline]] inline const char* CopyGap(const char* p, const char* end, char*& out,
                                                  const TGapBytes& gapBytes, scan::ByteKind& kind) {
  static_assert(scan::kPlain == 0 && scan::kBlank == 1);
  constexpr std::uint16_t kTokenStart = (scan::kBlank + 1) << 8;
  char* o = out;
  for (; p < end; ++p) {
    const std::uint16_t entry = gapBytes[Byte(*p)];
    if (entry >= kTokenStart) {
      kind = static_cast<scan::ByteKind>(entry >> 8);
      break;
    }
    *o++ = static_cast<char>(entry);
  }
  out = o;
  return p;
}

// The first line feed from `p` on before `end`, or nullptr; the bytes before it are copied to `out` (with
// up to 15 more after it, into the output's room), or all of them up to `end` where there is none. A
// comment is searched and copied in one go, 16 bytes at a time while 16 are left.
const char* CopyToLineFeed(const char* p, const char* end, char* out) {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16, out += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    const auto lineFeeds = static_cast<unsigned>(_mm_movemask_epi8(scan::detail::BytesEqual(block, '\n')));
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
  bool declined = false;  // a word left the line to the item path; `end` was moved to it

  template <bool kClassic>
  bool Glued(const NumberRules& rules) const {
    return out != lineOut && rules.GluesToNext<kClassic>(out[-1]);
  }
  std::string_view WrittenText() const { return {lineOut, Written()}; }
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
      numbers_(options),
      words_(options),
      case_(CaseOf(options)),
      gapBytes_(options.keepBlanks ? kKeptGapBytes : kSingleGapBytes),
      linesMayHoldCR_(linesMayHoldCR),
      firstWordWanted_(options.cbFixColons || options.cbStripLineComments) {}

char* LineFastPath::ConvertLine(std::string_view line, char* out, TLineShape& shape) const {
  Cursor cursor{line.data(), line.data() + line.size(), out, out, false, true};
  BinaryChain chain;
  // A CR or LF inside the line stops the run before its end.
  const bool done = numbers_.Classic() ? ConvertItems<true>(cursor, shape, chain)
                                       : ConvertItems<false>(cursor, shape, chain);
  if (!done || cursor.p != cursor.end) return nullptr;
  return cursor.out;
}

char* LineFastPath::ConvertTextLine(const char* line, const char* textEnd, char* out, const char* outEnd,
                                    TLineShape& shape, const char*& lineEnd) const {
  BinaryChain chain;
  return numbers_.Classic() ? InlineTextLine<true>(line, textEnd, out, outEnd, shape, lineEnd, chain)
                            : InlineTextLine<false>(line, textEnd, out, outEnd, shape, lineEnd, chain);
}

namespace {

// The end of the line of a text that starts at `line`, where the fast path read up to `readTo` without
// meeting it: the line is longer than what was read, or else its end lies before `readTo` and nullptr.
const char* EndPast(const char* line, const char* readTo, const char* textEnd) {
  const auto* const lf =
      static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(textEnd - line)));
  if (lf == nullptr) return textEnd;
  const char* const end = lf != line && lf[-1] == '\r' ? lf - 1 : lf;
  return end >= readTo ? end : nullptr;
}

}  // namespace

// ConvertTextLine's body, which the run of lines below inlines. It reads as far as the room can hold
// whatever the bytes become.
template <bool kClassic>
[[gnu::always_inline]] inline char* LineFastPath::InlineTextLine(const char* line, const char* textEnd,
                                                                 char* out, const char* outEnd,
                                                                 TLineShape& shape, const char*& lineEnd,
                                                                 BinaryChain& chain) const {
  // The most bytes whose conversion (Room) and break the room holds; the room is at least TextLineRoom(0).
  const std::size_t readable = (static_cast<std::size_t>(outEnd - out) - Room(0) - TLineBreak::kRoom) / 5;
  const bool whole = static_cast<std::size_t>(textEnd - line) <= readable;
  Cursor cursor{line, whole ? textEnd : line + readable, out, out, true, whole};
  if (!ConvertItems<kClassic>(cursor, shape, chain) || (cursor.p == cursor.end && !whole)) {
    if (!whole) {
      if (const char* const end = EndPast(line, line + readable, textEnd)) lineEnd = end;
    }
    return nullptr;
  }
  lineEnd = cursor.p;
  return cursor.out;
}

char* LineFastPath::ConvertTextRun(const char*& line, const char* textEnd, char* out, const char* outEnd,
                                   const TLineBreak& lineBreak, std::int32_t maxLines, std::int32_t& lines,
                                   const char*& lineEnd) const {
  return numbers_.Classic()
             ? TextRun<true, false>(line, textEnd, nullptr, out, outEnd, lineBreak, maxLines, lines, lineEnd)
             : TextRun<false, false>(line, textEnd, nullptr, out, outEnd, lineBreak, maxLines, lines,
                                     lineEnd);
}

char* LineFastPath::ConvertTidyRun(const char*& line, const char* textEnd, Tidy& tidy, char* out,
                                   const char* outEnd, const TLineBreak& lineBreak, std::int32_t maxLines,
                                   std::int32_t& lines, const char*& lineEnd) const {
  return numbers_.Classic()
             ? TextRun<true, true>(line, textEnd, &tidy, out, outEnd, lineBreak, maxLines, lines, lineEnd)
             : TextRun<false, true>(line, textEnd, &tidy, out, outEnd, lineBreak, maxLines, lines, lineEnd);
}

// A line written into the layout's input of TextLineRoom(line, textEnd) bytes, the most that any later
// line of the text gets too, is laid out in TidyRoom of that and followed by its break.
std::size_t LineFastPath::TidyRunRoom(const char* line, const char* textEnd, const Tidy& tidy) {
  return tidy.TidyRoom(TextLineRoom(line, textEnd)) + TLineBreak::kRoom;
}

template <bool kClassic, bool kLaidOut>
char* LineFastPath::TextRun(const char*& line, const char* textEnd, Tidy* tidy, char* out, const char* outEnd,
                            const TLineBreak& lineBreak, std::int32_t maxLines, std::int32_t& lines,
                            const char*& lineEnd) const {
  TLineShape shape;   // nobody reads it between lines, but the layout its comment
  BinaryChain chain;  // one for the run: its lines are parts of one text
  lines = 0;
  // The layout's input and the room a line needs are asked for once: the first line's room is the most.
  std::size_t inputRoom = 0;
  char* input = nullptr;
  std::size_t lineRoom = 0;
  if constexpr (kLaidOut) {
    inputRoom = TextLineRoom(line, textEnd);
    input = tidy->InputRoom(inputRoom);
    lineRoom = TidyRunRoom(line, textEnd, *tidy);
  }
  while (lines < maxLines &&
         static_cast<std::size_t>(outEnd - out) >= (kLaidOut ? lineRoom : TextLineRoom(line, textEnd))) {
    const char* end = nullptr;
    char* const written =
        kLaidOut ? InlineTextLine<kClassic>(line, textEnd, input, input + inputRoom, shape, end, chain)
                 : InlineTextLine<kClassic>(line, textEnd, out, outEnd, shape, end, chain);
    if (written == nullptr) {
      if (end != nullptr) lineEnd = end;
      break;
    }
    if constexpr (kLaidOut) {
      out = lineBreak.WriteAt(
          tidy->TidyWrittenInto(static_cast<std::size_t>(written - input), shape.commentAt, out));
    } else {
      out = lineBreak.WriteAt(written);
    }
    line = NextLineStart(end, textEnd);
    lines += 1;
  }
  return out;
}

// Converts from the cursor on up to a CR or LF or the cursor's end, and gives the line's shape; false
// when it leaves the line to the item path. Inlined into its callers with every step it takes, so that
// the cursor is a local of theirs that no store through the output can alias, and stays in registers.
template <bool kClassic>
[[gnu::always_inline]] inline bool LineFastPath::ConvertItems(Cursor& cursor, TLineShape& shape,
                                                              BinaryChain& chain) const {
  shape.commentAt = kNoComment;
  for (;;) {
    scan::ByteKind kind = scan::kPlain;
    cursor.p = CopyGap(cursor.p, cursor.end, cursor.out, gapBytes_, kind);
    if (cursor.p == cursor.end) break;
    switch (kind) {
      case scan::kPlain:
      case scan::kBlank:  // the gap took them
        break;
      case scan::kLineEnd:
        FinishShape(cursor, shape);
        return true;
      case scan::kWordStart:
        Word<kClassic>(cursor);
        break;
      case scan::kDigit:
      case scan::kDollar:
      case scan::kHash:
      case scan::kPercent:
        Number<kClassic>(cursor, chain);
        break;
      case scan::kQuote: {
        const char* const q = scan::StringEnd<scan::StringStop::AtLineBreak>(cursor.p, cursor.end);
        cursor.Copy(cursor.p, q);
        cursor.p = q;
        cursor.quoteOrSlash = true;
        break;
      }
      case scan::kSemicolon:
        if (!MarkerItem(cursor, shape, scan::MarkerOf(scan::kSemicolon, cursor.p, cursor.end))) return false;
        break;
      case scan::kSlash:
        if (!MarkerItem(cursor, shape, scan::MarkerOf(scan::kSlash, cursor.p, cursor.end))) return false;
        break;
      case scan::kStar:
        if (!MarkerItem(cursor, shape, scan::MarkerOf(scan::kStar, cursor.p, cursor.end))) return false;
        break;
      case scan::kDot:
        Dot<kClassic>(cursor);
        break;
    }
  }
  if (cursor.declined) return false;
  FinishShape(cursor, shape);
  return true;
}

// A comment to the end of the line, or a marker item: a "/" of its own, "/*" and "*/" leave the comment to
// the passes' own reading; a lone "*" does not.
[[gnu::always_inline]] inline bool LineFastPath::MarkerItem(Cursor& cursor, TLineShape& shape,
                                                            scan::Marker marker) const {
  if (marker == scan::Marker::LineComment) return cursor.CopyComment(shape, linesMayHoldCR_);
  const char c = *cursor.p;
  const std::size_t length = scan::MarkerSize(marker, c);
  cursor.Copy(cursor.p, cursor.p + length);
  cursor.p += length;
  cursor.quoteOrSlash = cursor.quoteOrSlash || c == '/' || length == 2;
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
    key &= KeywordKeys::InWord(size);
  } else {
    key = KeywordKeys::Load(word, size);
  }
  return keys_.Find(key, size, spellings);
}

// A keyword is re-cased and TEXT, BYTE and WORD are renamed, unless glued to the word before them; the
// register "af" takes the apostrophe after it. The words of a dialect of note (its own keywords, a name
// after a label's dot, a free-text directive) take the rare way.
template <bool kClassic>
[[gnu::always_inline]] inline bool LineFastPath::DottedLabels() const {
  if constexpr (kClassic) {
    return DialectRules(TDialect::Classic).dottedLabels;
  } else {
    return words_.HasDottedLabels();
  }
}

template <bool kClassic>
[[gnu::always_inline]] inline void LineFastPath::Word(Cursor& cursor) const {
  const char* const start = cursor.p;
  const char* const q = scan::WordEnd(start, cursor.end);
  const auto size = static_cast<std::size_t>(q - start);
  const std::uint64_t* spellings = nullptr;
  const TToken token = Lookup(start, size, cursor.end, &spellings);
  cursor.p = q;
  const bool first = firstWordWanted_ && cursor.TakesFirstItem();
  if (token == tNil) {
    cursor.Copy(start, q);
    if (first) {
      cursor.wordIsKeyword = false;
      cursor.wordEnd = cursor.Written();
    }
    if (words_.MayBeOfNote({start, size})) [[unlikely]] {
      const Noted noted = NoteOf(cursor.WrittenText(), {start, size});
      if (noted == Noted::Keyword) {
        if (first) cursor.wordIsKeyword = true;
        for (char* r = cursor.out - size; r < cursor.out; ++r) *r = CasedByte(case_, *r);
      } else if (noted == Noted::FreeText) {
        // The item path copies its operand as it stands: the line ends here for the fast path.
        cursor.declined = true;
        cursor.end = cursor.p;
      }
    }
    return;
  }
  if (first) cursor.wordIsKeyword = true;
  const bool label =
      DottedLabels<kClassic>() && cursor.out != cursor.lineOut && words_.NamesLabelAfter(cursor.out[-1]);
  const std::string_view renamed = words_.Renamed(token, case_);
  if (label) [[unlikely]] {
    cursor.Copy(start, q);
  } else if (!renamed.empty() && !cursor.Glued<kClassic>(numbers_)) {
    cursor.Put(renamed);
  } else if (case_ == KeywordCase::Keep) {
    cursor.Copy(start, q);
  } else if (spellings != nullptr) {
    // The packed spellings are the table's two forms, which CasedByte would give byte by byte.
    std::memcpy(cursor.out, &spellings[case_ == KeywordCase::Upper ? 1 : 0], 8);
    cursor.out += size;
  } else {
    for (const char* r = start; r < q; ++r) cursor.Put(CasedByte(case_, *r));
  }
  if (first) cursor.wordEnd = cursor.Written();
  if (scan::TakesPrime(token, cursor.p, cursor.end)) {
    cursor.Put(*cursor.p++);
    cursor.quoteOrSlash = true;
  }
}

// What a word that is no keyword of the classic table, just written as it stands (the line so far in
// `written`), is in the dialect: a keyword of its own (unless it names a label after its dot), a free-text
// directive, or neither. Out of line and apart from the cursor, which stays in registers.
LineFastPath::Noted LineFastPath::NoteOf(std::string_view written, std::string_view word) const {
  const std::size_t before = written.size() - word.size();
  const bool label = before > 0 && words_.NamesLabelAfter(written[before - 1]);
  if (words_.IsDialectKeyword(word) && !label) return Noted::Keyword;
  return words_.TakesFreeText(written, word) ? Noted::FreeText : Noted::Plain;
}

// A lone "." before a keyword of the dot set is dropped where a directive stands, unless it is glued to the
// word before it.
template <bool kClassic>
[[gnu::always_inline]] inline void LineFastPath::Dot(Cursor& cursor) const {
  const char* const next = cursor.p + 1;
  if (next < cursor.end && *next == '.') {
    cursor.Copy(cursor.p, next + 1);
    cursor.p = next + 1;
    return;
  }
  cursor.p = next;
  if (MayDropDot(words_.StripsDots(), cursor.Glued<kClassic>(numbers_)) && next < cursor.end &&
      scan::IsWordStart(*next)) {
    const char* const q = scan::WordEnd(next, cursor.end);
    const auto size = static_cast<std::size_t>(q - next);
    const std::uint64_t* spellings = nullptr;
    const TToken token = Lookup(next, size, cursor.end, &spellings);
    // "af'" is the keyword AFPRIME, which is no member.
    if (token != tNil && !scan::TakesPrime(token, q, cursor.end) && IsSpuriousDotToken(token) &&
        words_.DropsDot(cursor.WrittenText(), q < cursor.end ? *q : '\0'))
      return;
  }
  cursor.Put('.');
}

namespace {

// The end of a decimal number that only all-to-hex rewrites: up to ten digits without a leading zero (or
// a lone zero) before anything but a letter, a digit or a dot, which would make it another notation or
// glue it to a word, and before no digit group where the reading has them. Its item text is its source.
// nullptr for any other number.
[[gnu::always_inline]] inline const char* PlainDecimalEnd(const char* p, const char* end,
                                                          const scan::Reading& reading) {
  const char* const q = *p == '0' ? p + 1 : scan::DigitsEnd(p, end);
  if (q - p > 10 || (q < end && scan::Is(*q, scan::kClassGluesToNumber))) return nullptr;
  if (reading.digitSeparators && scan::DigitGroupAt(q, end)) return nullptr;
  return q;
}

}  // namespace

// A number is written in the form the notation table chooses for it, by the one writer; plain decimals,
// where the table keeps them, are copied at once.
template <bool kClassic>
[[gnu::always_inline]] inline void LineFastPath::Number(Cursor& cursor, BinaryChain& chain) const {
  const char* const start = cursor.p;
  if (scan::IsDigit(*start) && numbers_.KeepsDecimals()) {
    if (const char* const end = PlainDecimalEnd(start, cursor.end, numbers_.Reading<kClassic>())) {
      cursor.Copy(start, end);
      cursor.p = end;
      return;
    }
  }
  const scan::Number number = scan::ReadNumber(start, cursor.end, numbers_.Reading<kClassic>());
  const NumberForm form =
      numbers_.FormOf<kClassic>(number, cursor.end, cursor.Glued<kClassic>(numbers_), chain);
  cursor.out = numbers_.Write<kClassic>(form, number, start, cursor.out);
  cursor.p = number.end;
}

}  // namespace declank
