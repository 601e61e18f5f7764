#include "lexer/LineSource.h"

namespace declank {

// The line breaks in one branch-free pass, in blocks whose byte-wide tallies the compiler keeps in vector
// registers.
LineBreakCount CountLineBreaks(std::string_view text) {
  LineBreakCount count;
  if (text.empty()) return count;
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t last = text.size() - 1;
  // Tallies of at most 255 a block, and a whole number of vector widths (16 and 32 bytes), so that no
  // block ends in a byte loop.
  constexpr std::size_t kBlock = 224;
  for (std::size_t block = 0; block < last; block += kBlock) {
    const std::size_t blockEnd = std::min(last, block + kBlock);
    std::uint8_t lineFeeds = 0;
    std::uint8_t carriageReturns = 0;
    std::uint8_t loneCarriageReturns = 0;
    for (std::size_t i = block; i < blockEnd; ++i) {
      lineFeeds += data[i] == '\n';
      carriageReturns += data[i] == '\r';
      loneCarriageReturns += (data[i] == '\r') & (data[i + 1] != '\n');
    }
    count.lineFeeds += lineFeeds;
    count.carriageReturns += carriageReturns;
    count.loneCarriageReturns += loneCarriageReturns;
  }
  count.lineFeeds += data[last] == '\n';
  count.carriageReturns += data[last] == '\r';
  count.loneCarriageReturns += data[last] == '\r';
  return count;
}

}  // namespace declank
