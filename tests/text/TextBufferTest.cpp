#include "text/TextBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace declank::text {
namespace {

// Bytes written through every kind of append, enough of them to grow a block many times over and past
// the size at which it asks for huge pages.
std::string FillByEveryAppend(TextBuffer& buffer) {
  std::string expected;
  const std::string chunk = "\tld a,b ; chunk\r\n";
  for (int round = 0; expected.size() < (20u << 20); ++round) {
    buffer.append(chunk);
    expected += chunk;
    buffer.push_back(static_cast<char>('a' + round % 26));
    expected.push_back(static_cast<char>('a' + round % 26));
    buffer.append(3, ' ');
    expected.append(3, ' ');
    char* const room = buffer.Room(64);
    room[0] = '#';
    buffer.CommitTo(room + 1);
    expected.push_back('#');
  }
  return expected;
}

TEST(TextBuffer, KeepsEveryByteAcrossItsGrowth) {
  TextBuffer block;
  const std::string expected = FillByEveryAppend(block);
  EXPECT_EQ(block.View(), expected);

  std::string text = "left over from before";
  TextBuffer intoString(text);
  EXPECT_EQ(FillByEveryAppend(intoString), expected);
  intoString.Finish();
  EXPECT_EQ(text, expected);
}

TEST(TextBuffer, AMoveTakesTheBytesAndLeavesAnEmptyBuffer) {
  TextBuffer from(16);
  from.append("bytes");
  TextBuffer to = std::move(from);
  EXPECT_EQ(to.View(), "bytes");
  EXPECT_TRUE(from.empty());  // and usable again
  from.append("again");
  EXPECT_EQ(from.View(), "again");
  to.Truncate(2);
  to.append("!");
  EXPECT_EQ(to.View(), "by!");
  EXPECT_EQ(to.View(1), "y!");
}

}  // namespace
}  // namespace declank::text
