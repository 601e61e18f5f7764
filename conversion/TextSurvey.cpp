#include "conversion/TextSurvey.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "text/Unicode.h"

#if defined(__x86_64__)
#include <immintrin.h>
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

#if defined(__x86_64__)

namespace {

constexpr std::size_t kBlock = 64;
// The forms tally the breaks in byte-wide counters, up to four chunks a block: at most 255 chunks a round.
constexpr std::size_t kRoundBlocks = 255 / 4;

// What a form finds in a block of 64 bytes, a bit a byte.
struct TBlockMasks {
  std::uint64_t ends = 0;   // a LF, or a CR that no LF follows
  std::uint64_t clues = 0;  // a clue byte of a mark, or the first of a clue pair
  std::uint64_t stops = 0;  // a comment start or a quote
  std::uint64_t commentStarts = 0;
  std::uint64_t high = 0;  // above 0x7F
};

// A form reads `count` blocks at `bytes`, each with the byte after it (for a CR's LF and the clue pairs),
// in two passes, so that each loop holds its constants in registers: the breaks (their tallies and
// whether the blocks hold a NUL into `survey`) and the bytes above 0x7F, then, while a mark is searched
// for, the clues and stops.
struct TBlockForm {
  void (*readBreaks)(const unsigned char* bytes, std::size_t count, TBlockMasks* masks, TTextSurvey& survey);
  void (*readMarks)(const unsigned char* bytes, std::size_t count, TBlockMasks* masks);
};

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

// What ends a line's search for its comment: its start, or a quote before it.
constexpr std::array<char, 1 + kMarkQuotes.size()> MakeStopBytes() {
  std::array<char, 1 + kMarkQuotes.size()> stops{kMarkCommentStart};
  for (std::size_t i = 0; i < kMarkQuotes.size(); ++i) stops[1 + i] = kMarkQuotes[i];
  return stops;
}
constexpr std::array<char, 1 + kMarkQuotes.size()> kStopArray = MakeStopBytes();
constexpr std::string_view kStopBytes(kStopArray.data(), kStopArray.size());

// Whether the first byte of each pair is the first with its second byte, which the pair compares share.
constexpr std::array<bool, kMarkCluePairs.size()> MakeFirstWithSecond() {
  std::array<bool, kMarkCluePairs.size()> first{};
  for (std::size_t i = 0; i < kMarkCluePairs.size(); ++i) {
    first[i] = true;
    for (std::size_t j = 0; j < i; ++j) first[i] = first[i] && kMarkCluePairs[j][1] != kMarkCluePairs[i][1];
  }
  return first;
}
constexpr std::array<bool, kMarkCluePairs.size()> kFirstWithSecond = MakeFirstWithSecond();

// The sixteen-byte form (SSE2, which every x86-64 processor has).

// The top bits of the sixteen bytes of `chunk`, placed as the `k`th chunk of a block.
std::uint64_t ChunkBits(__m128i chunk, int k) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(chunk))) << (16 * k);
}

__m128i EqualsAny(__m128i bytes, std::string_view of) {
  __m128i any = _mm_setzero_si128();
  for (const char c : of) any = _mm_or_si128(any, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
  return any;
}

// The clues among the sixteen bytes `raw`, whose next sixteen (one byte on) are `rawNext`.
__m128i ChunkClues(__m128i raw, __m128i rawNext) {
  const __m128i fold = _mm_set1_epi8(0x20);
  const __m128i here = _mm_or_si128(raw, fold);
  const __m128i next = _mm_or_si128(rawNext, fold);
  __m128i clues = EqualsAny(here, kMarkClueBytes);
  for (std::size_t i = 0; i < kMarkCluePairs.size(); ++i) {
    if (!kFirstWithSecond[i]) continue;
    const char second = kMarkCluePairs[i][1];
    __m128i firsts = _mm_setzero_si128();
    for (std::size_t j = i; j < kMarkCluePairs.size(); ++j) {
      if (kMarkCluePairs[j][1] == second)
        firsts = _mm_or_si128(firsts, _mm_cmpeq_epi8(here, _mm_set1_epi8(kMarkCluePairs[j][0])));
    }
    clues = _mm_or_si128(clues, _mm_and_si128(firsts, _mm_cmpeq_epi8(next, _mm_set1_epi8(second))));
  }
  return clues;
}

// The sum of the sixteen byte-wide tallies.
std::size_t SumBytes(__m128i tallies) {
  const __m128i sums = _mm_sad_epu8(tallies, _mm_setzero_si128());
  return static_cast<std::size_t>(_mm_cvtsi128_si64(sums) +
                                  _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

void ReadBreaksSse2(const unsigned char* bytes, std::size_t count, TBlockMasks* masks, TTextSurvey& survey) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  __m128i lineFeeds = zero;
  __m128i carriageReturns = zero;
  __m128i lone = zero;
  __m128i lowest = _mm_set1_epi8(-1);  // a NUL makes a byte of it zero
  for (std::size_t block = 0; block < count; ++block, bytes += kBlock) {
    std::uint64_t ends = 0;
    std::uint64_t high = 0;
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
      ends |= ChunkBits(_mm_or_si128(isLF, isLoneCR), k);
      high |= ChunkBits(here, k);
    }
    masks[block].ends = ends;
    masks[block].high = high;
  }
  survey.breaks.lineFeeds += SumBytes(lineFeeds);
  survey.breaks.carriageReturns += SumBytes(carriageReturns);
  survey.breaks.loneCarriageReturns += SumBytes(lone);
  survey.holdsNul = survey.holdsNul || _mm_movemask_epi8(_mm_cmpeq_epi8(lowest, zero)) != 0;
}

void ReadMarksSse2(const unsigned char* bytes, std::size_t count, TBlockMasks* masks) {
  const __m128i commentStart = _mm_set1_epi8(kMarkCommentStart);
  for (std::size_t block = 0; block < count; ++block, bytes += kBlock) {
    std::uint64_t clues = 0;
    std::uint64_t stops = 0;
    std::uint64_t commentStarts = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k + 1));
      clues |= ChunkBits(ChunkClues(here, next), k);
      stops |= ChunkBits(EqualsAny(here, kStopBytes), k);
      commentStarts |= ChunkBits(_mm_cmpeq_epi8(here, commentStart), k);
    }
    masks[block].clues = clues;
    masks[block].stops = stops;
    masks[block].commentStarts = commentStarts;
  }
}

constexpr TBlockForm kSse2Form{ReadBreaksSse2, ReadMarksSse2};

// The thirty-two-byte form (AVX2, chosen at run time).

// A set of bytes as a shuffle table and the bytes left over: a byte is in the set where the table's entry
// at its low four bits is that byte, or where it is one of the rest. An entry no byte of the set takes
// has other low bits than its place, and a byte above 0x7F shuffles to 0, so neither is ever equal.
struct TNibbleSet {
  std::array<char, 16> table{};
  std::array<char, 8> rest{};
  std::size_t restSize = 0;
};

constexpr TNibbleSet MakeNibbleSet(std::string_view bytes) {
  TNibbleSet set;
  std::array<bool, 16> taken{};
  for (std::size_t low = 0; low < 16; ++low) set.table[low] = static_cast<char>(low ^ 1);
  for (const char byte : bytes) {
    const auto low = static_cast<std::size_t>(byte & 0x0F);
    if (taken[low]) {
      set.rest[set.restSize++] = byte;
    } else {
      taken[low] = true;
      set.table[low] = byte;
    }
  }
  return set;
}
constexpr TNibbleSet kClueByteSet = MakeNibbleSet(kMarkClueBytes);
constexpr TNibbleSet kStopSet = MakeNibbleSet(kStopBytes);

[[gnu::target("avx2")]] std::uint64_t ChunkBits256(__m256i chunk, int k) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(chunk))) << (32 * k);
}

[[gnu::target("avx2")]] __m256i InSet256(__m256i bytes, const TNibbleSet& set) {
  const __m256i table =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(set.table.data())));
  __m256i in = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
  for (std::size_t i = 0; i < set.restSize; ++i)
    in = _mm256_or_si256(in, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(set.rest[i])));
  return in;
}

[[gnu::target("avx2")]] __m256i ChunkClues256(__m256i raw, __m256i rawNext) {
  const __m256i fold = _mm256_set1_epi8(0x20);
  const __m256i here = _mm256_or_si256(raw, fold);
  const __m256i next = _mm256_or_si256(rawNext, fold);
  __m256i clues = InSet256(here, kClueByteSet);
  for (std::size_t i = 0; i < kMarkCluePairs.size(); ++i) {
    if (!kFirstWithSecond[i]) continue;
    const char second = kMarkCluePairs[i][1];
    __m256i firsts = _mm256_setzero_si256();
    for (std::size_t j = i; j < kMarkCluePairs.size(); ++j) {
      if (kMarkCluePairs[j][1] == second)
        firsts = _mm256_or_si256(firsts, _mm256_cmpeq_epi8(here, _mm256_set1_epi8(kMarkCluePairs[j][0])));
    }
    clues =
        _mm256_or_si256(clues, _mm256_and_si256(firsts, _mm256_cmpeq_epi8(next, _mm256_set1_epi8(second))));
  }
  return clues;
}

[[gnu::target("avx2")]] std::size_t SumBytes256(__m256i tallies) {
  const __m256i sums = _mm256_sad_epu8(tallies, _mm256_setzero_si256());
  const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return static_cast<std::size_t>(_mm_cvtsi128_si64(halves) +
                                  _mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}

[[gnu::target("avx2")]] void ReadBreaksAvx2(const unsigned char* bytes, std::size_t count, TBlockMasks* masks,
                                            TTextSurvey& survey) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  const __m256i carriageReturn = _mm256_set1_epi8('\r');
  __m256i lineFeeds = zero;
  __m256i carriageReturns = zero;
  __m256i lone = zero;
  __m256i lowest = _mm256_set1_epi8(-1);
  for (std::size_t block = 0; block < count; ++block, bytes += kBlock) {
    std::uint64_t ends = 0;
    std::uint64_t high = 0;
    for (int k = 0; k < 2; ++k) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * k));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * k + 1));
      const __m256i isLF = _mm256_cmpeq_epi8(here, lineFeed);
      const __m256i isCR = _mm256_cmpeq_epi8(here, carriageReturn);
      const __m256i isLoneCR = _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lineFeed), isCR);
      lineFeeds = _mm256_sub_epi8(lineFeeds, isLF);
      carriageReturns = _mm256_sub_epi8(carriageReturns, isCR);
      lone = _mm256_sub_epi8(lone, isLoneCR);
      lowest = _mm256_min_epu8(lowest, here);
      ends |= ChunkBits256(_mm256_or_si256(isLF, isLoneCR), k);
      high |= ChunkBits256(here, k);
    }
    masks[block].ends = ends;
    masks[block].high = high;
  }
  survey.breaks.lineFeeds += SumBytes256(lineFeeds);
  survey.breaks.carriageReturns += SumBytes256(carriageReturns);
  survey.breaks.loneCarriageReturns += SumBytes256(lone);
  survey.holdsNul = survey.holdsNul || _mm256_movemask_epi8(_mm256_cmpeq_epi8(lowest, zero)) != 0;
}

[[gnu::target("avx2")]] void ReadMarksAvx2(const unsigned char* bytes, std::size_t count,
                                           TBlockMasks* masks) {
  const __m256i commentStart = _mm256_set1_epi8(kMarkCommentStart);
  for (std::size_t block = 0; block < count; ++block, bytes += kBlock) {
    std::uint64_t clues = 0;
    std::uint64_t stops = 0;
    std::uint64_t commentStarts = 0;
    for (int k = 0; k < 2; ++k) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * k));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * k + 1));
      clues |= ChunkBits256(ChunkClues256(here, next), k);
      stops |= ChunkBits256(InSet256(here, kStopSet), k);
      commentStarts |= ChunkBits256(_mm256_cmpeq_epi8(here, commentStart), k);
    }
    masks[block].clues = clues;
    masks[block].stops = stops;
    masks[block].commentStarts = commentStarts;
  }
}

constexpr TBlockForm kAvx2Form{ReadBreaksAvx2, ReadMarksAvx2};

bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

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

std::uint64_t BitsBelow(unsigned bit) { return (std::uint64_t{1} << bit) - 1; }
std::uint64_t BitsAbove(unsigned bit) { return (~std::uint64_t{0} << bit) << 1; }
unsigned LowestBit(std::uint64_t mask) { return static_cast<unsigned>(__builtin_ctzll(mask)); }
unsigned HighestBit(std::uint64_t mask) { return 63 - static_cast<unsigned>(__builtin_clzll(mask)); }

// After a comment start that no quote comes before, a line's clues are in its comment. Of the masks of
// one block: whether the first stop among `stops` is a comment start.
bool CommentFirst(std::uint64_t stops, std::uint64_t commentStarts) {
  return (commentStarts & stops & (0 - stops)) != 0;
}

// The lines as FindDialectMark reads them (each line break ends a line, a CR LF at its LF), but only
// those with a clue before their comment are asked of LineDialectMark; the others are passed over by their
// blocks' masks. A mark's line number is counted from the breaks before it once it is found.
class MarkSearch {
 public:
  explicit MarkSearch(std::string_view text) : text_(text) {}
  bool Done() const { return mark_.has_value(); }
  std::optional<TDialectMark> Mark() const { return mark_; }

  void Block(std::size_t base, const TBlockMasks& block) {
    const std::uint64_t ends = block.ends;
    std::uint64_t clues = block.clues;
    if (openLineHasClue_) {
      if (ends == 0) return;
      const unsigned end = LowestBit(ends);
      openLineHasClue_ = false;
      ReadLine(base + end);
      clues &= BitsAbove(end);
    }
    while (clues != 0 && !mark_) {
      const unsigned clue = LowestBit(clues);
      const std::uint64_t before = ends & BitsBelow(clue);
      bool inComment = false;
      if (before != 0) {
        const unsigned lastEnd = HighestBit(before);
        lineStart_ = base + lastEnd + 1;
        inComment = CommentFirst(block.stops & BitsAbove(lastEnd) & BitsBelow(clue), block.commentStarts);
      } else if (openStops_ != 0) {
        inComment = CommentFirst(openStops_, openCommentStarts_);
      } else {
        inComment = CommentFirst(block.stops & BitsBelow(clue), block.commentStarts);
      }
      const std::uint64_t after = ends & ~BitsBelow(clue);  // a clue is no break
      if (inComment) {
        if (after == 0) break;
        clues &= BitsAbove(LowestBit(after));
        continue;
      }
      if (after == 0) {
        openLineHasClue_ = true;  // the line goes on past the block
        return;
      }
      const unsigned end = LowestBit(after);
      ReadLine(base + end);
      clues &= BitsAbove(end);
    }
    // The line open after the block: where it starts, and the masks of the first of its blocks that has a
    // stop, which tell what it meets first.
    if (ends != 0) {
      const unsigned lastEnd = HighestBit(ends);
      lineStart_ = base + lastEnd + 1;
      openStops_ = block.stops & BitsAbove(lastEnd);
      openCommentStarts_ = block.commentStarts;
    } else if (openStops_ == 0) {
      openStops_ = block.stops;
      openCommentStarts_ = block.commentStarts;
    }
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
  std::uint64_t openStops_ = 0;
  std::uint64_t openCommentStarts_ = 0;
  bool openLineHasClue_ = false;
  std::optional<TDialectMark> mark_;
};

// The text by blocks of 64, whole blocks with a byte after them read in place by rounds, the rest from a
// copy padded with blanks, which none of the searches finds; the masks of each block go to the UTF-8
// check and the mark search.
TTextSurvey SurveyByBlocks(std::string_view text, bool findMark, const TBlockForm& form) {
  TTextSurvey survey;
  Utf8Check utf8;
  MarkSearch marks(text);
  std::array<TBlockMasks, kRoundBlocks> masks;
  // `count` blocks at `bytes`, the first at `base` in the text, the last of `lastSize` bytes.
  const auto readRound = [&](std::size_t base, const unsigned char* bytes, std::size_t count,
                             std::size_t lastSize) {
    form.readBreaks(bytes, count, masks.data(), survey);
    const bool search = findMark && !marks.Done();
    if (search) form.readMarks(bytes, count, masks.data());
    for (std::size_t block = 0; block < count; ++block) {
      const TBlockMasks& found = masks[block];
      const std::size_t size = block + 1 == count ? lastSize : kBlock;
      if ((found.high != 0 || utf8.Open()) && !utf8.Failed())
        utf8.Read(bytes + block * kBlock, size, found.high);
      if (search && !marks.Done()) marks.Block(base + block * kBlock, found);
    }
  };
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t inPlace = text.empty() ? 0 : (text.size() - 1) / kBlock;
  for (std::size_t first = 0; first < inPlace; first += kRoundBlocks) {
    readRound(first * kBlock, data + first * kBlock, std::min(kRoundBlocks, inPlace - first), kBlock);
  }
  const std::size_t base = inPlace * kBlock;
  if (base < text.size()) {
    unsigned char tail[kBlock + 1];
    std::memset(tail, ' ', sizeof tail);
    std::memcpy(tail, data + base, text.size() - base);
    readRound(base, tail, 1, text.size() - base);
  }
  if (findMark) {
    marks.End();
    survey.mark = marks.Mark();
  }
  survey.wellFormedUtf8 = utf8.WellFormedAtEnd();
  return survey;
}

}  // namespace

std::span<const TSurveyForm> SurveyFormsHere() {
  static constexpr std::array kForms{TSurveyForm::Scalar, TSurveyForm::Sse2, TSurveyForm::Avx2};
  static const bool avx2 = ProcessorHasAvx2();
  return std::span(kForms).first(avx2 ? 3 : 2);
}

TTextSurvey SurveyTextIn(std::string_view text, bool findMark, TSurveyForm form) {
  if (form == TSurveyForm::Scalar) return SurveyTextByParts(text, findMark);
  return SurveyByBlocks(text, findMark, form == TSurveyForm::Avx2 ? kAvx2Form : kSse2Form);
}

#else

std::span<const TSurveyForm> SurveyFormsHere() {
  static constexpr std::array kForms{TSurveyForm::Scalar};
  return kForms;
}

TTextSurvey SurveyTextIn(std::string_view text, bool findMark, TSurveyForm) {
  return SurveyTextByParts(text, findMark);
}

#endif

TTextSurvey SurveyText(std::string_view text, bool findMark) {
  return SurveyTextIn(text, findMark, SurveyFormsHere().back());
}

}  // namespace declank
