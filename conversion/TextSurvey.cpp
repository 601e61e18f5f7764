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
         breaks.lineFeeds == other.breaks.lineFeeds &&
         breaks.carriageReturns == other.breaks.carriageReturns &&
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

// The top bits of the sixteen bytes of `chunk`, placed as the `k`th chunk of a block.
std::uint64_t ChunkBits(__m128i chunk, int k) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(chunk))) << (16 * k);
}

// The pairs that end in the same byte share its compare.
__m128i PairClues(__m128i here, __m128i next) {
  __m128i clues = _mm_setzero_si128();
  for (std::size_t i = 0; i < kMarkCluePairs.size(); ++i) {
    const char second = kMarkCluePairs[i][1];
    bool secondSeen = false;
    for (std::size_t j = 0; j < i; ++j) secondSeen |= kMarkCluePairs[j][1] == second;
    if (secondSeen) continue;
    __m128i firsts = _mm_setzero_si128();
    for (std::size_t j = i; j < kMarkCluePairs.size(); ++j) {
      if (kMarkCluePairs[j][1] == second)
        firsts = _mm_or_si128(firsts, _mm_cmpeq_epi8(here, _mm_set1_epi8(kMarkCluePairs[j][0])));
    }
    clues = _mm_or_si128(clues, _mm_and_si128(firsts, _mm_cmpeq_epi8(next, _mm_set1_epi8(second))));
  }
  return clues;
}

// The clues among the sixteen bytes `raw`, whose next sixteen (one byte on) are `rawNext`.
__m128i ChunkClues(__m128i raw, __m128i rawNext) {
  const __m128i fold = _mm_set1_epi8(0x20);
  const __m128i here = _mm_or_si128(raw, fold);
  __m128i clues = PairClues(here, _mm_or_si128(rawNext, fold));
  for (const char clue : kMarkClueBytes)
    clues = _mm_or_si128(clues, _mm_cmpeq_epi8(here, _mm_set1_epi8(clue)));
  return clues;
}

// Bit i for each byte i of the 64 at `bytes` that is a clue of a mark (conversion/DialectMarks), or the
// first of a pair that is one; the byte after the 64 is read for the pairs.
std::uint64_t Clues(const unsigned char* bytes) {
  std::uint64_t clues = 0;
  for (int k = 0; k < 4; ++k) {
    clues |= ChunkBits(ChunkClues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k + 1))),
                       k);
  }
  return clues;
}

// Bit i for each byte i of the 64 at `bytes` above 0x7F.
std::uint64_t HighBits(const unsigned char* bytes) {
  std::uint64_t high = 0;
  for (int k = 0; k < 4; ++k)
    high |= ChunkBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k)), k);
  return high;
}

// The search takes the line of a clue to be the one around it, so no folded break may be one.
constexpr bool NoBreakIsAClue() {
  for (const char folded : {'\n' | 0x20, '\r' | 0x20}) {
    if (kMarkClueBytes.find(static_cast<char>(folded)) != std::string_view::npos) return false;
    for (const std::string_view pair : kMarkCluePairs) {
      if (pair.find(static_cast<char>(folded)) != std::string_view::npos) return false;
    }
  }
  return true;
}
static_assert(NoBreakIsAClue(), "a line break folds to a clue");

std::uint64_t BitsBelow(unsigned bit) { return (std::uint64_t{1} << bit) - 1; }
unsigned HighestBit(std::uint64_t mask) { return 63 - static_cast<unsigned>(__builtin_clzll(mask)); }

// The lines as FindDialectMark reads them (each line break ends a line, a CR LF at its LF), but only
// those with a clue are asked of LineDialectMark; the others are passed over by their blocks' masks. A
// mark's line number is counted from the breaks before it once it is found.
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
      ReadLine(base + end);
      clues &= ~BitsBelow(end);
    }
    while (clues != 0 && !mark_) {
      const unsigned clue = static_cast<unsigned>(__builtin_ctzll(clues));
      const std::uint64_t before = ends & BitsBelow(clue);
      if (before != 0) lineStart_ = base + HighestBit(before) + 1;
      const std::uint64_t after = ends & ~BitsBelow(clue);  // a clue is no break
      if (after == 0) {
        openLineHasClue_ = true;  // the line goes on past the block
        return;
      }
      const unsigned end = static_cast<unsigned>(__builtin_ctzll(after));
      ReadLine(base + end);
      clues &= ~BitsBelow(end);
    }
    if (ends != 0) lineStart_ = base + HighestBit(ends) + 1;
  }

  // The text's last line, when it has no break after it.
  void End() {
    if (openLineHasClue_ && !mark_) ReadLine(text_.size());
  }

 private:
  // The line from lineStart_ to `end` (a LF, a lone CR, or the text's end).
  void ReadLine(std::size_t end) {
    if (end < text_.size() && text_[end] == '\n' && end > lineStart_ && text_[end - 1] == '\r') --end;
    const std::string_view line = text_.substr(lineStart_, end - lineStart_);
    mark_ = LineDialectMark(line, 0, line.find('&') != std::string_view::npos);
    if (mark_) {
      const LineBreakCount breaks = CountLineBreaks(text_.substr(0, lineStart_));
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
  return static_cast<std::size_t>(_mm_cvtsi128_si64(sums) +
                                  _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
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

// With the mark search, the text is read by blocks of 64 bytes (each chunk with the byte after it, for a
// CR's LF and for the clues' pairs): the breaks are tallied as without it, and the block's line ends (a LF,
// or a CR that no LF follows) and clues go to the search.
TTextSurvey SurveyText(std::string_view text, bool findMark) {
  if (!findMark) return SurveyWithoutMarks(text);
  TTextSurvey survey;
  Utf8Check utf8;
  MarkSearch marks(text);
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const __m128i zero = _mm_setzero_si128();
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  __m128i lowest = _mm_set1_epi8(-1);  // a NUL makes a byte of it zero
  std::size_t base = 0;
  while (base < text.size()) {
    __m128i lineFeeds = zero;
    __m128i carriageReturns = zero;
    __m128i lone = zero;
    // At most 255 chunks a round, for the byte-wide tallies.
    for (std::size_t block = 0; block < 255 / 4 && base < text.size(); ++block, base += kBlock) {
      const std::size_t size = std::min(kBlock, text.size() - base);
      // The last block, and the byte after it, are padded with blanks, which none of the searches finds.
      alignas(16) unsigned char tail[kBlock + 1];
      const unsigned char* bytes = data + base;
      if (base + kBlock >= text.size()) {
        std::memset(tail, ' ', sizeof tail);
        std::memcpy(tail, bytes, size);
        bytes = tail;
      }
      std::uint64_t ends = 0;
      __m128i high = zero;
      for (int k = 0; k < 4; ++k) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k + 1));
        const __m128i isLF = _mm_cmpeq_epi8(here, lineFeed);
        const __m128i isCR = _mm_cmpeq_epi8(here, carriageReturn);
        const __m128i isLoneCR = _mm_andnot_si128(_mm_cmpeq_epi8(next, lineFeed), isCR);
        lineFeeds = _mm_sub_epi8(lineFeeds, isLF);
        carriageReturns = _mm_sub_epi8(carriageReturns, isCR);
        lone = _mm_sub_epi8(lone, isLoneCR);
        lowest = _mm_min_epu8(lowest, here);
        high = _mm_or_si128(high, here);
        ends |= ChunkBits(_mm_or_si128(isLF, isLoneCR), k);
      }
      if ((_mm_movemask_epi8(high) != 0 || utf8.Open()) && !utf8.Failed())
        utf8.Read(bytes, size, HighBits(bytes));
      if (!marks.Done()) marks.Block(base, ends, Clues(bytes));
    }
    survey.breaks.lineFeeds += SumBytes(lineFeeds);
    survey.breaks.carriageReturns += SumBytes(carriageReturns);
    survey.breaks.loneCarriageReturns += SumBytes(lone);
  }
  marks.End();
  survey.mark = marks.Mark();
  survey.wellFormedUtf8 = utf8.WellFormedAtEnd();
  survey.holdsNul = _mm_movemask_epi8(_mm_cmpeq_epi8(lowest, zero)) != 0;
  return survey;
}

#else

TTextSurvey SurveyText(std::string_view text, bool findMark) { return SurveyTextByParts(text, findMark); }

#endif

}  // namespace declank
