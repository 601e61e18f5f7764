/*
 * Feeds raw byte strings to MessageReader through an in-memory stream buffer and compares the
 * bodies it yields, in order, with an expected list. Good frames come from FrameMessage and
 * damaged ones are spelled out by hand, often with a good frame behind them, so such a case passes
 * only if the reader finds its way back.
 */
#include "lsp/Framing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace declank::lsp {
namespace {

// An empty body is still a value, so "Content-Length: 0" adds "" and the loop goes on; only a
// missing value ends it.
std::vector<std::string> Bodies(const std::string& bytes) {
  std::stringbuf in(bytes);
  MessageReader reader(in);
  std::vector<std::string> bodies;
  while (auto body = reader.Next()) bodies.push_back(*body);
  return bodies;
}

TEST(MessageReader, ReadsWhatItCanAndSkipsTheRest) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> bodies;
  };
  // One past the limit: the number itself still fits an integer, so the limit has to refuse it,
  // unlike the 23-digit length below.
  const std::string huge = std::to_string(kMaxContentLength + 1);
  const std::vector<Case> cases = {
      {"two messages", FrameMessage("{}") + FrameMessage("[1]"), {"{}", "[1]"}},
      {"other headers and any case", "Content-Type: x\r\ncontent-LENGTH:  3 \r\n\r\nabc", {"abc"}},
      {"bare line feeds", "Content-Length: 2\n\nab", {"ab"}},
      {"an empty body", "Content-Length: 0\r\n\r\n" + FrameMessage("x"), {"", "x"}},
      {"no length", "Content-Type: x\r\n\r\n" + FrameMessage("ok"), {"ok"}},
      {"a length that is no number", "Content-Length: 1e3\r\n\r\n" + FrameMessage("ok"), {"ok"}},
      {"a negative length", "Content-Length: -4\r\n\r\n" + FrameMessage("ok"), {"ok"}},
      {"an absurd length", "Content-Length: " + huge + "\r\n\r\n" + FrameMessage("ok"), {"ok"}},
      {"an overflowing length", "Content-Length: 99999999999999999999999\r\n\r\n" + FrameMessage("ok"), {"ok"}},
      {"junk glued to the next header", "{\"x\":1}" + FrameMessage("ok"), {"ok"}},
      {"a long junk line", std::string(100000, 'j') + FrameMessage("ok"), {"ok"}},
      {"blank lines between", "\r\n\r\n" + FrameMessage("a") + "\r\n" + FrameMessage("b"), {"a", "b"}},
      {"a body cut short", FrameMessage("ok") + "Content-Length: 10\r\n\r\nabc", {"ok"}},
      {"a header cut short", FrameMessage("ok") + "Content-Len", {"ok"}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bodies(c.bytes), c.bodies) << c.name;
  }
}

}  // namespace
}  // namespace declank::lsp
