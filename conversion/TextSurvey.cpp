#include "conversion/TextSurvey.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/Unicode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace declank {

bool TTextSurvey::operator==(const TTextSurvey& other) const {
  const bool sameMark = mark.has_value() == other.mark.has_value() &&
                        (!mark || (mark->dialect == other.mark->dialect && mark->mark == other.mark->mark &&
                                   mark->line == other.mark->line));
  return wellFormedUtf8 == other.wellFormedUtf8 && holdsNul == other.holdsNul &&
         breaks.lineFeeds == other.breaks.lineFeeds && breaks.carriageReturns == other.breaks.carriageReturns &&
         breaks.loneCarriageReturns == other.breaks.loneCarriageReturns && sameMark;
}

TTextSurvey SurveyTextByParts(std::string_view text, bool findMark) {
  TTextSurvey survey;
  survey.wellFormedUtf8 = text::IsWellFormedUtf8(text);
  survey.holdsNul = text.find('\0') != std::string_view::npos;
  survey.breaks = CountLineBreaks(text);
  if (findMark) survey.mark = FindDialectMark(text);
  return survey;
}

#if defined(__SSE2__)

namespace {

constexpr std::size_t kBlock = 64;

// Strict UTF-8 a byte at a time, carried from block to block: only blocks with a byte above 0x7F, or
// with a sequence still open, are read this way.
class Utf8Check {
 public:
  bool Open() const { return need_ != 0; }
  bool Failed() const { return failed_; }
  bool WellFormedAtEnd() const { return !failed_ && need_ == 0; }

  // The bytes of a block, whose bytes above 0x7F are the bits of `high`: outside a sequence, the ASCII
  // bytes between are passed over.
  void Read(const unsigned char* bytes, std::size_t size, std::uint64_t high) {
    for (std::size_t i = 0; i < size && !failed_; ++i) {
      if (need_ == 0) {
        const std::uint64_t ahead = high & (~std::uint64_t{0} << i);
        if (ahead == 0) return;
        i = static_cast<std::size_t>(__builtin_ctzll(ahead));
      }
      Step(bytes[i]);
    }
  }

 private:
  void Step(unsigned char b) {
    if (need_ != 0) {
      if (b < low_ || b > high_) {
        failed_ = true;
        return;
      }
      --need_;
      low_ = 0x80;
      high_ = 0xBF;
      return;
    }
    if (b < 0x80) return;
    if (b < 0xC2 || b > 0xF4) {
      failed_ = true;  // a continuation byte alone, an overlong lead, or beyond U+10FFFF
    } else if (b < 0xE0) {
      need_ = 1;
    } else if (b < 0xF0) {
      need_ = 2;
      if (b == 0xE0) low_ = 0xA0;   // overlong
      if (b == 0xED) high_ = 0x9F;  // surrogates
    } else {
      need_ = 3;
      if (b == 0xF0) low_ = 0x90;   // overlong
      if (b == 0xF4) high_ = 0x8F;  // beyond U+10FFFF
    }
  }

  std::uint8_t need_ = 0;
  unsigned char low_ = 0x80;
  unsigned char high_ = 0xBF;
  bool failed_ = false;
};

// Bit i for each byte i of the 64 equal to `c`.
std::uint64_t Equal(const __m128i (&chunks)[4], char c) {
  const __m128i wanted = _mm_set1_epi8(c);
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunks[k], wanted))))
            << (16 * k);
  }
  return mask;
}

// Whether any of the 64 bytes is above 0x7F.
bool AnyHighBit(const __m128i (&chunks)[4]) {
  return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(chunks[0], chunks[1]), _mm_or_si128(chunks[2], chunks[3]))) != 0;
}

// Bit i for each byte i of the 64 above 0x7F.
std::uint64_t HighBits(const __m128i (&chunks)[4]) {
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k)
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(chunks[k]))) << (16 * k);
  return mask;
}

// Where the 64 bytes hold a zero, as 0xFF bytes (the padding past a text's end holds none: see its use).
__m128i Zeros(const __m128i (&chunks)[4]) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunks[0], zero), _mm_cmpeq_epi8(chunks[1], zero)),
                      _mm_or_si128(_mm_cmpeq_epi8(chunks[2], zero), _mm_cmpeq_epi8(chunks[3], zero)));
}

// The set bits, by halves (the baseline x86-64 has no popcount instruction, and the builtin would call
// out for it).
std::size_t Count(std::uint64_t mask) {
  mask -= (mask >> 1) & 0x5555555555555555u;
  mask = (mask & 0x3333333333333333u) + ((mask >> 2) & 0x3333333333333333u);
  mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::size_t>((mask * 0x0101010101010101u) >> 56);
}

// Bit i for each byte i of the 64 at `bytes` that is a clue of a mark (conversion/DialectMarks), or the
// first of a pair that is one; the byte after the 64 is read for the pairs.
std::uint64_t Clues(const unsigned char* bytes) {
  const __m128i fold = _mm_set1_epi8(0x20);
  std::uint64_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i here = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k)), fold);
    const __m128i next =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k + 1)), fold);
    __m128i clues = _mm_setzero_si128();
    for (const char clue : kMarkClueBytes) clues = _mm_or_si128(clues, _mm_cmpeq_epi8(here, _mm_set1_epi8(clue)));
    for (const std::string_view pair : kMarkCluePairs) {
      clues = _mm_or_si128(clues, _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(pair[0])),
                                                _mm_cmpeq_epi8(next, _mm_set1_epi8(pair[1]))));
    }
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(clues))) << (16 * k);
  }
  return mask;
}

std::uint64_t BitsBelow(unsigned bit) { return (std::uint64_t{1} << bit) - 1; }
unsigned HighestBit(std::uint64_t mask) { return 63 - static_cast<unsigned>(__builtin_clzll(mask)); }

// The lines as FindDialectMark reads them (each line break ends a line, the LF of a CR LF belongs to its
// CR), but only those with a clue are asked of LineDialectMark; the others are passed over by their
// blocks' masks. A mark's line number is counted from the breaks before it once it is found.
class MarkSearch {
 public:
  explicit MarkSearch(std::string_view text) : text_(text) {}
  bool Done() const { return mark_.has_value(); }
  std::optional<TDialectMark> Mark() const { return mark_; }

  // The block at `base` ends lines at the bits of `ends`; `clues` has a bit in each line that may hold
  // a mark.
  void Block(std::size_t base, std::uint64_t ends, std::uint64_t clues) {
    if (openLineHasClue_) {
      if (ends == 0) return;
      const unsigned end = static_cast<unsigned>(__builtin_ctzll(ends));
      openLineHasClue_ = false;
      ReadLine(lineStart_, base + end);
      clues &= ~BitsBelow(end);
    }
    while (clues != 0 && !mark_) {
      const unsigned clue = static_cast<unsigned>(__builtin_ctzll(clues));
      const std::uint64_t before = ends & BitsBelow(clue);
      if (before != 0) lineStart_ = LineAfter(base + HighestBit(before));
      const std::uint64_t after = ends & ~BitsBelow(clue);  // a clue is no break
      if (after == 0) {
        openLineHasClue_ = true;  // the line goes on past the block
        return;
      }
      const unsigned end = static_cast<unsigned>(__builtin_ctzll(after));
      ReadLine(lineStart_, base + end);
      clues &= ~BitsBelow(end);
    }
    if (ends != 0) lineStart_ = LineAfter(base + HighestBit(ends));
  }

  // The text's last line, when it has no break after it.
  void End() {
    if (openLineHasClue_ && !mark_) ReadLine(lineStart_, text_.size());
  }

 private:
  // Where the line after the break at `pos` starts.
  std::size_t LineAfter(std::size_t pos) const {
    const bool crLineFeed = text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n';
    return pos + 1 + std::size_t{crLineFeed};
  }

  void ReadLine(std::size_t start, std::size_t end) {
    const std::string_view line = text_.substr(start, end - start);
    mark_ = LineDialectMark(line, 0, line.find('&') != std::string_view::npos);
    if (mark_) {
      const LineBreakCount breaks = CountLineBreaks(text_.substr(0, start));
      mark_->line = breaks.lineFeeds + breaks.loneCarriageReturns + 1;
    }
  }

  std::string_view text_;
  std::size_t lineStart_ = 0;  // of the line open at the end of the last block
  bool openLineHasClue_ = false;
  std::optional<TDialectMark> mark_;
};

// The sum of the sixteen byte-wide tallies.
std::size_t SumBytes(__m128i tallies) {
  const __m128i sums = _mm_sad_epu8(tallies, _mm_setzero_si128());
  return static_cast<std::size_t>(_mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

// Without the mark search no line is looked at: the breaks are counted in byte-wide tallies sixteen
// bytes at a time (each chunk read with the byte after it, for a CR's LF), at most 255 chunks a round.
TTextSurvey SurveyWithoutMarks(std::string_view text) {
  TTextSurvey survey;
  Utf8Check utf8;
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const __m128i zero = _mm_setzero_si128();
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  __m128i nuls = zero;
  std::size_t pos = 0;
  while (pos + 17 <= size) {
    const std::size_t chunks = std::min<std::size_t>((size - 1 - pos) / 16, 255);
    __m128i lineFeeds = zero;
    __m128i carriageReturns = zero;
    __m128i lone = zero;
    for (std::size_t k = 0; k < chunks; ++k, pos += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + 1));
      const __m128i isCR = _mm_cmpeq_epi8(bytes, carriageReturn);
      lineFeeds = _mm_sub_epi8(lineFeeds, _mm_cmpeq_epi8(bytes, lineFeed));
      carriageReturns = _mm_sub_epi8(carriageReturns, isCR);
      lone = _mm_sub_epi8(lone, _mm_andnot_si128(_mm_cmpeq_epi8(next, lineFeed), isCR));
      nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(bytes, zero));
      const auto high = static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(bytes)));
      if ((high != 0 || utf8.Open()) && !utf8.Failed()) utf8.Read(data + pos, 16, high);
    }
    survey.breaks.lineFeeds += SumBytes(lineFeeds);
    survey.breaks.carriageReturns += SumBytes(carriageReturns);
    survey.breaks.loneCarriageReturns += SumBytes(lone);
  }
  std::uint64_t high = 0;
  bool nul = _mm_movemask_epi8(nuls) != 0;
  for (std::size_t i = pos; i < size; ++i) {
    const unsigned char byte = data[i];
    survey.breaks.lineFeeds += byte == '\n';
    survey.breaks.carriageReturns += byte == '\r';
    survey.breaks.loneCarriageReturns += byte == '\r' && (i + 1 == size || data[i + 1] != '\n');
    nul |= byte == '\0';
    high |= std::uint64_t{byte >= 0x80} << (i - pos);
  }
  if ((high != 0 || utf8.Open()) && !utf8.Failed()) utf8.Read(data + pos, size - pos, high);
  survey.wellFormedUtf8 = utf8.WellFormedAtEnd();
  survey.holdsNul = nul;
  return survey;
}

}  // namespace

TTextSurvey SurveyText(std::string_view text, bool findMark) {
  if (!findMark) return SurveyWithoutMarks(text);
  TTextSurvey survey;
  Utf8Check utf8;
  MarkSearch marks(text);
  __m128i nuls = _mm_setzero_si128();
  bool crBefore = false;  // the byte before the block is a CR
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t base = 0; base < text.size(); base += kBlock) {
    const std::size_t size = std::min(kBlock, text.size() - base);
    // The last block, and the byte after it that the clues read, are padded with blanks, which none of
    // the searches finds.
    alignas(16) unsigned char tail[kBlock + 1];
    const unsigned char* bytes = data + base;
    if (base + kBlock >= text.size()) {
      std::memset(tail, ' ', sizeof tail);
      std::memcpy(tail, bytes, size);
      bytes = tail;
    }
    const __m128i chunks[4] = {
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 32)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 48)),
    };
    const std::uint64_t lineFeeds = Equal(chunks, '\n');
    const std::uint64_t carriageReturns = Equal(chunks, '\r');
    nuls = _mm_or_si128(nuls, Zeros(chunks));
    // A CR is lone unless a LF follows it, here or as the next block's first byte.
    const bool lineFeedAfter = base + kBlock < text.size() && data[base + kBlock] == '\n';
    const std::uint64_t lineFeedNext = (lineFeeds >> 1) | (std::uint64_t{lineFeedAfter} << 63);
    survey.breaks.lineFeeds += Count(lineFeeds);
    if (carriageReturns != 0) {
      survey.breaks.carriageReturns += Count(carriageReturns);
      survey.breaks.loneCarriageReturns += Count(carriageReturns & ~lineFeedNext);
    }
    if ((utf8.Open() || AnyHighBit(chunks)) && !utf8.Failed()) utf8.Read(bytes, size, HighBits(chunks));
    if (!marks.Done()) {
      const std::uint64_t crLineFeeds = lineFeeds & ((carriageReturns << 1) | std::uint64_t{crBefore});
      marks.Block(base, carriageReturns | (lineFeeds & ~crLineFeeds), Clues(bytes));
    }
    crBefore = (carriageReturns >> 63) != 0;
  }
  marks.End();
  survey.mark = marks.Mark();
  survey.wellFormedUtf8 = utf8.WellFormedAtEnd();
  survey.holdsNul = _mm_movemask_epi8(nuls) != 0;
  return survey;
}

#else

TTextSurvey SurveyText(std::string_view text, bool findMark) { return SurveyTextByParts(text, findMark); }

#endif

}  // namespace declank
